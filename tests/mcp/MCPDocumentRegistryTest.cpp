#include "mcp/MCPDocumentRegistry.h"
#include "mcp/MCPToolError.h"
#include "model/MockupDocument.h"
#include "platform/clock/ManualClock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>

namespace tolvo {
namespace {

using namespace std::chrono_literals;

class MCPDocumentRegistryTest : public testing::Test {
protected:
    std::string messageOf(const std::optional<std::string>& id)
    {
        try {
            (void)registry.resolve(id);
        } catch (const MCPToolError& error) {
            return error.message();
        }
        return "resolved";
    }

    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    MCPDocumentRegistry registry { clock };
    std::shared_ptr<MockupDocument> first = std::make_shared<MockupDocument>();
    std::shared_ptr<MockupDocument> second = std::make_shared<MockupDocument>();
};

TEST_F(MCPDocumentRegistryTest, ResolvesIdsInAnyLetterCase)
{
    const UUID id = registry.registerDocument(first, "/p/Launch.tolvo");
    registry.registerDocument(second, std::nullopt);
    std::string lower = id.toString();
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    EXPECT_EQ(registry.resolve(lower).document, first);
    EXPECT_EQ(registry.resolve(id.toString()).document, first);
    EXPECT_EQ(messageOf("nope"), "No open project has id nope. Call list_documents to see the open projects.");
    const std::string cut = lower.substr(0, 35);
    EXPECT_EQ(messageOf(cut), "No open project has id " + cut + ". Call list_documents to see the open projects.");
}

TEST_F(MCPDocumentRegistryTest, FrontmostIsTheLastActiveAndTheFirstRegisteredAmongEquals)
{
    registry.registerDocument(first, std::nullopt);
    registry.registerDocument(second, std::nullopt);
    EXPECT_EQ(registry.frontmost()->document, first) << "equal times: the earlier registered";
    clock->advance(1s);
    registry.markActive(*second);
    EXPECT_EQ(registry.resolve(std::nullopt).document, second);
    clock->advance(1s);
    registry.markActive(*first);
    EXPECT_EQ(registry.frontmost()->document, first);

    auto third = std::make_shared<MockupDocument>();
    clock->advance(1s);
    registry.registerDocument(third, std::nullopt);
    EXPECT_EQ(registry.frontmost()->document, third) << "registering counts as becoming active";
}

TEST_F(MCPDocumentRegistryTest, RegisteringAgainKeepsTheIdAndTheActivity)
{
    const UUID id = registry.registerDocument(first, std::nullopt);
    clock->advance(1s);
    registry.registerDocument(second, std::nullopt);
    clock->advance(1s);
    EXPECT_EQ(registry.registerDocument(first, "/p/Renamed.tolvo"), id);
    EXPECT_EQ(registry.entries().size(), 2u);
    EXPECT_EQ(registry.entries()[0].filePath, "/p/Renamed.tolvo");
    EXPECT_EQ(registry.frontmost()->document, second);
}

TEST_F(MCPDocumentRegistryTest, UnregisteringLeavesNothingToResolve)
{
    const UUID id = registry.registerDocument(first, std::nullopt);
    registry.unregisterDocument(*second);
    registry.markActive(*second);
    EXPECT_EQ(registry.entries().size(), 1u);
    registry.unregisterDocument(*first);
    EXPECT_TRUE(registry.entries().empty());
    EXPECT_FALSE(registry.frontmost());
    EXPECT_EQ(messageOf(std::nullopt), "No project is open in Tolvo. Ask the user to open or create one.");
    EXPECT_EQ(messageOf(id.toString()), "No open project has id " + id.toString() + ". Call list_documents to see the open projects.");
    EXPECT_NE(registry.registerDocument(first, std::nullopt), id) << "reopening makes a new id";
}

TEST_F(MCPDocumentRegistryTest, DisplayNameIsTheFileNameWithoutExtension)
{
    const std::pair<std::optional<std::string>, std::string> cases[] = {
        { std::nullopt, "Untitled" },
        { "/Users/me/Projects/Launch.tolvo", "Launch" },
        { "/Users/me/Launch.tolvo/", "Launch" },
        { "/tmp/My App v1.2.tolvo", "My App v1.2" },
        { "/tmp/NoExtension", "NoExtension" },
    };
    for (const auto& [path, name] : cases)
        EXPECT_EQ((MCPDocumentRegistry::Entry { UUID(), first, path, {} }.displayName()), name);
}

} // namespace
} // namespace tolvo
