#include "RecordFixtures.h"
#include "persistence/DocumentRecord.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace tolvo;
using tolvo::coding::Json;
using tolvo::test::fixedID;

namespace {

std::string goldenText() { return test::readFile(test::goldenDirectory() / "document.json"); }

// The golden file with one edit, as text.
std::string edited(const std::function<void(Json&)>& edit)
{
    Json json = Json::parse(goldenText());
    edit(json);
    return json.dump();
}

} // namespace

TEST(RecordCoding, WritesTheGoldenFileByteForByteAndReadsItBack)
{
    const DocumentRecord record = test::goldenRecord();
    const std::string written = record.encodeJSON();
    std::ofstream(test::outputDirectory("persistence") / "document.json", std::ios::binary) << written;
    EXPECT_EQ(written, goldenText()) << "new output in " << (test::outputDirectory("persistence") / "document.json");

    const DocumentRecord read = DocumentRecord::decodeJSON(goldenText());
    EXPECT_EQ(read, record);
    EXPECT_EQ(read.encodeJSON(), written);
}

TEST(RecordCoding, LeavesOptionalKeysOutAndWritesScenesFlagsOnlyWhenUnusual)
{
    const Json json = Json::parse(test::goldenRecord().encodeJSON());
    const Json& plain = json["scenes"][0];
    for (const char* absent : { "forks", "guides", "isLocked", "isVisible", "rowLink" })
        EXPECT_FALSE(plain.contains(absent)) << absent;
    const Json& text = plain["layers"][0]["text"];
    EXPECT_FALSE(text.contains("link"));
    EXPECT_FALSE(text.contains("name"));
    EXPECT_FALSE(plain["layers"][0].contains("device"));
    EXPECT_EQ(json["scenes"][1]["isVisible"], false);
    EXPECT_EQ(json["scenes"][1]["isLocked"], true);
    // The one null: an image cell without an image.
    const Json& values = json["collections"][0]["rows"][0]["values"];
    EXPECT_EQ(values[3][1], Json({ { "image", nullptr } }));
    EXPECT_EQ(values[0], fixedID(31).toString());
    EXPECT_EQ(json["formatVersion"], 3);
    EXPECT_FALSE(json["collections"][0].contains("modes"));
    EXPECT_FALSE(json["collections"][0].contains("activeModeID"));
}

TEST(RecordCoding, ReadsMissingAndNullOptionalKeysAsAbsentAndIgnoresUnknownOnes)
{
    const DocumentRecord record = DocumentRecord::decodeJSON(edited([](Json& j) {
        j["scenes"][1].erase("isVisible");
        j["scenes"][1].erase("isLocked");
        j["scenes"][1]["rowLink"] = nullptr;
        j["scenes"][1]["guides"] = Json::array();
        j["scenes"][1]["layers"][0]["device"]["screenImage"] = nullptr;
        j["scenes"][1]["somethingNew"] = { 1, 2, 3 };
        j["futureKey"] = "ignored";
    }));
    const SceneRecord& scene = record.scenes[1];
    EXPECT_FALSE(scene.isVisible);
    EXPECT_FALSE(scene.isLocked);
    EXPECT_FALSE(scene.rowLink);
    EXPECT_EQ(scene.guides, std::vector<SceneGuide> {});
    EXPECT_FALSE(scene.layers[0].device->screenImage);

    // A kind without its member decodes; building the document drops that layer.
    const DocumentRecord lonely = DocumentRecord::decodeJSON(edited([](Json& j) { j["scenes"][0]["layers"][0]["kind"] = "device"; }));
    EXPECT_EQ(lonely.scenes[0].layers[0].kind, LayerRecord::Kind::device);
    EXPECT_FALSE(lonely.scenes[0].layers[0].device);
}

TEST(RecordCoding, RefusesTheWholeFileAtTheFirstProblemNamingItsKeyPath)
{
    struct Case {
        const char* what;
        std::function<void(Json&)> edit;
        std::string path;
    };
    const Case cases[] = {
        { "version as text", [](Json& j) { j["formatVersion"] = "3"; }, "formatVersion" },
        { "fractional version", [](Json& j) { j["formatVersion"] = 3.5; }, "formatVersion" },
        { "missing scenes", [](Json& j) { j.erase("scenes"); }, "scenes" },
        { "number as flag", [](Json& j) { j["scenes"][1]["isLocked"] = 1; }, "scenes[1].isLocked" },
        { "text as size", [](Json& j) { j["scenes"][0]["layers"][0]["text"]["content"]["fontSize"] = "110"; }, "scenes[0].layers[0].text.content.fontSize" },
        { "unknown kind", [](Json& j) { j["scenes"][0]["layers"][0]["kind"] = "shape"; }, "scenes[0].layers[0].kind" },
        { "unknown lighting", [](Json& j) { j["scenes"][0]["lighting"] = "neon"; }, "scenes[0].lighting" },
        { "unknown finish", [](Json& j) { j["scenes"][1]["layers"][0]["device"]["screenFinish"] = "shiny"; }, "scenes[1].layers[0].device.screenFinish" },
        { "malformed id", [](Json& j) { j["scenes"][0]["id"] = "not-a-uuid"; }, "scenes[0].id" },
        { "centre of three", [](Json& j) { j["scenes"][0]["layers"][0]["text"]["center"] = { 1, 2, 3 }; }, "scenes[0].layers[0].text.center" },
        { "position of one", [](Json& j) { j["scenes"][0]["position"] = { 1 }; }, "scenes[0].position" },
        { "odd values", [](Json& j) { j["collections"][0]["rows"][0]["values"].erase(3); }, "collections[0].rows" },
        { "null required", [](Json& j) { j["scenes"][0]["name"] = nullptr; }, "scenes[0].name" },
        { "asset without extension", [](Json& j) { j["assets"][0].erase("fileExtension"); }, "assets[0].fileExtension" },
    };
    for (const Case& c : cases) {
        try {
            DocumentRecord::decodeJSON(edited(c.edit));
            ADD_FAILURE() << c.what << ": decoded";
        } catch (const coding::DecodingError& error) {
            EXPECT_EQ(error.path().rfind(c.path, 0), 0u) << c.what << ": " << error.what();
        }
    }
}

TEST(RecordCoding, ReadsCollectionsOfEveryLayout)
{
    const std::string field = fixedID(31).toString(), row = fixedID(40).toString(), en = fixedID(1).toString();
    auto collection = [&](const std::string& extra, const std::string& rows) {
        return coding::decodeDocument<CollectionRecord>("{\"id\":\"" + fixedID(30).toString() + "\",\"name\":\"C\",\"fields\":[{\"id\":\"" + field
            + "\",\"name\":\"title\",\"type\":\"text\"}]" + extra + ",\"rows\":" + rows + "}");
    };
    const std::string currentRows = "[{\"id\":\"" + row + "\",\"values\":[\"" + field + "\",[\"" + en + "\",{\"text\":\"Hi\"}]]}]";
    const std::string legacyRows = "[{\"id\":\"" + row + "\",\"values\":[\"" + field + "\",{\"text\":\"Hi\"}]}]";

    const CollectionRecord current = collection("", currentRows);
    EXPECT_FALSE(current.modes);
    EXPECT_EQ(current.rows[0].values.at(fixedID(31)).at(fixedID(1)), DataValue::text("Hi"));
    EXPECT_EQ(collection(",\"modes\":[]", currentRows), current);

    const CollectionRecord perCollection = collection(",\"modes\":[{\"id\":\"" + en + "\",\"name\":\"EN\"}]", currentRows);
    ASSERT_TRUE(perCollection.modes);
    EXPECT_EQ(perCollection.activeModeID, fixedID(1)); // missing: the first mode
    EXPECT_THROW(collection(",\"modes\":[{\"id\":\"" + en + "\",\"name\":\"EN\"}]", legacyRows), coding::DecodingError);

    const CollectionRecord legacy = collection("", legacyRows);
    const CollectionRecord other = collection(",\"modes\":[]", legacyRows);
    ASSERT_TRUE(legacy.modes && other.modes);
    ASSERT_EQ(legacy.modes->size(), 1u);
    EXPECT_EQ(legacy.modes->front().name, "Default");
    EXPECT_EQ(legacy.activeModeID, legacy.modes->front().id);
    EXPECT_NE(legacy.modes->front().id, other.modes->front().id);
    EXPECT_EQ(legacy.rows[0].values.at(fixedID(31)).at(legacy.modes->front().id), DataValue::text("Hi"));
    EXPECT_EQ(collection("", "[{\"id\":\"" + row + "\",\"values\":[]}]").rows[0].values.size(), 0u);
    EXPECT_THROW(collection("", "[{\"id\":\"" + row + "\",\"values\":[\"" + field + "\"]}]"), coding::DecodingError);
}

TEST(RecordCoding, RefusesNumbersJSONCannotHoldNamingWhere)
{
    DocumentRecord record = test::goldenRecord();
    record.scenes[1].layers[1].text->content.fontSize = std::numeric_limits<float>::quiet_NaN();
    try {
        record.encodeJSON();
        FAIL() << "encoded a NaN";
    } catch (const coding::EncodingError& error) {
        EXPECT_EQ(error.path(), "scenes[1].layers[1].text.content.fontSize");
    }
    record = test::goldenRecord();
    record.scenes[0].position.x = std::numeric_limits<double>::infinity();
    EXPECT_THROW(record.encodeJSON(), coding::EncodingError);
}
