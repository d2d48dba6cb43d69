#include "DataToolsFixture.h"
#include "support/ScopedHomeFolder.h"

#include <fstream>

#include <sys/stat.h>

namespace tolvo {
namespace {

class RowToolsTest : public test::DataToolsFixture {
protected:
    JSONValue writeRows(JSONValue rows, JSONValue mode = nullptr)
    {
        return call("write_rows", JSONValue::object({ { "collection_id", tableID() }, { "mode", std::move(mode) }, { "rows", std::move(rows) } }));
    }
    JSONValue imageRow(std::string path)
    {
        return JSONValue::array({ JSONValue::object({ { "row_id", linked.first.id.toString() },
            { "values", JSONValue::object({ { "image", std::move(path) } }) } }) });
    }
};

TEST_F(RowToolsTest, WriteRowsUpdatesAndAddsRowsInTheActiveModeKeepingTheOrderAfterOneRow)
{
    document().modes->selectMode(linked.de);
    const std::string first = linked.first.id.toString();
    const JSONValue result = writeRows(JSONValue::array({
        JSONValue::object({ { "row_id", first }, { "values", JSONValue::object({ { "title", "Hallo" }, { "shared", "both" } }) } }),
        JSONValue::object({ { "after_row_id", first }, { "values", JSONValue::object({ { "Title", "a" }, { "title", "one" } }) } }),
        JSONValue::object({ { "after_row_id", first }, { "values", JSONValue::object({ { "title", "two" } }) } }),
        JSONValue::object({ { "values", JSONValue::object({ { "title", "end" } }) } }),
    }));
    ASSERT_FALSE(lastWasError) << result.prettyString();
    EXPECT_EQ(*result.member("collection_id"), JSONValue(tableID()));
    EXPECT_EQ(*result.member("mode"), JSONValue("DE"));
    EXPECT_EQ(*result.member("row_count"), JSONValue(5));
    const JSONValue::Array& written = *result.member("rows")->ifArray();
    ASSERT_EQ(written.size(), 4u);
    EXPECT_EQ(written[0], JSONValue::object({ { "id", first }, { "label", "Hallo" } }));
    EXPECT_EQ(*written[1].member("label"), JSONValue("one"));

    const std::vector<DataRow>& rows = table().rows.get();
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(rows[0].id, linked.first.id);
    EXPECT_EQ(rows[1].id.toString(), *written[1].member("id")->ifString());
    EXPECT_EQ(rows[2].id.toString(), *written[2].member("id")->ifString());
    EXPECT_EQ(rows[3].id, linked.second.id);
    EXPECT_EQ(rows[4].id.toString(), *written[3].member("id")->ifString());
    EXPECT_EQ(text(linked.first, linked.title, linked.de), "Hallo");
    EXPECT_EQ(text(linked.first, linked.title, linked.en), "");
    EXPECT_EQ(text(linked.first, linked.shared, linked.en), "both");

    EXPECT_EQ(*writeRows(JSONValue::array({ JSONValue::object({ { "row_id", first }, { "values", JSONValue::object({ { "title", "Hello" } }) } }) }), "en")
                   .member("mode"),
        JSONValue("EN"));
    EXPECT_EQ(text(linked.first, linked.title, linked.en), "Hello");
    EXPECT_EQ(text(linked.first, linked.title, linked.de), "Hallo");
}

TEST_F(RowToolsTest, WriteRowsThatFailsWritesNothing)
{
    const DocumentRecord before = record();
    const std::string unknown = UUID().toString();
    const JSONValue good = JSONValue::object({ { "values", JSONValue::object({ { "title", "new" } }) } });
    const auto row = [](JSONValue values) { return JSONValue::array({ JSONValue::object({ { "values", std::move(values) } }) }); };
    const struct {
        JSONValue rows;
        std::string message;
    } cases[] = {
        { JSONValue::array({ good, JSONValue::object({ { "row_id", unknown } }) }), "Table has no row " + unknown + ". get_collection lists its rows." },
        { JSONValue::array({ good, JSONValue::object({ { "after_row_id", 7 } }) }), "Table has no row that isn't a string. get_collection lists its rows." },
        { JSONValue::array(), "rows must list at least one row." },
        { JSONValue::object(), "rows must list at least one row." },
        { nullptr, "rows must list at least one row." },
        { JSONValue::array({ 3 }), "Row 1 must be an object." },
        { JSONValue::array({ good, JSONValue::object({ { "values", "x" } }) }), "Row 2: values must be an object keyed by field name." },
        { row(JSONValue::object({ { "nope", "x" } })), "Table has no field nope. Its fields: title (text), shared (text), image (image)." },
        { row(JSONValue::object({ { "title", 5 } })), "Row 1, title: give a string, or null to clear it." },
        { row(JSONValue::object({ { "image", 5 } })), "Row 1, image: give an absolute image path, or null to clear it." },
        { row(JSONValue::object({ { "image", "shot.png" } })), "path must be an absolute path." },
        { row(JSONValue::object({ { "image", "~someone/shot.png" } })), "path must be an absolute path." },
        { row(JSONValue::object({ { "image", "/no/such/../shot.png" } })), "Row 1, image: there's no file at /no/shot.png." },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(failure("write_rows", JSONValue::object({ { "collection_id", tableID() }, { "rows", c.rows } })), c.message) << c.rows.encodedData();
        EXPECT_TRUE(record() == before) << c.rows.encodedData();
    }
    EXPECT_EQ(failure("write_rows", JSONValue::object({ { "collection_id", tableID() }, { "mode", "FR" }, { "rows", JSONValue::array({ good }) } })),
        "The document has no mode FR. Its modes: EN, DE.");
    EXPECT_TRUE(record() == before);
}

TEST_F(RowToolsTest, ImageValuesAreReadOnlyFromRegularImageFilesAndLeaveTheStoreWhenCleared)
{
    test::TemporaryDirectory dir;
    // "~" leads into a folder of the test's own, never into a real home.
    test::TemporaryDirectory home;
    const test::ScopedHomeFolder homeFolder(home.path());
    writePNG(home.path() / "shot.PNG");
    const JSONValue result = writeRows(imageRow("~/shot.PNG"));
    ASSERT_FALSE(lastWasError) << result.prettyString();
    const auto imageID = table().value(linked.first.id, linked.image.id).imageID();
    ASSERT_TRUE(imageID);
    const auto asset = document().asset(imageID);
    ASSERT_TRUE(asset);
    EXPECT_EQ(asset->name, "shot.PNG");
    EXPECT_EQ(asset->fileExtension, "png");
    EXPECT_EQ(*call("get_collection", JSONValue::object({ { "collection_id", tableID() } })).member("rows")->ifArray()->at(0).member("values")->member("image"),
        JSONValue("shot.PNG"));

    std::filesystem::create_directory(dir.path() / "folder");
    ASSERT_EQ(::mkfifo((dir.path() / "pipe").c_str(), 0600), 0);
    std::ofstream(dir.path() / "notes.png") << "not an image";
    for (const char* name : { "folder", "pipe", "notes.png" }) {
        EXPECT_EQ(failure("write_rows", JSONValue::object({ { "collection_id", tableID() }, { "rows", imageRow((dir.path() / name).string()) } })),
            std::string("“") + name + "” isn’t an image Tolvo can read.");
    }
    EXPECT_EQ(table().value(linked.first.id, linked.image.id).imageID(), imageID);

    writeRows(JSONValue::array({ JSONValue::object({ { "row_id", linked.first.id.toString() }, { "values", JSONValue::object({ { "image", nullptr } }) } }) }));
    EXPECT_FALSE(table().value(linked.first.id, linked.image.id).imageID());
    EXPECT_FALSE(document().asset(imageID).has_value());
    EXPECT_TRUE(document().assetIncludingArchive(*imageID).has_value());
}

TEST_F(RowToolsTest, DeleteRowsCountsTheRowsItRemoved)
{
    const std::string first = linked.first.id.toString();
    EXPECT_EQ(call("delete_rows", JSONValue::object({ { "collection_id", tableID() }, { "row_ids", JSONValue::array({ first, first }) } })),
        JSONValue::object({ { "deleted", 1 }, { "row_count", 1 } }));
    EXPECT_FALSE(table().hasRow(linked.first.id));
}

TEST_F(RowToolsTest, DeleteRowsThatFailsDeletesNothing)
{
    const std::string unknown = UUID().toString();
    const struct {
        JSONValue rowIDs;
        std::string message;
    } cases[] = {
        { JSONValue::array(), "row_ids is empty." },
        { nullptr, "row_ids is empty." },
        { "x", "row_ids must be a list." },
        { JSONValue::array({ linked.second.id.toString(), unknown }), "Table has no row " + unknown + ". get_collection lists its rows." },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(failure("delete_rows", JSONValue::object({ { "collection_id", tableID() }, { "row_ids", c.rowIDs } })), c.message);
        EXPECT_EQ(table().rows.get().size(), 2u);
    }
}

} // namespace
} // namespace tolvo
