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

namespace {

std::vector<std::string> texts(const MockupScene& scene)
{
    std::vector<std::string> result;
    for (const SceneLayer& layer : scene.layers())
        result.push_back(layer.textLayer() ? layer.textLayer()->content.get().text : "device");
    return result;
}

using Texts = std::vector<std::string>;

} // namespace

TEST(DocumentClipboard, PastesAsOneBlockAboveTheTopmostSelectedLayer)
{
    auto doc = makeDocument(2, 0);
    MockupScene& into = *doc->scenes.peek()[0];
    MockupScene& from = *doc->scenes.peek()[1];
    into.baseLayers.set({ textLayer("1"), textLayer("2"), textLayer("3"), textLayer("4") });
    from.baseLayers.set({ textLayer("X"), textLayer("Y") });
    doc->selectLayers(from.layers(), from);
    doc->copySelectedLayers();
    ASSERT_TRUE(doc->canPasteLayers());

    doc->selectLayers({ into.layers()[1], into.layers()[2] }, into);
    doc->pasteLayers();
    EXPECT_EQ(texts(into), (Texts { "1", "2", "3", "X", "Y", "4" }));
    const auto layers = into.layers();
    EXPECT_EQ(doc->selectedLayerIDs.get(), idsOf(MockupScene::LayerList { layers[3], layers[4] }));
    EXPECT_EQ(doc->selectedLayerID.get(), layers[4].id());

    // With no layer selected the block goes on top; every paste makes new layers.
    doc->select(into.id, std::nullopt);
    doc->pasteLayers();
    EXPECT_EQ(texts(into), (Texts { "1", "2", "3", "X", "Y", "4", "X", "Y" }));
    EXPECT_EQ(idsOf(into.layers()).size(), 8u);
}

TEST(DocumentClipboard, CutCopiesAndDeletesInTheBaseModeOnly)
{
    auto doc = makeDocument(2, 2);
    MockupScene& from = *doc->scenes.peek()[0];
    MockupScene& into = *doc->scenes.peek()[1];
    doc->selectLayers({ from.layers()[1] }, from);
    doc->cutSelectedLayers();
    EXPECT_EQ(texts(from), (Texts { "S0 layer 0" }));
    doc->select(into.id, std::nullopt);
    doc->pasteLayers();
    EXPECT_EQ(texts(into), (Texts { "S1 layer 0", "S1 layer 1", "S0 layer 1" }));

    doc->modes->selectMode(doc->addMode("DE", std::nullopt, UUID()).id);
    doc->applyActiveMode();
    doc->selectLayers({ into.layers()[0] }, into);
    doc->cutSelectedLayers();
    EXPECT_EQ(into.layers().size(), 3u);
    EXPECT_EQ(Pasteboard::general().string(Pasteboard::plainTextType), "S0 layer 1");
}

TEST(DocumentClipboard, RefusesToPasteAfterAnotherApplicationCopied)
{
    auto doc = makeDocument(1, 2);
    MockupScene& scene = *doc->scenes.peek()[0];
    doc->selectLayers(scene.layers(), scene);
    doc->copySelectedLayers();
    QGuiApplication::clipboard()->setText("Copied elsewhere");
    EXPECT_FALSE(doc->canPasteLayers());
    doc->pasteLayers();
    EXPECT_EQ(scene.layers().size(), 2u);
}

TEST(DocumentClipboard, CopiesCustomizedLayersInAModeButPastesOnlyInTheBaseMode)
{
    auto doc = makeDocument(1, 1);
    MockupScene& scene = *doc->scenes.peek()[0];
    const UUID de = doc->modes->addMode("DE", UUID()).id;
    const UUID layerID = scene.layers()[0].id();
    scene.forkLayer(layerID, de)->textLayer()->content.mutate([](TextContent& content) { content.text = "Hallo"; });
    doc->modes->selectMode(de);
    doc->applyActiveMode();
    doc->selectLayers(scene.layers(), scene);

    doc->copySelectedLayers();
    EXPECT_EQ(Pasteboard::general().string(Pasteboard::plainTextType), "Hallo");
    EXPECT_FALSE(doc->canPasteLayers());
    doc->pasteLayers();
    EXPECT_EQ(scene.baseLayers.get().size(), 1u);

    doc->modes->selectMode(doc->modes->baseMode().id);
    doc->applyActiveMode();
    EXPECT_TRUE(doc->canPasteLayers());
    doc->pasteLayers();
    EXPECT_EQ(texts(scene), (Texts { "S0 layer 0", "Hallo" }));
}

TEST(DocumentClipboard, PastedLayersBringTheirScreenshotsAndShowTheirData)
{
    auto doc = makeDocument(1, 0);
    MockupScene& scene = *doc->scenes.peek()[0];
    auto table = doc->addCollection("Table", { DataField { UUID(), "title", DataFieldType::text, true } });
    const DataField title = table->fields.peek()[0];
    const UUID row = table->rows.peek()[0].id;
    table->setValue(DataValue::text("From the table"), row, title.id);
    auto linked = textLayer("Stale");
    linked->link.set(DataLink { table->id, title.id, row });
    auto device = MockupScene::makeDefaultDeviceLayer();
    const ImageAsset shot { UUID(), nullptr, "shot.png", nullptr, "png" };
    device->setScreenImage(shot);
    scene.baseLayers.set({ linked, device });
    doc->selectLayers(scene.layers(), scene);
    doc->copySelectedLayers();
    const auto assetsBefore = doc->assets.get();

    doc->pasteLayers();
    ASSERT_EQ(scene.layers().size(), 4u);
    EXPECT_EQ(scene.layers()[2].textLayer()->content.get().text, "From the table");
    EXPECT_TRUE(doc->assetArchive.contains(shot.id));
    EXPECT_EQ(doc->assets.get().size(), assetsBefore.size());
}
