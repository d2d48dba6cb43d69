#include "persistence/LayerRecord.h"

#include <gtest/gtest.h>

using namespace tolvo;
using tolvo::coding::Json;

namespace {

const UUID layerID = *UUID::fromString("0a0b0c0d-0000-4000-8000-000000000001");
const UUID cellID = *UUID::fromString("0A0B0C0D-0000-4000-8000-000000000002");

DeviceRecord device()
{
    DeviceRecord record;
    record.id = layerID;
    record.model = "ipad-pro-13";
    record.transform = DeviceTransform { glm::vec3(0.5f, -0.25f, 1.0f), glm::vec3(-6.0f, -22.0f, 0.0f) };
    record.appearance = DeviceAppearance { glm::vec3(0.1f, 0.2f, 0.3f), glm::vec3(0.4f, 0.5f, 0.6f) };
    return record;
}

LayerRecord roundTrip(const LayerRecord& record)
{
    return coding::decodeDocument<LayerRecord>(coding::serialize(coding::encode(record)));
}

} // namespace

TEST(LayerRecord, WritesOptionalKeysOnlyWhenSetAndReadsThemBackEqual)
{
    const Json bare = coding::encode(LayerRecord::makeDevice(device()));
    EXPECT_EQ(bare["kind"], "device");
    EXPECT_FALSE(bare.contains("text"));
    for (const char* key : { "name", "screenImage", "screenLink" })
        EXPECT_FALSE(bare["device"].contains(key)) << key;
    EXPECT_EQ(bare["device"]["id"], "0A0B0C0D-0000-4000-8000-000000000001");
    EXPECT_EQ(bare["device"]["isVisible"], true);
    EXPECT_EQ(bare["device"]["isLocked"], false);
    EXPECT_EQ(bare["device"]["screenFinish"], "plain");
    EXPECT_EQ(bare["device"]["screenSource"], "wallpaper");

    DeviceRecord full = device();
    full.name = "Hero";
    full.isLocked = true;
    full.screenFinish = ScreenFinish::matte;
    full.screenSource = ScreenSource::linked;
    full.screenImage = cellID;
    full.screenLink = DataLink { cellID, layerID, std::nullopt };
    const LayerRecord devices[] = { LayerRecord::makeDevice(device()), LayerRecord::makeDevice(full) };
    for (const LayerRecord& record : devices)
        EXPECT_EQ(roundTrip(record), record);

    TextRecord text;
    text.id = layerID;
    text.content = TextContent::defaultValue();
    text.center = glm::vec2(0.1f, 1e-7f);
    EXPECT_EQ(roundTrip(LayerRecord::makeText(text)), LayerRecord::makeText(text));
    text.name = "Title";
    text.isVisible = false;
    text.link = DataLink { cellID, cellID, layerID };
    const Json linked = coding::encode(LayerRecord::makeText(text));
    EXPECT_EQ(linked["text"]["center"], Json::parse("[0.1, 1e-07]"));
    EXPECT_EQ(roundTrip(LayerRecord::makeText(text)), LayerRecord::makeText(text));
}

TEST(LayerRecord, AKindMayLackItsMemberButNotBeUnknown)
{
    const LayerRecord lonely = coding::decodeDocument<LayerRecord>(R"({"kind": "device", "text": null})");
    EXPECT_EQ(lonely.kind, LayerRecord::Kind::device);
    EXPECT_FALSE(lonely.device);
    EXPECT_FALSE(lonely.text);
    try {
        coding::decodeDocument<LayerRecord>(R"({"kind": "shape"})");
        FAIL();
    } catch (const coding::DecodingError& error) {
        EXPECT_EQ(error.path(), "kind");
    }
    Json wrong = coding::encode(LayerRecord::makeDevice(device()));
    wrong["device"]["isLocked"] = 0;
    try {
        coding::Decoder(wrong).decode<LayerRecord>();
        FAIL();
    } catch (const coding::DecodingError& error) {
        EXPECT_EQ(error.path(), "device.isLocked");
    }
}
