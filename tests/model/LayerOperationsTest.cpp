#include "DocumentFixture.h"
#include "platform/defaults/UserDefaults.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

using namespace tolvo;
using namespace tolvo::test;

namespace {

class LayerOperations : public testing::Test {
protected:
    void SetUp() override { UserDefaults::useFileForStandard(m_defaultsDir.path() / "defaults.ini"); }

    // Makes a second mode and shows it.
    static UUID showOtherMode(MockupDocument& doc)
    {
        const UUID mode = doc.addMode("B", std::nullopt, UUID()).id;
        doc.modes->selectMode(mode);
        doc.applyActiveMode();
        return mode;
    }
    static void showBaseMode(MockupDocument& doc)
    {
        doc.modes->selectMode(doc.modes->baseMode().id);
        doc.applyActiveMode();
    }

private:
    TemporaryDirectory m_defaultsDir;
};

} // namespace

TEST_F(LayerOperations, AddedDevicesStepToTheRight)
{
    struct Case {
        int devices;
        float x;
    };
    for (const Case& c : { Case { 0, 0.0f }, Case { 2, 0.7f }, Case { 5, 1.75f }, Case { 6, 2.0f }, Case { 8, 2.0f } }) {
        auto doc = makeDocument(1, 1);
        MockupScene& scene = *doc->scenes.peek()[0];
        for (int i = 0; i < c.devices; ++i)
            scene.insertLayer(SceneLayer(MockupScene::makeDefaultDeviceLayer()));
        doc->select(scene.id, std::nullopt);
        doc->addDeviceLayer();
        const MockupScene::LayerList stack = scene.layers();
        ASSERT_EQ(stack.size(), static_cast<std::size_t>(c.devices) + 2);
        const DeviceLayer* added = stack.back().deviceLayer();
        ASSERT_TRUE(added);
        EXPECT_NEAR(added->transform.peek().position.x, c.x, 1e-6f) << c.devices;
        EXPECT_EQ(added->transform.peek().rotationDegrees, glm::vec3(-6.0f, -22.0f, 0.0f));
        EXPECT_EQ(added->spec.peek().identifier, "iphone-18-pro-max");
        EXPECT_EQ(added->appearance.peek().frameColor, colorFromBytes(102, 61, 73));
        EXPECT_EQ(added->appearance.peek().backColor, colorFromBytes(67, 37, 47));
        EXPECT_EQ(doc->selectedLayerID.peek(), added->id);
    }
}

TEST_F(LayerOperations, AddingGoesAboveTheSelectedLayerInTheBaseModeOnly)
{
    auto doc = makeDocument(2, 3);
    MockupScene& scene = *doc->scenes.peek()[0];
    doc->select(scene.id, std::nullopt);
    doc->addTextLayer();
    ASSERT_EQ(scene.layers().size(), 4u);
    const UUID onTop = scene.layers()[3].id();
    EXPECT_EQ(doc->selectedLayerID.peek(), onTop);
    EXPECT_EQ(doc->selectionAnchorID, onTop);

    doc->selectLayer(scene.layers()[1], scene);
    doc->addDeviceLayer();
    const SceneLayer added = scene.layers()[2];
    EXPECT_TRUE(added.deviceLayer());
    EXPECT_EQ(doc->selectedLayerIDs.peek(), std::unordered_set<UUID> { added.id() });
    EXPECT_EQ(doc->selectedSceneID.peek(), scene.id);

    // The selected layer of another scene is no anchor.
    MockupScene& other = *doc->scenes.peek()[1];
    doc->addLayer(SceneLayer(other.makeTextLayer()), other);
    EXPECT_EQ(other.layers().size(), 4u);
    EXPECT_EQ(doc->selectedLayerID.peek(), other.layers()[3].id());

    showOtherMode(*doc);
    doc->addTextLayer();
    doc->addDeviceLayer();
    EXPECT_EQ(other.layers().size(), 4u);
    doc->select(std::nullopt, std::nullopt);
    showBaseMode(*doc);
    doc->addTextLayer();
    EXPECT_EQ(other.layers().size(), 4u);
    EXPECT_EQ(scene.layers().size(), 5u);
}

TEST_F(LayerOperations, DuplicatesStayInTheFirstLayersSceneWithTheirCustomizedCopies)
{
    auto doc = makeDocument(2, 3);
    MockupScene& first = *doc->scenes.peek()[0];
    MockupScene& second = *doc->scenes.peek()[1];
    const UUID b = doc->addMode("B", std::nullopt, UUID()).id;
    const UUID c = doc->addMode("C", std::nullopt, UUID()).id;
    const MockupScene::LayerList before = first.layers();
    first.forkLayer(before[0].id(), b);
    first.forkLayer(before[0].id(), c)->textLayer()->content.mutate([](TextContent& content) { content.text = "C text"; });

    const auto copies = doc->duplicateLayers({ before[2], second.layers()[0], before[0] });
    const MockupScene::LayerList after = first.layers();
    ASSERT_EQ(after.size(), 5u);
    EXPECT_EQ(second.layers().size(), 3u);
    EXPECT_EQ(layerIDs(copies), (std::vector<UUID> { after[1].id(), after[4].id() }));
    EXPECT_EQ(after[0], before[0]);
    EXPECT_EQ(after[3], before[2]);
    EXPECT_EQ(doc->selectedLayerID.peek(), after[4].id());
    EXPECT_EQ(doc->selectedLayerIDs.peek(), idsOf(copies));

    const UUID copyID = after[1].id();
    EXPECT_EQ(first.forkModeIDs(copyID), (std::unordered_set<UUID> { b, c }));
    const TextLayer& copyInC = *first.layersForMode(c)[1].textLayer();
    EXPECT_EQ(copyInC.content.peek().text, "C text");
    EXPECT_NE(&copyInC, first.layersForMode(c)[0].textLayer());
    EXPECT_EQ(after[1].textLayer()->content.peek(), before[0].textLayer()->content.peek());

    EXPECT_FALSE(doc->duplicateLayer(second.layers()[0], first));

    // The source may be an element of the very stack the copy goes into.
    const auto again = doc->duplicateLayer(first.baseLayers.peek()[0], first);
    ASSERT_TRUE(again);
    EXPECT_EQ(first.layers()[1], *again);
    EXPECT_EQ(first.forkModeIDs(again->id()), (std::unordered_set<UUID> { b, c }));

    showOtherMode(*doc);
    EXPECT_TRUE(doc->duplicateLayers({ before[0] }).empty());
    EXPECT_EQ(first.layers().size(), 6u);
}

TEST_F(LayerOperations, DeletingReselectsBelowTheLowestDeletedLayer)
{
    struct Case {
        const char* name;
        std::vector<std::size_t> deleted;
        std::size_t selected;
        std::optional<std::size_t> reselected; // index in the stack after the delete
    };
    for (const Case& c : { Case { "two", { 2, 4 }, 4, 1 }, Case { "bottom", { 0 }, 0, 0 }, Case { "all", { 0, 1, 2, 3, 4, 5 }, 3, std::nullopt } }) {
        auto doc = makeDocument(2, 6);
        MockupScene& scene = *doc->scenes.peek()[0];
        const MockupScene::LayerList stack = scene.layers();
        doc->selectLayer(stack[c.selected], scene);
        MockupScene::LayerList deleted;
        for (std::size_t i : c.deleted)
            deleted.push_back(stack[i]);
        doc->deleteLayers(deleted);
        const MockupScene::LayerList remaining = scene.layers();
        EXPECT_EQ(remaining.size(), 6 - c.deleted.size()) << c.name;
        EXPECT_EQ(doc->selectedSceneID.peek(), scene.id) << c.name;
        const std::optional<UUID> expected = c.reselected ? std::optional<UUID>(remaining[*c.reselected].id()) : std::nullopt;
        EXPECT_EQ(doc->selectedLayerID.peek(), expected) << c.name;
        EXPECT_EQ(doc->selectedLayerIDs.peek().size(), c.reselected ? 1u : 0u) << c.name;
    }
}

TEST_F(LayerOperations, DeletingOtherLayersOnlyRepairsTheSelection)
{
    auto doc = makeDocument(2, 3);
    const auto scenes = doc->scenes.peek();
    const MockupScene::LayerList stack = scenes[0]->layers();
    const UUID mode = doc->addMode("B", std::nullopt, UUID()).id;
    scenes[1]->forkLayer(scenes[1]->layers()[1].id(), mode);
    doc->selectLayers({ stack[0], stack[1] }, *scenes[0], &stack[0]);

    doc->deleteLayers({ stack[1], scenes[1]->layers()[1] });
    EXPECT_EQ(layerIDs(scenes[0]->layers()), (std::vector<UUID> { stack[0].id(), stack[2].id() }));
    EXPECT_EQ(scenes[1]->layers().size(), 2u);
    EXPECT_TRUE(scenes[1]->forks.peek().empty());
    EXPECT_EQ(doc->selectedLayerID.peek(), stack[0].id());
    EXPECT_EQ(doc->selectedLayerIDs.peek(), std::unordered_set<UUID> { stack[0].id() });

    showOtherMode(*doc);
    doc->deleteLayers({ stack[0] });
    EXPECT_EQ(scenes[0]->layers().size(), 2u);
}

TEST_F(LayerOperations, HidingInAnotherModeWaitsForTheForkAndActsOnTheCopy)
{
    auto doc = makeDocument(1, 2);
    MockupScene& scene = *doc->scenes.peek()[0];
    const SceneLayer layer = scene.layers()[0];
    const UUID mode = showOtherMode(*doc);

    doc->setLayersVisible(false, { layer });
    EXPECT_TRUE(layer.model().isVisible.peek());
    ASSERT_TRUE(doc->pendingFork.peek());
    doc->confirmPendingFork();
    ASSERT_TRUE(scene.hasFork(layer.id(), mode));
    EXPECT_TRUE(scene.findLayer(layer.id())->model().isVisible.peek());

    doc->setLayersVisible(false, { layer });
    EXPECT_FALSE(scene.findLayer(layer.id())->model().isVisible.peek());
    EXPECT_TRUE(layer.model().isVisible.peek());

    showBaseMode(*doc);
    doc->setLayersVisible(false, { layer, scene.layers()[1] });
    EXPECT_FALSE(layer.model().isVisible.peek());
    EXPECT_FALSE(scene.layers()[1].model().isVisible.peek());
}

TEST_F(LayerOperations, LocksHoldInEveryMode)
{
    auto doc = makeDocument(1, 2);
    MockupScene& scene = *doc->scenes.peek()[0];
    const SceneLayer layer = scene.layers()[0];
    const UUID mode = showOtherMode(*doc);
    scene.forkLayer(layer.id(), mode);
    const SceneLayer outside(scene.makeTextLayer());

    doc->setLayersLocked(true, { layer, outside });
    for (const SceneLayer& version : scene.layerVariants(layer.id()))
        EXPECT_TRUE(version.model().isLocked.peek());
    EXPECT_EQ(scene.layerVariants(layer.id()).size(), 2u);
    EXPECT_FALSE(scene.layers()[1].model().isLocked.peek());
    EXPECT_TRUE(outside.model().isLocked.peek());
    EXPECT_FALSE(doc->pendingFork.peek());

    doc->setLayersLocked(false, { scene.findLayer(layer.id()).value() });
    for (const SceneLayer& version : scene.layerVariants(layer.id()))
        EXPECT_FALSE(version.model().isLocked.peek());
}

TEST_F(LayerOperations, RestackingTheSelectionInTheBaseModeOnly)
{
    auto doc = makeDocument(1, 3);
    MockupScene& scene = *doc->scenes.peek()[0];
    const MockupScene::LayerList stack = scene.layers();
    doc->selectLayer(stack[0], scene);
    EXPECT_FALSE(doc->canMoveSelectedLayers(LayerMove::backward));
    EXPECT_TRUE(doc->canMoveSelectedLayers(LayerMove::toFront));
    doc->moveSelectedLayers(LayerMove::toFront);
    EXPECT_EQ(layerIDs(scene.layers()), (std::vector<UUID> { stack[1].id(), stack[2].id(), stack[0].id() }));

    showOtherMode(*doc);
    EXPECT_FALSE(doc->canMoveSelectedLayers(LayerMove::backward));
    doc->moveSelectedLayers(LayerMove::backward);
    EXPECT_EQ(scene.layers().back(), stack[0]);
    showBaseMode(*doc);
    doc->select(scene.id, std::nullopt);
    EXPECT_FALSE(doc->canMoveSelectedLayers(LayerMove::backward));
}

TEST_F(LayerOperations, DroppingOnALayerMovesTheBlockWithItsCustomizedCopies)
{
    auto doc = makeDocument(3, 3);
    const auto scenes = doc->scenes.peek();
    const MockupScene::LayerList a = scenes[0]->layers();
    const MockupScene::LayerList b = scenes[1]->layers();
    const MockupScene::LayerList c = scenes[2]->layers();
    const UUID mode = doc->addMode("B", std::nullopt, UUID()).id;
    const SceneLayer customized = *scenes[0]->forkLayer(a[2].id(), mode);

    doc->moveLayers({ a[0].id(), a[0].id() }, LayerDropPlacement::above, a[0].id());
    EXPECT_EQ(scenes[0]->layers(), a);

    // Given top first; they land in their order in the source scene.
    doc->moveLayers({ a[2].id(), a[0].id() }, LayerDropPlacement::below, b[0].id());
    EXPECT_EQ(layerIDs(scenes[0]->layers()), (std::vector<UUID> { a[1].id() }));
    EXPECT_EQ(layerIDs(scenes[1]->layers()), (std::vector<UUID> { a[0].id(), a[2].id(), b[0].id(), b[1].id(), b[2].id() }));
    EXPECT_TRUE(scenes[0]->forks.peek().empty());
    EXPECT_EQ(scenes[1]->layersForMode(mode)[1], customized);
    EXPECT_EQ(doc->selectedSceneID.peek(), scenes[1]->id);
    EXPECT_EQ(doc->selectedLayerID.peek(), a[2].id());
    EXPECT_EQ(doc->selectedLayerIDs.peek(), (std::unordered_set<UUID> { a[0].id(), a[2].id() }));

    // From two scenes onto a third: gathered in the scenes' order.
    doc->moveLayers({ b[1].id(), a[1].id() }, LayerDropPlacement::above, c[0].id());
    EXPECT_TRUE(scenes[0]->layers().empty());
    EXPECT_EQ(layerIDs(scenes[2]->layers()), (std::vector<UUID> { c[0].id(), a[1].id(), b[1].id(), c[1].id(), c[2].id() }));

    // A target in no scene, or another mode, leaves everything where it is.
    doc->moveLayers({ c[1].id() }, LayerDropPlacement::above, UUID());
    doc->modes->selectMode(mode);
    doc->moveLayers({ c[1].id() }, LayerDropPlacement::above, b[0].id());
    EXPECT_EQ(scenes[2]->layers().size(), 5u);
}

TEST_F(LayerOperations, DroppingOnASceneStacksOnTopOnlyWhenTheSceneIsInTheDocument)
{
    auto doc = makeDocument(2, 3);
    const auto scenes = doc->scenes.peek();
    const MockupScene::LayerList a = scenes[0]->layers();
    const MockupScene::LayerList b = scenes[1]->layers();
    const UUID mode = doc->addMode("B", std::nullopt, UUID()).id;
    scenes[0]->forkLayer(a[1].id(), mode);

    doc->moveLayersToScene({ a[1].id(), b[0].id() }, *scenes[1]);
    EXPECT_EQ(layerIDs(scenes[1]->layers()), (std::vector<UUID> { b[1].id(), b[2].id(), a[1].id(), b[0].id() }));
    EXPECT_TRUE(scenes[1]->hasFork(a[1].id(), mode));
    EXPECT_EQ(doc->selectedLayerID.peek(), b[0].id());

    // Undo swaps in new scenes: a drop on the replaced one must not take layers out of the project.
    const auto stale = std::make_shared<MockupScene>(scenes[1]->id, "S1", SceneBackground::defaultValue(), LightSetup::softbox,
        MockupScene::LayerList {}, Point {}, SceneSize { 100, 100 });
    doc->moveLayersToScene({ a[0].id(), b[1].id() }, *stale);
    EXPECT_TRUE(stale->layers().empty());
    EXPECT_EQ(layerIDs(scenes[0]->layers()), (std::vector<UUID> { a[0].id(), a[2].id() }));
    EXPECT_EQ(scenes[1]->layers().size(), 4u);

    doc->modes->selectMode(mode);
    doc->moveLayersToScene({ a[0].id() }, *scenes[1]);
    EXPECT_EQ(scenes[0]->layers().size(), 2u);
}
