// Snapshot, restore, encoding and saving of a large project: 50 scenes, 10 modes,
// 5 collections and 200 images.

#include "model/ImageAsset.h"
#include "model/MockupDocument.h"
#include "persistence/DocumentRecord.h"
#include "persistence/DocumentRestore.h"
#include "persistence/DocumentSnapshot.h"
#include "persistence/TolvoPackage.h"
#include "platform/document/PackageWriter.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>

using namespace tolvo;

namespace {

constexpr int sceneCount = 50, modeCount = 10, collectionCount = 5, imageCount = 200, rowsPerCollection = 40;
constexpr std::size_t imageBytes = 256 * 1024;

// The record names images only by id, while their bytes are in the separate list, so the two
// belong together and are passed on together.
struct LargeProject {
    DocumentRecord record;
    std::vector<ImageAsset> images;
};

// Builds in order of reference: modes and images first, then collections whose rows use their ids,
// then scenes that link to collections, rows, images and modes.
LargeProject makeLargeProject()
{
    // A fixed seed gives the same image bytes in every run. Random bytes also hardly compress.
    std::mt19937 random(7);
    LargeProject project;
    std::vector<DataMode> modes;
    for (int m = 0; m < modeCount; ++m)
        modes.push_back(DataMode { UUID(), "Mode " + std::to_string(m + 1) });
    project.record.modes = modes;
    project.record.activeModeID = modes.front().id;

    for (int i = 0; i < imageCount; ++i) {
        auto bytes = std::make_shared<ImageBytes>(imageBytes);
        for (auto& b : *bytes)
            b = static_cast<std::uint8_t>(random());
        // No decoded picture is given, only the bytes, and these are random despite the png
        // extension, so nothing here can decode them.
        project.images.push_back(ImageAsset { UUID(), nullptr, "screen " + std::to_string(i) + ".png", bytes, "png" });
    }

    std::vector<std::pair<UUID, std::array<UUID, 3>>> collectionFields;
    for (int c = 0; c < collectionCount; ++c) {
        CollectionRecord collection { UUID(), "Collection " + std::to_string(c + 1), std::nullopt, std::nullopt, {}, {} };
        collection.fields = { DataField { UUID(), "title", DataFieldType::text, true }, DataField { UUID(), "excerpt", DataFieldType::longText, true },
            DataField { UUID(), "screenshot", DataFieldType::image, false } };
        for (int r = 0; r < rowsPerCollection; ++r) {
            DataRow row { UUID(), {} };
            // Both text fields get a value in every mode, the screenshot in the first mode alone:
            // 2 × 10 + 1 = 21 values a row, or 4200 over the 200 rows.
            for (const DataMode& mode : modes) {
                row.values[collection.fields[0].id][mode.id] = DataValue::text("Title " + std::to_string(r) + " in " + mode.name);
                row.values[collection.fields[1].id][mode.id] = DataValue::text("A longer excerpt for row " + std::to_string(r) + " that runs over a line or two in " + mode.name + ".");
            }
            // Each row gets an image of its own, since 5 × 40 rows match the 200 images: row 7 of
            // collection 2 takes image 2 × 40 + 7 = 87. The modulo matters only if the counts
            // above change.
            row.values[collection.fields[2].id][modes.front().id] = DataValue::image(project.images[(c * rowsPerCollection + r) % imageCount].id);
            collection.rows.push_back(std::move(row));
        }
        // The ids are copied out before the next line moves the collection into the record, after
        // which the local one can no longer be relied on.
        collectionFields.push_back({ collection.id, { collection.fields[0].id, collection.fields[1].id, collection.fields[2].id } });
        project.record.collections.push_back(std::move(collection));
    }

    for (int s = 0; s < sceneCount; ++s) {
        const auto& [collectionID, fields] = collectionFields[s % collectionCount];
        SceneRecord scene;
        scene.id = UUID();
        scene.name = "Scene " + std::to_string(s + 1);
        // Scenes stand in one line, 1520 apart and 1320 wide, which leaves a gap of 200 between
        // neighbours.
        scene.position = Point { s * 1520.0, 0 };
        scene.size = SceneSize { 1320, 2868 };
        scene.background = SceneBackground::color(colorFromHex(0xF4F1EC));
        scene.lighting = LightSetup::softbox;
        // Scene 47 links to collection 47 % 5 = 2 and row 47 % 40 = 7. The pairs repeat after 40
        // scenes, so scene 40 shares its row with scene 0.
        scene.rowLink = SceneRowLink { collectionID, project.record.collections[s % collectionCount].rows[s % rowsPerCollection].id };
        DeviceRecord device;
        device.id = UUID();
        device.model = "iphone-18-pro-max";
        device.transform = DeviceTransform { glm::vec3(0.0f), glm::vec3(-6.0f, -22.0f, 0.0f) };
        device.appearance = DeviceAppearance { colorFromBytes(102, 61, 73), colorFromBytes(67, 37, 47) };
        device.screenSource = ScreenSource::screenshot;
        device.screenImage = project.images[s % imageCount].id;
        scene.layers.push_back(LayerRecord::makeDevice(device));
        // Text 0 links to the title field and text 1 to the excerpt, at heights 330 and 530. The
        // loop must stop before index 2, which is the image field.
        for (int t = 0; t < 2; ++t) {
            TextRecord text;
            text.id = UUID();
            text.content = TextContent::defaultValue();
            text.content.text = "Headline " + std::to_string(t);
            text.center = glm::vec2(660.0f, 330.0f + t * 200.0f);
            text.link = DataLink { collectionID, fields[t], std::nullopt };
            scene.layers.push_back(LayerRecord::makeText(text));
        }
        std::vector<ForkRecord> forks;
        // Modes 1, 4 and 7 get a fork, three per scene and 150 in the project. Mode 0, the active
        // one, gets none.
        for (int m = 1; m < modeCount; m += 3) {
            // The device was added first, so layer 1 is the first text, and the dereference
            // depends on that order. The copy keeps the text's id and link and differs only in its
            // centre, moved from 330 to 370.
            TextRecord custom = *scene.layers[1].text;
            custom.center.y += 40;
            forks.push_back(ForkRecord { modes[m].id, LayerRecord::makeText(custom) });
        }
        scene.forks = std::move(forks);
        project.record.scenes.push_back(std::move(scene));
    }
    return project;
}

// Built on the first call and then shared by every benchmark in the process. Callers reach it
// before their timed loops, so the build is not counted.
const LargeProject& largeProject()
{
    static const LargeProject project = makeLargeProject();
    return project;
}

// Each benchmark opens a document of its own from the shared project, which stays const.
std::shared_ptr<MockupDocument> openLargeProject()
{
    return fromRecord(largeProject().record, largeProject().images);
}

void MakeRecord(benchmark::State& state)
{
    auto document = openLargeProject();
    for (auto _ : state)
        benchmark::DoNotOptimize(makeRecord(*document));
}
BENCHMARK(MakeRecord)->Unit(benchmark::kMillisecond);

// The record is taken from the same document it is applied to, and nothing edits the document in
// between, so this times a restore to content it already had.
void ApplyRecord(benchmark::State& state)
{
    auto document = openLargeProject();
    const DocumentRecord record = makeRecord(*document);
    for (auto _ : state)
        applyRecord(*document, record);
}
BENCHMARK(ApplyRecord)->Unit(benchmark::kMillisecond);

// The size from the last pass is reported as a counter, which also puts the encoded result to use.
void EncodeDocumentJSON(benchmark::State& state)
{
    auto document = openLargeProject();
    const DocumentRecord record = makeRecord(*document);
    std::size_t bytes = 0;
    for (auto _ : state)
        bytes = record.encodeJSON().size();
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(EncodeDocumentJSON)->Unit(benchmark::kMillisecond);

// The text is encoded once before the loop, so only the decoding is timed.
void DecodeDocumentJSON(benchmark::State& state)
{
    auto document = openLargeProject();
    const std::string json = makeRecord(*document).encodeJSON();
    for (auto _ : state)
        benchmark::DoNotOptimize(DocumentRecord::decodeJSON(json));
}
BENCHMARK(DecodeDocumentJSON)->Unit(benchmark::kMillisecond);

// Stops at the package itself. The difference from BuildPackageAndWriteJSON is what asking for the
// JSON adds.
void BuildPackage(benchmark::State& state)
{
    auto document = openLargeProject();
    for (auto _ : state)
        benchmark::DoNotOptimize(TolvoPackage::fromDocument(*document));
}
BENCHMARK(BuildPackage)->Unit(benchmark::kMillisecond);

// The package with its JSON written, as a save needs it.
void BuildPackageAndWriteJSON(benchmark::State& state)
{
    auto document = openLargeProject();
    for (auto _ : state)
        benchmark::DoNotOptimize(TolvoPackage::fromDocument(*document).documentJSON());
}
BENCHMARK(BuildPackageAndWriteJSON)->Unit(benchmark::kMillisecond);

// Creates the folder if needed on every call, so it also works after an earlier benchmark has
// removed it. Both saving benchmarks share it and delete it at the end, so they must not run at
// the same time.
std::filesystem::path benchFolder()
{
    auto folder = std::filesystem::temp_directory_path() / "tolvo-bench-save";
    std::filesystem::create_directories(folder);
    return folder;
}

// The whole save: the package as it stands plus the atomic write of every file.
void SavePackage(benchmark::State& state)
{
    auto document = openLargeProject();
    // Built before the loop, so the timing covers making the file wrapper and writing it, not
    // building the package. The first pass finds no target, while later ones write over the
    // previous save.
    const TolvoPackage package = TolvoPackage::fromDocument(*document);
    const auto target = benchFolder() / "Large.tolvo";
    for (auto _ : state)
        writePackage(package.makeFileWrapper(), target);
    // Counts the image bytes alone: 200 × 262144 / 1e6 is about 52.4 MB.
    state.counters["MB"] = static_cast<double>(imageCount * imageBytes) / 1e6;
    std::filesystem::remove_all(benchFolder());
}
// A fixed five passes keep the benchmark from choosing its own count, which bounds how much is
// written to disk.
BENCHMARK(SavePackage)->Unit(benchmark::kMillisecond)->Iterations(5);

// The floor for SavePackage: the image bytes alone written and flushed the same way.
void WriteImageBytesOnly(benchmark::State& state)
{
    FileWrapper::Children files;
    for (const ImageAsset& image : largeProject().images)
        files.emplace(image.fileName(), FileWrapper::regularFile(image.data));
    // The tree is made once outside the loop, whereas SavePackage makes its wrapper in every pass.
    const FileWrapper folder = FileWrapper::directory({ { "Assets", FileWrapper::directory(std::move(files)) } });
    const auto target = benchFolder() / "Images.tolvo";
    for (auto _ : state)
        writePackage(folder, target);
    std::filesystem::remove_all(benchFolder());
}
BENCHMARK(WriteImageBytesOnly)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

