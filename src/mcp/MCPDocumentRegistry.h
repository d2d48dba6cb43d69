#pragma once

// The open projects that assistants can address, each with an id that lives as long as its window.

#include "platform/uuid/UUID.h"

#include <memory>
#include <optional>
#include <string>

namespace tolvo {

class MockupDocument;

class MCPDocumentRegistry {
public:
    // The one registry of the process. Main thread.
    static MCPDocumentRegistry& shared();

    // Registers a project (or updates the file path of one already registered); returns its id.
    UUID registerDocument(const std::shared_ptr<MockupDocument>& document, std::optional<std::string> filePath);
    void unregisterDocument(const MockupDocument& document);
    void markActive(const MockupDocument& document);
};

} // namespace tolvo
