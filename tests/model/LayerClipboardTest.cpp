#include "model/LayerClipboard.h"
#include "DocumentFixture.h"
#include "platform/pasteboard/Pasteboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <gtest/gtest.h>

using namespace tolvo;
using namespace tolvo::test;

namespace {

std::shared_ptr<TextLayer> textLayer(const std::string& text, glm::vec2 center = {})
{
    TextContent content = TextContent::defaultValue();
    content.text = text;
    return std::make_shared<TextLayer>(UUID(), content, center);
}

std::shared_ptr<MockupScene> sceneOfSize(std::int64_t width, std::int64_t height)
{
    return makeScene("S", 0, {}, { width, height });
}

Pasteboard& board()
{
    return Pasteboard::general();
}

} // namespace

TEST(LayerClipboard, CopyingNothingLeavesClipboardAndPasteboardAlone)
{
    LayerClipboard clipboard(board());
    const auto scene = sceneOfSize(100, 100);
    clipboard.write({ textLayer("Held") }, *scene);
    const auto count = board().changeCount();
    clipboard.write({}, *scene);
    EXPECT_EQ(board().changeCount(), count);
    ASSERT_EQ(clipboard.read(*scene).size(), 1u);
}

TEST(LayerClipboard, PutsNamesUnderThePrivateTypeAndTextsAsPlainText)
{
    LayerClipboard clipboard(board());
    const auto scene = sceneOfSize(100, 100);
    auto first = textLayer("Fast\nand light");
    auto second = textLayer("Second");
    second->customName.set("Subtitle");
    auto device = MockupScene::makeDefaultDeviceLayer();
    clipboard.write({ first, second, device }, *scene);

    EXPECT_EQ(board().string(LayerClipboard::pasteboardType), "Fast\nSubtitle\n" + device->spec.get().displayName);
    EXPECT_EQ(board().string(Pasteboard::plainTextType), "Fast\nand light\nSecond");
    EXPECT_EQ(clipboard.changeCount, board().changeCount());

    clipboard.write({ device }, *scene);
    EXPECT_EQ(board().string(LayerClipboard::pasteboardType), device->spec.get().displayName);
    EXPECT_EQ(board().string(Pasteboard::plainTextType), std::nullopt);
}

TEST(LayerClipboard, ReadsFreshCopiesPlacedForTheTargetScene)
{
    LayerClipboard clipboard(board());
    auto text = textLayer("Headline", { 660, 1434 });
    auto device = MockupScene::makeDefaultDeviceLayer();
    clipboard.write({ text, device }, *sceneOfSize(1320, 2868));
    // Later edits of the copied layers do not reach the clipboard.
    text->center.set({ 0, 0 });

    const auto target = sceneOfSize(2064, 2752);
    const auto first = clipboard.read(*target);
    const auto second = clipboard.read(*target);
    ASSERT_EQ(first.size(), 2u);
    ASSERT_EQ(second.size(), 2u);
    EXPECT_EQ(first[0].textLayer()->center.get(), glm::vec2(1032, 1376));
    EXPECT_EQ(first[0].textLayer()->content.get(), text->content.get());
    EXPECT_EQ(first[1].deviceLayer()->transform.get(), device->transform.get());
    std::unordered_set<UUID> ids { text->id, device->id };
    for (const auto& layer : first)
        EXPECT_TRUE(ids.insert(layer.id()).second);
    for (const auto& layer : second)
        EXPECT_TRUE(ids.insert(layer.id()).second);
}

TEST(LayerClipboard, GivesNothingOnceAnotherApplicationHasCopied)
{
    LayerClipboard clipboard(board());
    const auto scene = sceneOfSize(100, 100);
    clipboard.write({ textLayer("Mine") }, *scene);
    ASSERT_TRUE(clipboard.canRead());

    QGuiApplication::clipboard()->setText("Copied elsewhere");
    EXPECT_FALSE(clipboard.canRead());
    EXPECT_TRUE(clipboard.read(*scene).empty());
    // The held layers stay, but only a new copy makes them reachable again.
    EXPECT_FALSE(clipboard.layers.empty());
    clipboard.write({ textLayer("Again") }, *scene);
    EXPECT_EQ(clipboard.read(*scene).size(), 1u);
}
