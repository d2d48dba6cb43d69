#pragma once

// The open projects that assistants can address, each with an id that lives as long as its window.

#include "platform/clock/Clock.h"
#include "platform/uuid/UUID.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tolvo {

class MockupDocument;

class MCPDocumentRegistry {
public:
    struct Entry {
        // Made when the project is first registered; not stored in the project.
        UUID id;
        std::shared_ptr<MockupDocument> document;
        // Absent for a project never saved.
        std::optional<std::string> filePath;
        // When the project was registered or last became active.
        Clock::TimePoint lastActive;

        // The file's name without its extension, or the localized "Untitled".
        std::string displayName() const;
    };

    // The one registry of the process. Main thread.
    static MCPDocumentRegistry& shared();

    explicit MCPDocumentRegistry(std::shared_ptr<Clock> clock = Clock::steady());

    // Registers a project (or updates the file path of one already registered); returns its id.
    UUID registerDocument(const std::shared_ptr<MockupDocument>& document, std::optional<std::string> filePath);
    void unregisterDocument(const MockupDocument& document);
    void markActive(const MockupDocument& document);

    // In order of registration.
    const std::vector<Entry>& entries() const { return m_entries; }
    // The most recently active project; the earlier registered one among equal times. Entries
    // are returned as copies, so a tool may keep one across a wait while windows come and go.
    std::optional<Entry> frontmost() const;
    // The project with the id (any letter case), or the frontmost when none is given; throws
    // MCPToolError with a message for the assistant when there is none.
    Entry resolve(const std::optional<std::string>& id) const;

    // Tests swap in a manual clock.
    void setClock(std::shared_ptr<Clock> clock) { m_clock = std::move(clock); }

private:
    Entry* entryFor(const MockupDocument& document);

    std::shared_ptr<Clock> m_clock;
    std::vector<Entry> m_entries;
};

} // namespace tolvo
