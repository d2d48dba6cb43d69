#include "mcp/MCPDocumentRegistry.h"

namespace tolvo {

MCPDocumentRegistry& MCPDocumentRegistry::shared()
{
    static MCPDocumentRegistry registry;
    return registry;
}

UUID MCPDocumentRegistry::registerDocument(const std::shared_ptr<MockupDocument>&, std::optional<std::string>)
{
    return UUID();
}

void MCPDocumentRegistry::unregisterDocument(const MockupDocument&) {}
void MCPDocumentRegistry::markActive(const MockupDocument&) {}

} // namespace tolvo
