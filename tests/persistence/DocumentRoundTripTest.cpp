#include "RecordFixtures.h"
#include "model/MockupDocument.h"
#include "persistence/DocumentRestore.h"
#include "persistence/DocumentSnapshot.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

using namespace tolvo;
using tolvo::test::fixedID;

namespace {

ImageAsset image(int id, std::string extension = "png")
{
    // The golden project names its one image.
    std::string name = id == 900 ? "home screen.png" : "image " + std::to_string(id);
    return ImageAsset { fixedID(id), nullptr, std::move(name), std::make_shared<ImageBytes>(ImageBytes { 1, 2, 3 }), std::move(extension) };
}

std::shared_ptr<MockupDocument> goldenDocument() { return fromRecord(test::goldenRecord(), { image(900) }); }

} // namespace

TEST(DocumentRoundTrip, ARecordBuildsADocumentWhoseSnapshotIsThatRecord)
{
    const DocumentRecord record = test::goldenRecord();
    auto document = fromRecord(record, { image(900) });
    EXPECT_EQ(makeRecord(*document).encodeJSON(), record.encodeJSON());
    EXPECT_EQ(makeRecord(*document), record);
    EXPECT_EQ(makeRecord(*document), makeRecord(*document));

    ASSERT_EQ(document->scenes.get().size(), 2u);
    const MockupScene& busy = *document->scenes.get()[1];
    EXPECT_FALSE(busy.isVisible.get());
    EXPECT_TRUE(busy.isLocked.get());
    EXPECT_EQ(busy.rulerGuides.get().size(), 2u);
    EXPECT_TRUE(busy.hasFork(fixedID(22), fixedID(2)));
    const DeviceLayer* device = busy.baseLayers.get()[0].deviceLayer();
    ASSERT_TRUE(device && device->screenImage.get());
    EXPECT_EQ(device->screenImage.get()->id, fixedID(900));
    EXPECT_EQ(document->modes->activeModeID.get(), fixedID(1));

    // A detached copy shares nothing mutable: changing it leaves the original alone.
    auto copy = fromRecord(makeRecord(*document), assetsForRecord(*document, makeRecord(*document)));
    copy->scenes.get()[0]->name.set("Changed");
    copy->modes->selectMode(fixedID(2));
    EXPECT_EQ(makeRecord(*document), record);
}

TEST(DocumentRoundTrip, TheSnapshotIgnoresWhatIsNotSavedAndListsOnlyImagesInUse)
{
    auto document = goldenDocument();
    const DocumentRecord before = makeRecord(*document);
    MockupScene& busy = *document->scenes.get()[1];
    document->selectLayer(busy.baseLayers.get()[1], busy);
    busy.shownModeID.set(fixedID(2));
    busy.draggedGuideID.set(fixedID(23));
    document->addAsset(image(901)); // no cell uses it
    EXPECT_EQ(makeRecord(*document), before);

    document->modes->selectMode(fixedID(2));
    EXPECT_EQ(makeRecord(*document).activeModeID, fixedID(2));

    // An image used only by a customized copy is listed; a cell's image the document lacks is not.
    auto forked = busy.forks.get().at(fixedID(2)).at(fixedID(22));
    auto deviceCopy = busy.forkLayer(fixedID(21), fixedID(2));
    ASSERT_TRUE(deviceCopy);
    deviceCopy->deviceLayer()->setScreenImage(image(902, "jpg"));
    document->collections.get()[0]->setValue(DataValue::image(fixedID(903)), fixedID(41), fixedID(32), fixedID(1));
    const DocumentRecord after = makeRecord(*document);
    std::vector<UUID> listed;
    for (const AssetRecord& asset : after.assets)
        listed.push_back(asset.id);
    EXPECT_EQ(listed, (std::vector<UUID> { fixedID(900), fixedID(902) }));
    EXPECT_EQ(after.assets[1].fileExtension, "jpg");
    const auto images = assetsForRecord(*document, after);
    ASSERT_EQ(images.size(), 2u);
    EXPECT_EQ(images[1].id, fixedID(902));
    // The screenshot went into the archive, so an undo that drops the copy still finds it.
    EXPECT_TRUE(document->assetIncludingArchive(fixedID(902)));
}

TEST(DocumentRoundTrip, RestoringDropsWhatCannotBeUsedAndRepairsTheRest)
{
    DocumentRecord record = test::goldenRecord();
    record.activeModeID = fixedID(999);
    SceneRecord& busy = record.scenes[1];
    busy.layers[0].device->model = "phone-from-the-future";
    TextRecord unmeasured = *busy.layers[1].text;
    unmeasured.id = fixedID(25);
    unmeasured.content.height = 0;
    busy.layers.push_back(LayerRecord::makeText(unmeasured));
    busy.layers.push_back(LayerRecord { LayerRecord::Kind::device, std::nullopt, unmeasured });
    busy.forks->push_back(ForkRecord { fixedID(777), busy.layers[1] });                   // unknown mode
    TextRecord stray = unmeasured;
    stray.id = fixedID(26);
    busy.forks->push_back(ForkRecord { fixedID(2), LayerRecord::makeText(stray) });        // no such base layer
    record.collections[0].fields.push_back(DataField { fixedID(33), "title", DataFieldType::text, true });
    record.collections[0].fields.push_back(DataField { fixedID(34), "  ", DataFieldType::longText, true });
    record.collections[0].fields.push_back(DataField { fixedID(35), "", DataFieldType::text, true });

    auto document = fromRecord(record, {});
    EXPECT_EQ(document->modes->activeModeID.get(), fixedID(1));
    const MockupScene& scene = *document->scenes.get()[1];
    ASSERT_EQ(scene.baseLayers.get().size(), 3u);
    EXPECT_EQ(scene.baseLayers.get()[0].deviceLayer()->spec.get().identifier, "iphone-18-pro-max");
    EXPECT_FALSE(scene.baseLayers.get()[0].deviceLayer()->screenImage.get()); // no image given
    const float measured = scene.baseLayers.get()[2].textLayer()->content.get().height;
    EXPECT_GE(measured, 20.0f);
    EXPECT_EQ(measured, std::ceil(measured));
    EXPECT_EQ(scene.forks.get().size(), 1u);
    EXPECT_EQ(scene.forks.get().at(fixedID(2)).size(), 1u);
    std::vector<std::string> names;
    for (const DataField& field : document->collections.get()[0]->fields.get())
        names.push_back(field.name);
    EXPECT_EQ(names, (std::vector<std::string> { "title", "screenshot", "title 2", "field", "field 2" }));

    // Saved again, the unknown device is the fallback phone.
    EXPECT_EQ(makeRecord(*document).scenes[1].layers[0].device->model, "iphone-18-pro-max");
}

TEST(DocumentRoundTrip, ApplyingARecordKeepsTheDocumentAndItsModesAndRepairsTheSelection)
{
    auto document = goldenDocument();
    const DocumentRecord golden = makeRecord(*document);
    const auto modes = document->modes;
    document->addScene();
    const UUID added = *document->selectedSceneID.get();
    document->modes->addMode("FR", fixedID(3));
    document->selectCollection(*document->collections.get()[0]);
    document->selectedRowIDs.set({ fixedID(40), fixedID(41) });

    DocumentRecord fewer = golden;
    fewer.collections[0].rows.pop_back();
    applyRecord(*document, fewer);
    EXPECT_EQ(document->modes, modes);
    EXPECT_EQ(document->modes->modes.get().size(), 2u);
    EXPECT_FALSE(document->scene(added));
    ASSERT_TRUE(document->selectedSceneID.get());
    EXPECT_TRUE(document->scene(document->selectedSceneID.get()));
    EXPECT_EQ(document->selectedRowIDs.get(), (std::unordered_set<UUID> { fixedID(40) }));
    for (const auto& collection : document->collections.get())
        EXPECT_EQ(collection->modeSet.get(), modes);
    EXPECT_EQ(makeRecord(*document), fewer);

    // Linked layers show their cells as soon as the record is applied.
    DocumentRecord edited = golden;
    edited.collections[0].rows[0].values[fixedID(31)][golden.modes->at(0).id] = DataValue::text("Plan your month");
    applyRecord(*document, edited);
    const auto linked = document->scenes.get()[1]->findBaseLayer(fixedID(22));
    ASSERT_TRUE(linked && linked->textLayer());
    EXPECT_EQ(linked->textLayer()->content.get().text, "Plan your month");
}
