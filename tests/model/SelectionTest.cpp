#include "DocumentFixture.h"
#include "support/ChangeCounter.h"

#include <gtest/gtest.h>

using namespace tolvo;
using namespace tolvo::test;

namespace {

struct Selection : ::testing::Test {
    std::unique_ptr<MockupDocument> doc = makeDocument(6, 3);
    MockupScene& scene(int i) { return *doc->scenes.peek()[i]; }
    SceneLayer layer(int s, int l) { return scene(s).layers()[l]; }
    std::unordered_set<UUID> sceneIDs(std::initializer_list<int> indices)
    {
        std::unordered_set<UUID> ids;
        for (int i : indices)
            ids.insert(scene(i).id);
        return ids;
    }
    std::unordered_set<UUID> layerIDs(int s, std::initializer_list<int> indices)
    {
        std::unordered_set<UUID> ids;
        for (int i : indices)
            ids.insert(layer(s, i).id());
        return ids;
    }
};

} // namespace

TEST_F(Selection, PlainClicks)
{
    doc->selectLayers({ layer(0, 0), layer(0, 1) }, scene(0));
    doc->selectScene(scene(0));
    EXPECT_EQ(doc->selectedSceneIDs.peek(), sceneIDs({ 0 }));
    EXPECT_EQ(doc->selectedLayerIDs.peek(), layerIDs(0, { 0, 1 }));
    EXPECT_EQ(doc->selectionAnchorID, scene(0).id);
    EXPECT_FALSE(doc->isSceneSelected(scene(0)));

    doc->selectScene(scene(1));
    EXPECT_EQ(doc->selectedSceneIDs.peek(), sceneIDs({ 1 }));
    EXPECT_FALSE(doc->selectedLayerID.peek());
    EXPECT_TRUE(doc->isSceneSelected(scene(1)));

    doc->selectLayer(layer(2, 1), scene(2));
    EXPECT_EQ(doc->selectedSceneID.peek(), scene(2).id);
    EXPECT_EQ(doc->selectedLayerID.peek(), layer(2, 1).id());
    EXPECT_EQ(doc->selectionAnchorID, layer(2, 1).id());

    doc->select(std::nullopt, layer(2, 1).id());
    EXPECT_FALSE(doc->selectedSceneID.peek());
    EXPECT_FALSE(doc->selectedLayerID.peek());
    EXPECT_TRUE(doc->selectedLayerIDs.peek().empty());
}

TEST_F(Selection, CommandClicksOnScenes)
{
    doc->selectLayer(layer(0, 2), scene(0));
    doc->toggleSceneSelection(scene(2));
    EXPECT_TRUE(doc->selectedLayerIDs.peek().empty());
    EXPECT_EQ(doc->selectedSceneIDs.peek(), sceneIDs({ 0, 2 }));
    EXPECT_EQ(doc->selectedSceneID.peek(), scene(2).id);
    EXPECT_EQ(doc->selectionAnchorID, scene(2).id);

    doc->toggleSceneSelection(scene(4));
    doc->toggleSceneSelection(scene(4)); // the primary goes: the last remaining in document order
    EXPECT_EQ(doc->selectedSceneIDs.peek(), sceneIDs({ 0, 2 }));
    EXPECT_EQ(doc->selectedSceneID.peek(), scene(2).id);
    doc->toggleSceneSelection(scene(0));
    doc->toggleSceneSelection(scene(2)); // the only one left stays
    EXPECT_EQ(doc->selectedSceneIDs.peek(), sceneIDs({ 2 }));

    // Command-click on the primary scene while one of its layers is selected selects it whole.
    doc->selectLayer(layer(3, 0), scene(3));
    doc->toggleSceneSelection(scene(3));
    EXPECT_EQ(doc->selectedSceneIDs.peek(), sceneIDs({ 3 }));
    EXPECT_TRUE(doc->isSceneSelected(scene(3)));
}

TEST_F(Selection, ShiftClicksOnScenesExtendFromTheAnchor)
{
    doc->selectScene(scene(2));
    doc->extendSceneSelection(scene(5));
    EXPECT_EQ(doc->selectedSceneIDs.peek(), sceneIDs({ 2, 3, 4, 5 }));
    EXPECT_EQ(doc->selectedSceneID.peek(), scene(5).id);
    doc->extendSceneSelection(scene(1));
    EXPECT_EQ(doc->selectedSceneIDs.peek(), sceneIDs({ 1, 2 }));
    EXPECT_EQ(doc->selectedSceneID.peek(), scene(1).id);

    // While layers are selected, the range starts at the primary scene, not at the anchor.
    doc->selectLayer(layer(4, 0), scene(4));
    doc->extendSceneSelection(scene(3));
    EXPECT_EQ(doc->selectedSceneIDs.peek(), sceneIDs({ 3, 4 }));
    EXPECT_TRUE(doc->selectedLayerIDs.peek().empty());
    // An anchor that names a layer is no scene: a plain click.
    doc->selectLayer(layer(0, 0), scene(0));
    doc->select(scene(0).id, std::nullopt);
    doc->extendSceneSelection(scene(2));
    EXPECT_EQ(doc->selectedSceneIDs.peek(), sceneIDs({ 2 }));
}

TEST_F(Selection, LayerClicks)
{
    doc->selectLayer(layer(1, 0), scene(1));
    doc->toggleLayerSelection(layer(1, 2), scene(1));
    doc->toggleLayerSelection(layer(1, 1), scene(1));
    EXPECT_EQ(doc->selectedLayerIDs.peek(), layerIDs(1, { 0, 1, 2 }));
    EXPECT_EQ(doc->selectedLayerID.peek(), layer(1, 1).id());
    doc->toggleLayerSelection(layer(1, 1), scene(1));
    EXPECT_EQ(doc->selectedLayerID.peek(), layer(1, 2).id()); // topmost remaining
    doc->toggleLayerSelection(layer(1, 2), scene(1));
    doc->toggleLayerSelection(layer(1, 0), scene(1)); // the only one stays
    EXPECT_EQ(doc->selectedLayerIDs.peek(), layerIDs(1, { 0 }));

    // Shift-click on a layer of another scene is a plain click.
    doc->extendLayerSelection(layer(2, 2), scene(2));
    EXPECT_EQ(doc->selectedLayerIDs.peek(), layerIDs(2, { 2 }));
    EXPECT_EQ(doc->selectionAnchorID, layer(2, 2).id());
    doc->extendLayerSelection(layer(2, 0), scene(2));
    EXPECT_EQ(doc->selectedLayerIDs.peek(), layerIDs(2, { 0, 1, 2 }));
    EXPECT_EQ(doc->selectedLayerID.peek(), layer(2, 0).id());

    // After a plain click on the scene the anchor is the scene: the range starts at the primary layer.
    doc->selectScene(scene(2));
    doc->extendLayerSelection(layer(2, 1), scene(2));
    EXPECT_EQ(doc->selectedLayerIDs.peek(), layerIDs(2, { 0, 1 }));
    doc->selectScene(scene(3));
    doc->extendLayerSelection(layer(3, 1), scene(3));
    EXPECT_EQ(doc->selectedLayerIDs.peek(), layerIDs(3, { 1 }));
}

TEST_F(Selection, RangeOperations)
{
    ChangeCounter changes([&] { doc->selectedSceneID.get(), doc->selectedLayerIDs.get(); });
    doc->selectLayers({}, scene(1));
    doc->selectScenes({});
    EXPECT_EQ(changes.count(), 0);
    const SceneLayer primary = layer(1, 1);
    doc->selectLayers({}, scene(1), &primary);
    EXPECT_EQ(doc->selectedLayerIDs.peek(), layerIDs(1, { 1 }));
    doc->selectScenes({ doc->scenes.peek()[0] }, &scene(3));
    EXPECT_EQ(doc->selectedSceneIDs.peek(), sceneIDs({ 0, 3 }));
    EXPECT_EQ(doc->selectedSceneID.peek(), scene(3).id);
    EXPECT_EQ(doc->selectedScenes().size(), 2u);
    EXPECT_EQ(doc->selectedScenes()[0].get(), &scene(0));
}

TEST_F(Selection, RepairAfterDeletions)
{
    doc->selectLayers({ layer(1, 0), layer(1, 1), layer(1, 2) }, scene(1), nullptr);
    auto stack = scene(1).layers();
    scene(1).setLayers({ stack[0], stack[1] });
    ChangeCounter sceneSetChanges([&] { doc->selectedSceneIDs.get(); });
    doc->repairSelection();
    EXPECT_EQ(doc->selectedLayerID.peek(), stack[1].id());
    EXPECT_EQ(doc->selectedLayerIDs.peek(), idsOf(MockupScene::LayerList { stack[0], stack[1] }));
    EXPECT_EQ(sceneSetChanges.count(), 2); // in-place edits notify even without removals

    scene(1).setLayers({});
    doc->repairSelection();
    EXPECT_FALSE(doc->selectedLayerID.peek());
    EXPECT_TRUE(doc->selectedLayerIDs.peek().empty());
    EXPECT_EQ(doc->selectedSceneIDs.peek(), sceneIDs({ 1 }));

    doc->selectScenes({ doc->scenes.peek()[2], doc->scenes.peek()[3] });
    doc->scenes.mutate([](auto& scenes) { scenes.erase(scenes.begin() + 3); });
    doc->repairSelection();
    EXPECT_EQ(doc->selectedSceneID.peek(), scene(0).id);
    EXPECT_EQ(doc->selectedSceneIDs.peek(), sceneIDs({ 0 }));

    doc->scenes.set({});
    doc->repairSelection();
    EXPECT_FALSE(doc->selectedSceneID.peek());
    EXPECT_TRUE(doc->selectedSceneIDs.peek().empty());
}

TEST_F(Selection, CustomizedLayersStandInForTheirBaseLayers)
{
    const UUID mode;
    const SceneLayer fork = *scene(0).forkLayer(layer(0, 1).id(), mode);
    scene(0).shownModeID.set(mode);
    doc->selectLayers({ layer(0, 1), layer(0, 2) }, scene(0), nullptr);
    doc->selectedLayerID.set(fork.id());
    EXPECT_EQ(*doc->selectedLayer(), fork);
    EXPECT_EQ(doc->selectedLayers().front(), fork);
}
