#include "mcp/tools/RenderTools.h"

#include "export/AtomicFileWriter.h"
#include "export/BatchExporter.h"
#include "export/ModeExport.h"
#include "export/PngWriter.h"
#include "export/SceneExporter.h"
#include "mcp/MCPDataResolvers.h"
#include "mcp/MCPToolArguments.h"
#include "mcp/MCPToolError.h"
#include "mcp/MCPToolResolvers.h"
#include "mcp/MCPToolSchema.h"
#include "model/MockupDocument.h"
#include "model/StringFunctions.h"
#include "persistence/DocumentRestore.h"
#include "persistence/DocumentSnapshot.h"
#include "platform/gpu/Device.h"
#include "render/OffscreenRenderers.h"
#include "render/RenderScene.h"


#include <algorithm>
#include <cmath>
#include <filesystem>

namespace tolvo::MCPTools {

namespace {

JSONValue property(const std::string& type, const std::string& description)
{
    return JSONValue::object({ { "description", description }, { "type", type } });
}

// The detached copy of the project switched to `modeID` with its links applied: a preview of
// another mode leaves the open document, its modes and its history as they are.
std::shared_ptr<MockupDocument> copyShowingMode(MockupDocument& document, const UUID& modeID)
{
    const DocumentRecord record = makeRecord(document);
    std::shared_ptr<MockupDocument> copy = fromRecord(record, assetsForRecord(document, record));
    copy->modes->selectMode(modeID);
    copy->applyActiveMode();
    copy->applyLinks();
    return copy;
}

ExportScale scaleArgument(const JSONValue& arguments)
{
    const JSONValue* value = argument(arguments, "scale");
    if (!value)
        return ExportScale::x1;
    const double* number = value->ifNumber();
    // Beyond ±2^63 the whole part is no 64-bit integer; such a number is no scale either.
    const double whole = number ? std::trunc(*number) : 0;
    const auto scale = number && std::fabs(whole) < 9.2e18 ? exportScaleFromRawValue((long long)whole) : std::nullopt;
    if (!scale)
        throw MCPToolError("scale must be 1, 2 or 3.");
    return *scale;
}

BatchExporter::SceneList scenesArgument(const JSONValue& arguments, const MockupDocument& document)
{
    BatchExporter::SceneList scenes;
    if (const JSONValue* ids = argument(arguments, "scene_ids"); ids && ids->isArray()) {
        if (ids->ifArray()->empty())
            throw MCPToolError("scene_ids is empty.");
        for (const JSONValue& id : *ids->ifArray())
            scenes.push_back(resolveScene(JSONValue::object({ { "scene_id", id } }), document));
        return scenes;
    }
    for (const auto& scene : document.scenes.get()) {
        if (scene->isVisible.get())
            scenes.push_back(scene);
    }
    if (scenes.empty())
        throw MCPToolError("Every scene is hidden. Pass scene_ids to export hidden scenes.");
    return scenes;
}

// The collection "every_mode_of" names must exist. Only its existence matters: the older form
// exports every document mode whatever it names.
void checkEveryModeOf(const JSONValue& value, const MockupDocument& document)
{
    if (!value.ifString())
        throw MCPToolError("Give collection_id; get_document lists the collections.");
    resolveCollection(JSONValue::object({ { "collection_id", value } }), document);
}

std::string listedFileName(const std::filesystem::path& file, const std::filesystem::path& folder)
{
    if (file.parent_path() == folder)
        return file.filename().string();
    return file.parent_path().filename().string() + "/" + file.filename().string();
}

} // namespace

std::pair<int, int> fittedRenderSize(std::int64_t width, std::int64_t height, double maxSide)
{
    const double factor = std::min(maxSide / double(std::max(width, height)), 1.0);
    const auto side = [&](std::int64_t length) { return std::max(1, int(std::round(double(length) * factor))); };
    return { side(width), side(height) };
}

const MCPTool& renderSceneTool()
{
    static const MCPTool tool {
        "render_scene",
        "Renders a scene to a PNG image, scaled down to fit max_side, to check how it looks. Give mode to preview another "
        "language without switching the document: its data and its customized layers.",
        objectSchema({
            { "document_id", documentIDProperty() },
            { "scene_id", property("string", "Scene to render; the selected scene when left out.") },
            { "mode", property("string", "Mode name to show, e.g. \"DE\"; the active mode when left out.") },
            { "max_side", JSONValue::object({
                  { "description", "Longest side of the image in pixels. Default 1024." },
                  { "maximum", 2048 },
                  { "minimum", 128 },
                  { "type", "integer" },
              }) },
        }),
        [](JSONValue arguments) { return renderScene(std::move(arguments)); },
    };
    return tool;
}

const MCPTool& exportScenesTool()
{
    static const MCPTool tool {
        "export_scenes",
        "Exports scenes as full-size PNG files into a folder, the same as Export in the app: files are named after the "
        "scenes (\"Scene name.png\", \"Scene name 2.png\" when names repeat), and files with the same names are replaced. "
        "1\u00d7 is the exact size App Store Connect expects. Give every_mode: true to export each document mode "
        "(language) into its own subfolder (\"DE/Scene name.png\"), with that mode's data and customized layers. The "
        "open document isn't changed.",
        objectSchema({
            { "document_id", documentIDProperty() },
            { "folder", property("string", "Absolute path of the folder; created if missing. ~ is allowed.") },
            { "scene_ids", JSONValue::object({
                  { "description", "Scenes to export, in order; every visible scene when left out, like Export All." },
                  { "items", JSONValue::object({ { "type", "string" } }) },
                  { "type", "array" },
              }) },
            { "every_mode", property("boolean", "Export once per document mode, a subfolder each.") },
            { "every_mode_of", property("string", "Older form of every_mode (any collection id or name); exports every document mode.") },
            { "scale", JSONValue::object({
                  { "description", "Size multiplier. Default 1." },
                  { "enum", JSONValue::array({ 1, 2, 3 }) },
                  { "type", "integer" },
              }) },
        }, { "folder" }),
        [](JSONValue arguments) { return exportScenes(std::move(arguments)); },
    };
    return tool;
}

Task<MCPToolResult> renderScene(JSONValue arguments)
{
    const auto document = resolveDocument(arguments);
    std::shared_ptr<MockupScene> scene = resolveScene(arguments, *document);
    std::shared_ptr<MockupDocument> copy;
    if (const auto name = nonEmptyString(arguments, "mode")) {
        const auto mode = document->modes->modeNamed(*name);
        if (!mode) {
            std::vector<std::string> names;
            for (const DataMode& each : document->modes->modes.get())
                names.push_back(each.name);
            throw MCPToolError("The document has no mode named " + *name + ". Its modes: " + joined(names, ", ") + ".");
        }
        copy = copyShowingMode(*document, mode->id);
        if (auto shown = copy->scene(scene->id))
            scene = std::move(shown);
    }
    const float maxSide = numberArgument(arguments, "max_side", 128, 2048).value_or(1024);
    const SceneSize size = scene->size.get();
    const auto [width, height] = fittedRenderSize(size.width, size.height, maxSide);

    std::shared_ptr<gpu::Device> device = gpu::Device::systemDefault();
    if (!device)
        throw MCPToolError("No Metal device.");
    // The picture's first rows are encoded on the pool while the rest is read back.
    auto writer = std::make_shared<PngWriter>(width, height);
    OffscreenRowsFinal rowsFinal = [writer](const OffscreenImage& drawn, int first, int end) {
        writer->rowsFinal(drawn.pixel(0, first), first, end);
    };
    // The scene as it is now: an edit made while the render runs does not reach it.
    auto rendering = OffscreenRenderers::render(std::move(device), std::make_shared<const RenderScene>(RenderScene::from(*scene)),
                                                width, height, std::move(rowsFinal));
    const OffscreenImage image = co_await std::move(rendering);
    std::vector<std::uint8_t> png = SceneExporter::encodePNG(image.bytes, image.width, image.height, *writer);

    const std::string text = "Scene \"" + scene->name.get() + "\" (" + std::to_string(size.width) + "\u00d7"
        + std::to_string(size.height) + "), rendered at " + std::to_string(width) + "\u00d7" + std::to_string(height) + ".";
    co_return MCPToolResult { { MCPToolResult::Text { text }, MCPToolResult::PNG { std::move(png) } }, false };
}

Task<MCPToolResult> exportScenes(JSONValue arguments)
{
    const auto document = resolveDocument(arguments);
    const auto path = absolutePath(arguments, "folder");
    if (!path)
        throw MCPToolError("Give a folder.");
    const ExportScale scale = scaleArgument(arguments);
    BatchExporter::SceneList scenes = scenesArgument(arguments, *document);
    const bool everyModeFlag = boolArgument(arguments, "every_mode") == true;
    // The older form counts as given whenever the member is there, null included.
    const JSONValue::Object* members = arguments.ifObject();
    const auto everyModeOf = members ? members->find("every_mode_of") : JSONValue::Object::const_iterator();
    const bool everyMode = everyModeFlag || (members && everyModeOf != members->end());
    if (members && everyModeOf != members->end())
        checkEveryModeOf(everyModeOf->second, *document);

    // Every argument is checked before the folder is made, so a refused call leaves no folder.
    const std::filesystem::path folder(*path);
    std::error_code error;
    const auto status = std::filesystem::status(folder, error);
    if (std::filesystem::exists(status) && !std::filesystem::is_directory(status))
        throw MCPToolError(*path + " is a file, not a folder.");
    AtomicFileWriter::createFolder(folder);

    std::vector<std::filesystem::path> files;
    if (everyMode) {
        std::vector<UUID> ids;
        for (const auto& scene : scenes)
            ids.push_back(scene->id);
        Task<std::vector<std::filesystem::path>> writing
            = ModeExport::run(std::move(ids), document, ModeExport::allJobs(*document), folder, scale);
        files = co_await std::move(writing);
    } else {
        Task<std::vector<std::filesystem::path>> writing = BatchExporter::write(std::move(scenes), folder, scale);
        files = co_await std::move(writing);
    }

    JSONValue::Array names;
    for (const auto& file : files)
        names.emplace_back(listedFileName(file, folder));
    co_return MCPToolResult::json(JSONValue::object({ { "files", std::move(names) }, { "folder", *path } }));
}

} // namespace tolvo::MCPTools
