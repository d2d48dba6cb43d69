#include "DataToolsFixture.h"

#include "data/DataMode.h"
#include "platform/localized/Localized.h"

#include <chrono>

namespace tolvo {
namespace {

class CollectionToolsTest : public test::DataToolsFixture {};

const JSONValue& rowValues(const JSONValue& collection, std::size_t index)
{
    return *(*collection.member("rows")->ifArray())[index].member("values");
}

TEST_F(CollectionToolsTest, GetCollectionGivesLocalizedValuesPerModeAndOtherFieldsOnce)
{
    linked.setText("Hello", linked.first, linked.title, linked.en);
    linked.setText("Hallo", linked.first, linked.title, linked.de);
    linked.setText("both", linked.first, linked.shared);
    table().setValue(DataValue::image(UUID()), linked.first.id, linked.image.id);
    document().modes->selectMode(linked.de);

    std::string id = tableID();
    std::transform(id.begin(), id.end(), id.begin(), [](char c) { return char(std::tolower(c)); });
    const JSONValue collection = call("get_collection", JSONValue::object({ { "collection_id", id } }));
    ASSERT_FALSE(lastWasError) << collection.prettyString();
    EXPECT_EQ(*collection.member("id"), JSONValue(tableID()));
    EXPECT_EQ(*collection.member("name"), JSONValue("Table"));
    EXPECT_EQ(*collection.member("modes"), JSONValue::array({ "EN", "DE" }));
    EXPECT_EQ(*collection.member("active_mode"), JSONValue("DE"));
    EXPECT_EQ((*collection.member("fields")->ifArray())[2], JSONValue::object({
        { "id", linked.image.id.toString() }, { "localized", false }, { "name", "image" }, { "type", "image" } }));
    EXPECT_EQ(rowValues(collection, 0), JSONValue::object({
        { "title", JSONValue::object({ { "EN", "Hello" }, { "DE", "Hallo" } }) },
        { "shared", "both" },
        { "image", nullptr },
    }));
    EXPECT_EQ(rowValues(collection, 1), JSONValue::object({
        { "title", JSONValue::object({ { "EN", "" }, { "DE", "" } }) }, { "shared", "" }, { "image", nullptr } }));
    EXPECT_EQ(*(*collection.member("rows")->ifArray())[0].member("label"), JSONValue("Hallo"));
}

TEST_F(CollectionToolsTest, CollectionsAreFoundByIdBeforeNameAndNeverByATrimmedName)
{
    auto impostor = document().addCollection(tableID(), {});
    EXPECT_EQ(*call("get_collection", JSONValue::object({ { "collection_id", tableID() } })).member("name"), JSONValue("Table"));
    EXPECT_EQ(*call("get_collection", JSONValue::object({ { "collection_id", "TABLE" } })).member("id"), JSONValue(tableID()));
    EXPECT_EQ(failure("get_collection", JSONValue::object({ { "collection_id", " Table" } })),
        "No collection has id or name  Table. get_document lists the collections.");
    EXPECT_EQ(failure("get_collection", JSONValue::object({ { "collection_id", 4 } })),
        "Give collection_id; get_document lists the collections.");
}

TEST_F(CollectionToolsTest, CreateCollectionRenamesTheDefaultModeAddsTheOthersAndFillsTheBaseMode)
{
    auto fresh = std::make_shared<MockupDocument>();
    clock->advance(std::chrono::seconds(1));
    open(fresh);
    ASSERT_EQ(fresh->modes->baseMode().name, DataMode::defaultName());

    const JSONValue created = call("create_collection", JSONValue::object({
        { "name", " App " },
        { "modes", JSONValue::array({ "EN", "DE", "de" }) },
        { "rows", JSONValue::array({ JSONValue::object({ { "values", JSONValue::object({ { "title", "Hi" } }) } }) }) },
    }));
    ASSERT_FALSE(lastWasError) << created.prettyString();
    EXPECT_EQ(*created.member("name"), JSONValue("App"));
    EXPECT_EQ(*created.member("modes"), JSONValue::array({ "EN", "DE" }));
    EXPECT_EQ(rowValues(created, 0), JSONValue::object({
        { "title", JSONValue::object({ { "EN", "Hi" }, { "DE", "" } }) },
        { "excerpt", JSONValue::object({ { "EN", "" }, { "DE", "" } }) },
        { "screenshot", nullptr },
    }));
    EXPECT_EQ(fresh->selectedCollectionID.get(), UUID::fromString(*created.member("id")->ifString()));

    const JSONValue second = call("create_collection", JSONValue::object({
        { "name", "App" },
        { "fields", JSONValue::array({
            JSONValue::object({ { "name", "x" }, { "type", "image" } }),
            JSONValue::object({ { "name", "x" }, { "type", "text" }, { "localized", "yes" } }),
            JSONValue::object({ { "name", "X" }, { "type", "longText" }, { "localized", false } }),
        }) },
        { "modes", JSONValue::array({ "FR" }) },
    }));
    EXPECT_EQ(*second.member("name"), JSONValue("App 2"));
    EXPECT_EQ(*second.member("modes"), JSONValue::array({ "EN", "DE", "FR" }));
    const JSONValue::Array& fields = *second.member("fields")->ifArray();
    ASSERT_EQ(fields.size(), 3u);
    EXPECT_EQ(*fields[0].member("localized"), JSONValue(false));
    EXPECT_EQ(*fields[1].member("name"), JSONValue("x 2"));
    EXPECT_EQ(*fields[1].member("localized"), JSONValue(true));
    EXPECT_EQ(*fields[2].member("name"), JSONValue("X"));
    EXPECT_EQ(second.member("rows")->ifArray()->size(), 1u);
}

TEST_F(CollectionToolsTest, CreateCollectionAddsAModeBesideOneTheUserNamed)
{
    call("create_collection", JSONValue::object({ { "name", "Copy" }, { "modes", JSONValue::array({ "FR" }) } }));
    EXPECT_EQ(document().modes->modes.get().size(), 3u);
    EXPECT_EQ(document().modes->modes.get()[2].name, "FR");
    EXPECT_EQ(document().modes->activeModeID.get(), linked.en);
}

TEST_F(CollectionToolsTest, CreateCollectionThatFailsChangesNothing)
{
    auto fresh = std::make_shared<MockupDocument>();
    clock->advance(std::chrono::seconds(1));
    open(fresh);
    const DocumentRecord before = makeRecord(*fresh);
    const std::string missingRow = UUID().toString();
    const struct {
        JSONValue arguments;
        std::string message;
    } cases[] = {
        { JSONValue::object({ { "name", "App" }, { "modes", JSONValue::array({ "EN", "DE" }) },
              { "rows", JSONValue::array({ JSONValue::object({ { "row_id", missingRow } }) }) } }),
            "App has no row " + missingRow + ". get_collection lists its rows." },
        { JSONValue::object({ { "name", "App" }, { "modes", JSONValue::array({ "EN" }) }, { "rows", JSONValue::array() } }),
            "rows must list at least one row." },
        { JSONValue::object({ { "fields", JSONValue::array() } }), "Give a name." },
        { JSONValue::object({ { "name", "  " } }), "name can't be empty." },
        { JSONValue::object({ { "name", "App" }, { "fields", JSONValue::array() } }), "fields must list at least one field." },
        { JSONValue::object({ { "name", "App" }, { "fields", "title" } }), "fields must list at least one field." },
        { JSONValue::object({ { "name", "App" }, { "fields", JSONValue::array({ JSONValue::object({ { "type", "text" } }) }) } }),
            "Each field needs a name." },
        { JSONValue::object({ { "name", "App" }, { "fields", JSONValue::array({ JSONValue::object({ { "name", "t" } }) }) } }),
            "Field t needs a type: text, longText or image." },
        { JSONValue::object({ { "name", "App" }, { "fields", JSONValue::array({ JSONValue::object({ { "name", "t" }, { "type", "number" } }) }) } }),
            "type must be one of: text, longText, image." },
        { JSONValue::object({ { "name", "App" }, { "modes", "EN" } }), "modes must be a list." },
        { JSONValue::object({ { "name", "App" }, { "modes", JSONValue::array({ "EN", " \n" }) } }), "Each mode needs a name." },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(failure("create_collection", c.arguments), c.message) << c.arguments.encodedData();
        EXPECT_TRUE(makeRecord(*fresh) == before) << c.arguments.encodedData();
    }
}

TEST_F(CollectionToolsTest, DuplicateCollectionNamesTheCopyAndGivesItNewRows)
{
    linked.setText("One", linked.first, linked.title);
    const JSONValue copy = call("duplicate_collection", JSONValue::object({ { "collection_id", "Table" } }));
    EXPECT_EQ(*copy.member("name"), JSONValue("Table Copy"));
    const JSONValue& firstRow = (*copy.member("rows")->ifArray())[0];
    EXPECT_NE(*firstRow.member("id"), JSONValue(linked.first.id.toString()));
    EXPECT_EQ(*firstRow.member("label"), JSONValue("One"));
    EXPECT_TRUE(table().hasRow(linked.first.id));
    EXPECT_EQ(document().selectedCollectionID.get(), UUID::fromString(*copy.member("id")->ifString()));

    EXPECT_EQ(*call("duplicate_collection", JSONValue::object({ { "collection_id", "Table" } })).member("name"), JSONValue("Table Copy 2"));
    // The copy is in the project under its first name when the given name is made unique.
    EXPECT_EQ(*call("duplicate_collection", JSONValue::object({ { "collection_id", "Table" }, { "name", "Table Copy 3" } })).member("name"),
        JSONValue("Table Copy 3 2"));
    const auto count = document().collections.get().size();
    EXPECT_EQ(failure("duplicate_collection", JSONValue::object({ { "collection_id", "Table" }, { "name", " " } })), "name can't be empty.");
    EXPECT_EQ(document().collections.get().size(), count);
}

class CollectionMergeTest : public CollectionToolsTest {
protected:
    CollectionMergeTest()
    {
        source = document().addCollection("German", { DataField { UUID(), "title", DataFieldType::text, true } });
        source->insertRow(DataRow { UUID(), {} });
        source->insertRow(DataRow { UUID(), {} });
        const auto& rows = source->rows.get();
        const DataField field = source->fields.get()[0];
        for (std::size_t i = 0; i < rows.size(); ++i)
            source->setValue(DataValue::text("Zeile " + std::to_string(i + 1)), rows[i].id, field.id, linked.en);
        linked.text(0, 0).link.set(DataLink { source->id, field.id, rows[2].id });
    }

    JSONValue merge(JSONValue dryRun)
    {
        return call("merge_collections", JSONValue::object({
            { "source_collection_id", "German" }, { "target_collection_id", tableID() }, { "dry_run", std::move(dryRun) } }));
    }

    std::shared_ptr<DataCollection> source;
};

TEST_F(CollectionMergeTest, DryRunReportsThePlanAndChangesNothing)
{
    const DocumentRecord before = record();
    const JSONValue report = merge(true);
    ASSERT_FALSE(lastWasError) << report.prettyString();
    EXPECT_EQ(*report.member("dry_run"), JSONValue(true));
    EXPECT_EQ(report.member("collection"), nullptr);
    EXPECT_EQ(*report.member("new_modes"), JSONValue::array({ "German" }));
    EXPECT_EQ(*report.member("unmatched_fields"), JSONValue::array());
    EXPECT_EQ(*report.member("source_rows"), JSONValue(3));
    EXPECT_EQ(*report.member("target_rows"), JSONValue(2));
    EXPECT_FALSE(report.member("summary")->ifString()->empty());
    EXPECT_TRUE(record() == before);
}

TEST_F(CollectionMergeTest, MergeMovesRowsValuesAndLinksIntoTheTarget)
{
    const JSONValue report = merge("yes");
    ASSERT_FALSE(lastWasError) << report.prettyString();
    EXPECT_EQ(report.member("dry_run"), nullptr);
    const JSONValue& target = *report.member("collection");
    EXPECT_EQ(*target.member("modes"), JSONValue::array({ "EN", "DE", "German" }));
    ASSERT_EQ(target.member("rows")->ifArray()->size(), 3u);
    EXPECT_EQ(*rowValues(target, 2).member("title")->member("German"), JSONValue("Zeile 3"));
    EXPECT_EQ(document().collection(source->id), nullptr);
    EXPECT_EQ(linked.text(0, 0).link.get()->collectionID, table().id);
    EXPECT_EQ(linked.text(0, 0).link.get()->rowID, table().rows.get()[2].id);
}

TEST_F(CollectionMergeTest, MergeNeedsTwoDifferentCollections)
{
    EXPECT_EQ(failure("merge_collections", JSONValue::object({ { "source_collection_id", tableID() }, { "target_collection_id", "table" } })),
        "Source and target are the same collection.");
    EXPECT_EQ(failure("merge_collections", JSONValue::object({ { "target_collection_id", "table" } })),
        "Give collection_id; get_document lists the collections.");
    EXPECT_EQ(failure("merge_collections", JSONValue::object({ { "source_collection_id", "German" }, { "target_collection_id", "Nope" } })),
        "No collection has id or name Nope. get_document lists the collections.");
}

TEST_F(CollectionToolsTest, DeleteCollectionCountsTheShownLayersLinkedToIt)
{
    const auto other = document().addCollection("Other", {});
    document().selectCollection(table());
    linked.text(0, 0).link.set(linked.link(linked.title));
    linked.text(1, 1).link.set(linked.link(linked.shared, linked.first.id));
    auto linkedScreen = MockupScene::makeDefaultDeviceLayer();
    linkedScreen->screenLink.set(linked.link(linked.image));
    linkedScreen->screenSource.set(ScreenSource::linked);
    auto ownScreen = MockupScene::makeDefaultDeviceLayer();
    ownScreen->screenLink.set(linked.link(linked.image));
    ownScreen->screenSource.set(ScreenSource::wallpaper);
    linked.scene(1).insertLayer(SceneLayer(linkedScreen));
    linked.scene(1).insertLayer(SceneLayer(ownScreen));
    const std::string keptText = linked.text(0, 0).content.get().text;

    EXPECT_EQ(call("delete_collection", JSONValue::object({ { "collection_id", "table" } })),
        JSONValue::object({ { "deleted", tableID() }, { "layers_now_unlinked", 3 } }));
    EXPECT_EQ(document().collections.get().size(), 1u);
    EXPECT_EQ(document().selectedCollectionID.get(), other->id);
    EXPECT_EQ(linked.text(0, 0).content.get().text, keptText);
    EXPECT_TRUE(linked.text(0, 0).link.get().has_value());
}

} // namespace
} // namespace tolvo
