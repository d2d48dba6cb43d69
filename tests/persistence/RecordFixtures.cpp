#include "RecordFixtures.h"

#include <cstdio>
#include <fstream>
#include <sstream>

namespace tolvo::test {

UUID fixedID(int n)
{
    char text[37];
    std::snprintf(text, sizeof text, "00000000-0000-4000-8000-%012X", n);
    return *UUID::fromString(text);
}

namespace {

TextRecord headline(int id, const std::string& text)
{
    TextRecord record;
    record.id = fixedID(id);
    record.content = TextContent::defaultValue();
    record.content.text = text;
    record.content.fontFamily = std::nullopt;
    record.center = glm::vec2(660.0f, 329.82f);
    return record;
}

DeviceRecord phone(int id)
{
    DeviceRecord record;
    record.id = fixedID(id);
    record.model = "iphone-18-pro-max";
    record.transform = DeviceTransform { glm::vec3(0.0f, -0.35f, 0.0f), glm::vec3(-6.0f, -22.0f, 0.0f) };
    record.appearance = DeviceAppearance { glm::vec3(0.2f, 0.21f, 0.23f), glm::vec3(0.25f, 0.26f, 0.28f) };
    record.screenFinish = ScreenFinish::glossy;
    record.screenSource = ScreenSource::screenshot;
    record.screenImage = fixedID(900);
    return record;
}

} // namespace

DocumentRecord goldenRecord()
{
    const DataMode english { fixedID(1), "EN" };
    const DataMode german { fixedID(2), "DE" };

    DocumentRecord record;
    record.modes = std::vector<DataMode> { english, german };
    record.activeModeID = english.id;

    SceneRecord plain;
    plain.id = fixedID(10);
    plain.name = "Scene 1";
    plain.position = Point { 0, 0 };
    plain.size = SceneSize { 1320, 2868 };
    plain.background = SceneBackground::color(colorFromHex(0xF4F1EC));
    plain.lighting = LightSetup::softbox;
    plain.layers.push_back(LayerRecord::makeText(headline(11, "Your *headline*\nhere")));
    record.scenes.push_back(plain);

    SceneRecord busy;
    busy.id = fixedID(20);
    busy.name = "Ünïcödé “quoted” ✓";
    busy.position = Point { 1520, -12.5 };
    busy.size = SceneSize { 1290, 2796 };
    busy.background = SceneBackground::gradient(BackgroundGradient { { GradientStop { colorFromHex(0x1E3A8A), 0 }, GradientStop { colorFromHex(0x9333EA), 1 } }, 135 });
    busy.lighting = LightSetup::daylight;
    busy.rowLink = SceneRowLink { fixedID(30), fixedID(40) };
    busy.isVisible = false;
    busy.isLocked = true;
    DeviceRecord device = phone(21);
    device.name = "Hero phone";
    device.screenLink = DataLink { fixedID(30), fixedID(32), std::nullopt };
    busy.layers.push_back(LayerRecord::makeDevice(device));
    TextRecord linked = headline(22, "Plan your week");
    linked.isLocked = true;
    linked.link = DataLink { fixedID(30), fixedID(31), fixedID(40) };
    linked.content.maxLines = 2;
    linked.content.fontFamily = "Inter";
    linked.content.fontFace = "Inter-Bold";
    busy.layers.push_back(LayerRecord::makeText(linked));
    busy.guides = std::vector<SceneGuide> { SceneGuide { fixedID(23), SnapGuide::Axis::vertical, 645 }, SceneGuide { fixedID(24), SnapGuide::Axis::horizontal, 100.5 } };
    TextRecord customized = linked;
    customized.content.text = "Zeile eins";
    customized.isVisible = false;
    busy.forks = std::vector<ForkRecord> { ForkRecord { german.id, LayerRecord::makeText(customized) } };
    record.scenes.push_back(busy);

    CollectionRecord collection;
    collection.id = fixedID(30);
    collection.name = "Screens";
    collection.fields = { DataField { fixedID(31), "title", DataFieldType::text, true },
        DataField { fixedID(32), "screenshot", DataFieldType::image, false } };
    DataRow row { fixedID(40), {} };
    row.values[fixedID(31)] = { { english.id, DataValue::text("Plan your week") }, { german.id, DataValue::text("Plane deine Woche") } };
    row.values[fixedID(32)] = { { english.id, DataValue::image(std::nullopt) } };
    collection.rows.push_back(row);
    collection.rows.push_back(DataRow { fixedID(41), {} });
    record.collections.push_back(collection);

    record.assets.push_back(AssetRecord { fixedID(900), "home screen.png", "png" });
    return record;
}

std::filesystem::path goldenDirectory() { return std::filesystem::path(TOLVO_TEST_SOURCE_DIR) / "persistence" / "golden"; }

std::string readFile(const std::filesystem::path& path)
{
    std::ifstream stream(path, std::ios::binary);
    std::stringstream buffer;
    buffer << stream.rdbuf();
    return buffer.str();
}

} // namespace tolvo::test
