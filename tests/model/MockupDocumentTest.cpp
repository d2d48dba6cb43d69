/*
 * Checks the state a document starts with, the life of its image assets, and which writes wake
 * observers. Assets live in two places: the set in use, which pruning reduces to what is still
 * referenced, and an archive that keeps what was pruned. Observers are measured with
 * ChangeCounter, whose callback reads with get() what it wants to follow, while the tests read
 * with peek() so as not to subscribe.
 */
#include "model/MockupDocument.h"
#include "support/ChangeCounter.h"

#include <gtest/gtest.h>

using namespace tolvo;
using tolvo::test::ChangeCounter;

namespace {

// The default argument is evaluated on each call, so two plain calls give two assets with
// different ids.
ImageAsset image(const UUID& id = UUID())
{
    return ImageAsset { id, nullptr, "image.png", nullptr, "png" };
}

// The callback holds the document by reference, so the document must outlive the counter. Callers
// declare the document first, which makes it go last.
ChangeCounter observeDocument(const MockupDocument& document)
{
    return ChangeCounter([&document] {
        document.scenes.get(), document.selectedSceneID.get(), document.selectedLayerID.get(), document.selectedSceneIDs.get(),
            document.selectedLayerIDs.get(), document.pendingFork.get(), document.collections.get(),
            document.selectedCollectionID.get(), document.selectedRowIDs.get(), document.assets.get();
    });
}

} // namespace

TEST(MockupDocument, NewProjectSelectsItsSceneAndTopLayer)
{
    MockupDocument document;
    ASSERT_EQ(document.scenes.peek().size(), 1u);
    const auto& scene = document.scenes.peek()[0];
    EXPECT_EQ(scene->name.peek(), "Scene 1");
    EXPECT_EQ(scene->position.peek(), (Point { 0, 0 }));
    EXPECT_EQ(document.selectedSceneID.peek(), scene->id);
    EXPECT_EQ(document.selectedSceneIDs.peek(), std::unordered_set<UUID> { scene->id });
    // The top layer is the last one in the list.
    EXPECT_EQ(document.selectedLayerID.peek(), scene->baseLayers.peek().back().id());
    EXPECT_EQ(document.selectedLayerIDs.peek().size(), 1u);
    EXPECT_FALSE(document.selectionAnchorID);
    EXPECT_EQ(document.modes->modes.peek().size(), 1u);
    EXPECT_TRUE(document.collections.peek().empty());
    EXPECT_TRUE(document.assets.peek().empty());
    EXPECT_TRUE(document.assetArchive.empty());

    // A document made from an empty list stays without scenes and selection, but it still gets one
    // mode, as the base mode must exist.
    MockupDocument empty(MockupDocument::SceneList {});
    EXPECT_TRUE(empty.scenes.peek().empty());
    EXPECT_FALSE(empty.selectedSceneID.peek());
    EXPECT_TRUE(empty.selectedSceneIDs.peek().empty());
    EXPECT_EQ(empty.modes->modes.peek().size(), 1u);

    auto bare = std::make_shared<MockupScene>(UUID(), "Bare", SceneBackground::defaultValue(), LightSetup::softbox,
        MockupScene::LayerList {}, Point {}, SceneSize { 100, 100 });
    MockupDocument withoutLayers(MockupDocument::SceneList { bare });
    EXPECT_EQ(withoutLayers.selectedSceneID.peek(), bare->id);
    EXPECT_FALSE(withoutLayers.selectedLayerID.peek());
    EXPECT_TRUE(withoutLayers.selectedLayerIDs.peek().empty());
}

TEST(MockupDocument, AssetsAreKeptInUseAndArchived)
{
    MockupDocument document;
    const ImageAsset kept = image(), dropped = image();
    ChangeCounter assetChanges([&] { document.assets.get(); });
    document.addAsset(kept);
    document.addAsset(kept);
    document.addAsset(dropped);
    // Adding the same asset again replaces its entry under the same id. The size stays 2, yet each
    // of the three calls notifies.
    EXPECT_EQ(assetChanges.count(), 3);
    EXPECT_EQ(document.assets.peek().size(), 2u);
    EXPECT_EQ(document.assetArchive.size(), 2u);
    EXPECT_EQ(document.asset(kept.id), kept);
    EXPECT_FALSE(document.asset(std::nullopt));

    auto collection = document.addCollection("Shots", { DataField { UUID(), "shot", DataFieldType::image, false } });
    collection->setValue(DataValue::image(kept.id), collection->rows.peek()[0].id, collection->fields.peek()[0].id);
    // The image cell set above is what keeps the first asset in use. The other one has no
    // reference and leaves the set, but it can still be found through the archive.
    document.pruneAssets();
    EXPECT_EQ(document.assets.peek().size(), 1u);
    EXPECT_FALSE(document.asset(dropped.id));
    EXPECT_EQ(document.assetIncludingArchive(dropped.id), dropped);
    const int before = assetChanges.count();
    document.pruneAssets();
    // A pass that finds nothing to drop must not notify.
    EXPECT_EQ(assetChanges.count(), before);

    document.deleteCollection(collection->id);
    // Deleting the collection removed the last reference, and the asset went with it without a
    // further call to pruneAssets().
    EXPECT_TRUE(document.assets.peek().empty());
    EXPECT_EQ(document.assetIncludingArchive(kept.id), kept);
    EXPECT_FALSE(document.assetIncludingArchive(UUID()));
}

TEST(MockupDocument, EqualValuesAndUnobservedFieldsWakeNoObserver)
{
    MockupDocument document;
    ChangeCounter changes = observeDocument(document);
    document.selectedSceneID.set(document.selectedSceneID.peek());
    document.selectedSceneIDs.set(document.selectedSceneIDs.peek());
    document.pendingFork.set(std::nullopt);
    document.selectionAnchorID = UUID();
    document.assetArchive.emplace(UUID(), image());
    document.isSyncingLinks = true;
    document.modes->activeModeID.peek();
    EXPECT_EQ(changes.count(), 0);
    // The id is already in the set, so nothing changes, but mutate() does not compare as set()
    // does and notifies anyway.
    document.selectedSceneIDs.mutate([&](auto& ids) { ids.insert(*document.selectedSceneID.peek()); });
    EXPECT_EQ(changes.count(), 1);
}
