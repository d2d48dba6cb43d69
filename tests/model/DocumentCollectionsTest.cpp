#include "DocumentFixture.h"
#include "support/ChangeCounter.h"

#include <gtest/gtest.h>

using namespace tolvo;
using namespace tolvo::test;

namespace {

std::vector<std::string> collectionNames(const MockupDocument& doc)
{
    std::vector<std::string> names;
    for (const auto& collection : doc.collections.peek())
        names.push_back(collection->name.peek());
    return names;
}

ImageAsset image()
{
    return ImageAsset { UUID(), nullptr, "image.png", nullptr, "png" };
}

} // namespace

TEST(DocumentCollections, NamesAreMadeUnique)
{
    MockupDocument doc;
    doc.addCollection("", {});
    doc.addCollection("  ", {});
    EXPECT_EQ(collectionNames(doc), (std::vector<std::string> { "Collection", "Collection 2" }));
    EXPECT_EQ(doc.uniqueCollectionName("\n"), "Collection 3");
    EXPECT_EQ(doc.uniqueCollectionName(" Sales "), " Sales ");
}

TEST(DocumentCollections, AddingSharesTheModesAndSelectsTheFirstRow)
{
    MockupDocument doc;
    auto added = doc.addCollection("Apps", { DataField { UUID(), "name", DataFieldType::text, true },
                                               DataField { UUID(), "name", DataFieldType::longText, false } });
    EXPECT_EQ(added->modeSet.peek(), doc.modes);
    ASSERT_EQ(added->fields.peek().size(), 2u);
    EXPECT_EQ(added->fields.peek()[1].name, "name 2");
    EXPECT_FALSE(added->fields.peek()[1].isLocalized);
    ASSERT_EQ(added->rows.peek().size(), 1u);
    EXPECT_EQ(doc.selectedCollectionID.peek(), added->id);
    EXPECT_EQ(doc.selectedRowIDs.peek(), std::unordered_set<UUID> { added->rows.peek()[0].id });
    EXPECT_EQ(doc.selectedRow()->id, added->rows.peek()[0].id);
}

TEST(DocumentCollections, DuplicatingDeletingAndMoving)
{
    MockupDocument doc;
    auto sales = doc.addCollection("Sales", {});
    auto other = doc.addCollection("Other", {});
    auto copy = doc.duplicateCollection(*sales);
    EXPECT_EQ(collectionNames(doc), (std::vector<std::string> { "Sales", "Sales Copy", "Other" }));
    EXPECT_EQ(doc.selectedCollectionID.peek(), copy->id);
    EXPECT_TRUE(doc.selectedRowIDs.peek().empty());
    EXPECT_EQ(doc.duplicateCollection(*sales)->name.peek(), "Sales Copy 2");
    EXPECT_EQ(collectionNames(doc), (std::vector<std::string> { "Sales", "Sales Copy 2", "Sales Copy", "Other" }));

    doc.selectCollection(*doc.collections.peek()[1]);
    doc.deleteCollection(doc.collections.peek()[1]->id);
    EXPECT_EQ(doc.selectedCollectionID.peek(), copy->id);
    doc.selectCollection(*other);
    doc.deleteCollection(other->id);
    EXPECT_EQ(doc.selectedCollectionID.peek(), copy->id);
    doc.deleteCollection(sales->id); // not selected: the selection stays
    EXPECT_EQ(doc.selectedCollectionID.peek(), copy->id);
    doc.deleteCollection(copy->id);
    EXPECT_FALSE(doc.selectedCollectionID.peek());
    EXPECT_TRUE(doc.selectedRowIDs.peek().empty());

    auto a = doc.addCollection("A", {});
    doc.addCollection("B", {});
    auto c = doc.addCollection("C", {});
    doc.moveCollection(a->id, 3);
    EXPECT_EQ(collectionNames(doc), (std::vector<std::string> { "B", "C", "A" }));
    EXPECT_EQ(doc.selectedCollectionID.peek(), c->id);
    ChangeCounter changes([&] { doc.collections.get(), doc.selectedCollectionID.get(), doc.selectedRowIDs.get(); });
    doc.moveCollection(UUID(), 0);
    doc.deleteCollection(UUID());
    doc.selectCollection(*c);
    EXPECT_EQ(changes.count(), 0);
}

TEST(DocumentCollections, SelectedRowNeedsExactlyOneRow)
{
    MockupDocument doc;
    auto collection = doc.addCollection("A", {});
    collection->insertRow(DataRow { UUID(), {} });
    doc.selectedRowIDs.set({ collection->rows.peek()[0].id, collection->rows.peek()[1].id });
    EXPECT_FALSE(doc.selectedRow());
    doc.selectedRowIDs.set({ UUID() });
    EXPECT_FALSE(doc.selectedRow());
}

TEST(DocumentCollections, RestoreKeepsTheModesObjectAndRepairsSelections)
{
    auto doc = makeDocument(3, 2);
    auto modes = doc->modes;
    auto kept = doc->addCollection("Kept", {});
    kept->insertRow(DataRow { UUID(), {} });
    const UUID keptRow = kept->rows.peek()[0].id;
    doc->selectedRowIDs.set({ keptRow, kept->rows.peek()[1].id });
    const ImageAsset first = image(), second = image();
    doc->addAsset(first);
    doc->addAsset(second);
    doc->modes->addMode("DE", UUID());
    doc->modes->selectMode(doc->modes->modes.peek()[1].id);

    // A snapshot whose collection lost a row and carries its own modes object.
    auto foreignModes = std::make_shared<DocumentModes>();
    auto restoredCollection = std::make_shared<DataCollection>(kept->id, "Kept", foreignModes, std::vector<DataField> {},
        std::vector<DataRow> { DataRow { keptRow, {} } });
    auto scenes = doc->scenes.peek();
    doc->selectScene(*scenes[2]);
    ChangeCounter assetChanges([&] { doc->assets.get(); });
    doc->restore({ scenes[0], scenes[1] }, { restoredCollection }, { second, first });

    EXPECT_EQ(doc->modes, modes);
    EXPECT_EQ(restoredCollection->modeSet.peek(), modes);
    EXPECT_EQ(assetChanges.count(), 0);
    EXPECT_EQ(doc->selectedSceneID.peek(), scenes[0]->id);
    EXPECT_EQ(doc->selectedRowIDs.peek(), std::unordered_set<UUID> { keptRow });
    for (const auto& scene : doc->scenes.peek())
        EXPECT_EQ(scene->shownModeID.peek(), modes->activeModeID.peek());

    // A snapshot without the selected collection selects the first one; images that left stay archived.
    auto fresh = std::make_shared<DataCollection>(UUID(), "Fresh", modes);
    doc->restore({ scenes[0] }, { fresh }, { first });
    EXPECT_EQ(assetChanges.count(), 1);
    EXPECT_EQ(doc->selectedCollectionID.peek(), fresh->id);
    EXPECT_TRUE(doc->selectedRowIDs.peek().empty());
    EXPECT_FALSE(doc->asset(second.id));
    EXPECT_EQ(doc->assetIncludingArchive(second.id), second);

    doc->restore({}, {}, {});
    EXPECT_FALSE(doc->selectedCollectionID.peek());
    EXPECT_FALSE(doc->selectedSceneID.peek());
}

TEST(DocumentCollections, RemovalsAcceptTheIdOfTheElementThatGoes)
{
    MockupDocument doc;
    doc.addCollection("A", {});
    doc.addCollection("B", {});
    doc.deleteCollection(doc.collections.peek()[1]->id);
    EXPECT_EQ(doc.collections.peek().size(), 1u);
    EXPECT_EQ(doc.selectedCollectionID.peek(), doc.collections.peek()[0]->id);

    auto& scene = *doc.scenes.peek()[0];
    scene.addRulerGuide(SnapGuide::Axis::vertical, 1);
    scene.addRulerGuide(SnapGuide::Axis::vertical, 2);
    scene.removeRulerGuide(scene.rulerGuides.peek()[0].id);
    ASSERT_EQ(scene.rulerGuides.peek().size(), 1u);
    EXPECT_EQ(scene.rulerGuides.peek()[0].position, 2);

    doc.modes->addMode("DE", UUID());
    doc.modes->selectMode(doc.modes->modes.peek()[0].id);
    doc.modes->removeMode(doc.modes->modes.peek()[0].id);
    EXPECT_EQ(doc.modes->activeModeID.peek(), doc.modes->modes.peek()[0].id);

    auto collection = doc.collections.peek()[0];
    collection->fields.set(DataCollection::defaultFields());
    collection->removeField(collection->fields.peek()[0].id);
    EXPECT_EQ(collection->fields.peek().size(), 2u);
}
