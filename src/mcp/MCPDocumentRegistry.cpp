#include "mcp/MCPDocumentRegistry.h"

#include "mcp/MCPToolError.h"
#include "model/MockupDocument.h"
#include "platform/localized/Localized.h"

#include <algorithm>
#include <filesystem>

namespace tolvo {

std::string MCPDocumentRegistry::Entry::displayName() const
{
    if (!filePath)
        return localized("Untitled");
    std::string path = *filePath;
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return std::filesystem::path(path).stem().string();
}

MCPDocumentRegistry& MCPDocumentRegistry::shared()
{
    static MCPDocumentRegistry registry;
    return registry;
}

MCPDocumentRegistry::MCPDocumentRegistry(std::shared_ptr<Clock> clock) : m_clock(std::move(clock)) {}

MCPDocumentRegistry::Entry* MCPDocumentRegistry::entryFor(const MockupDocument& document)
{
    const auto found = std::find_if(m_entries.begin(), m_entries.end(), [&](const Entry& entry) { return entry.document.get() == &document; });
    return found == m_entries.end() ? nullptr : &*found;
}

UUID MCPDocumentRegistry::registerDocument(const std::shared_ptr<MockupDocument>& document, std::optional<std::string> filePath)
{
    if (Entry* entry = entryFor(*document)) {
        entry->filePath = std::move(filePath);
        return entry->id;
    }
    m_entries.push_back({ UUID(), document, std::move(filePath), m_clock->now() });
    return m_entries.back().id;
}

void MCPDocumentRegistry::unregisterDocument(const MockupDocument& document)
{
    std::erase_if(m_entries, [&](const Entry& entry) { return entry.document.get() == &document; });
}

void MCPDocumentRegistry::markActive(const MockupDocument& document)
{
    if (Entry* entry = entryFor(document))
        entry->lastActive = m_clock->now();
}

std::optional<MCPDocumentRegistry::Entry> MCPDocumentRegistry::frontmost() const
{
    const Entry* best = nullptr;
    for (const Entry& entry : m_entries) {
        if (!best || entry.lastActive > best->lastActive)
            best = &entry;
    }
    if (!best)
        return std::nullopt;
    return *best;
}

MCPDocumentRegistry::Entry MCPDocumentRegistry::resolve(const std::optional<std::string>& id) const
{
    if (id) {
        // Parsed rather than compared as text so that any letter case matches.
        if (const auto uuid = UUID::fromString(*id)) {
            for (const Entry& entry : m_entries) {
                if (entry.id == *uuid)
                    return entry;
            }
        }
        throw MCPToolError("No open project has id " + *id + ". Call list_documents to see the open projects.");
    }
    if (auto entry = frontmost())
        return std::move(*entry);
    throw MCPToolError("No project is open in Tolvo. Ask the user to open or create one.");
}

} // namespace tolvo
