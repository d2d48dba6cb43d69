#include "mcp/tools/SceneTools.h"

#include "mcp/MCPProjectDescriptions.h"
#include "mcp/MCPToolArguments.h"
#include "mcp/MCPToolColor.h"
#include "mcp/MCPToolError.h"
#include "mcp/MCPToolResolvers.h"
#include "mcp/MCPToolSchema.h"
#include "model/MockupDocument.h"

#include <algorithm>
#include <cmath>

namespace tolvo::MCPTools {

namespace {

constexpr float minimumSide = 64;
constexpr float maximumSide = 8192;

JSONValue sideProperty()
{
    return JSONValue::object({ { "maximum", 8192 }, { "minimum", 64 }, { "type", "integer" } });
}

JSONValue gradientProperty()
{
    JSONValue colors = JSONValue::object({
        { "description", "Evenly spaced colors, from start to end." },
        { "items", colorProperty("Stop color") },
        { "maxItems", 3 },
        { "minItems", 2 },
        { "type", "array" },
    });
    JSONValue schema = objectSchema({
        { "colors", std::move(colors) },
        { "angle", numberProperty("Direction in degrees: 0 points up, 90 right, 180 down (the default)", 0, 360) },
    }, { "colors" });
    (*schema.ifObject())["description"] = "Gradient background; replaces any flat color.";
    return schema;
}

std::optional<std::int64_t> sideArgument(const JSONValue& arguments, std::string_view key)
{
    const auto value = numberArgument(arguments, key, minimumSide, maximumSide);
    if (!value)
        return std::nullopt;
    return std::int64_t(std::round(*value));
}

// The background "background_color" or "background_gradient" asks for, checked whole.
std::optional<SceneBackground> backgroundArgument(const JSONValue& arguments)
{
    const auto color = colorArgument(arguments, "background_color");
    const JSONValue* gradient = argument(arguments, "background_gradient");
    if (!gradient)
        return color ? std::optional(SceneBackground::color(*color)) : std::nullopt;
    if (color)
        throw MCPToolError("Give background_color or background_gradient, not both.");
    const JSONValue* colors = gradient->member("colors");
    const JSONValue::Array* list = colors ? colors->ifArray() : nullptr;
    if (!list || list->size() < 2 || list->size() > 3)
        throw MCPToolError("background_gradient.colors must list 2 to 3 colors.");
    std::vector<Color> stops;
    for (const JSONValue& element : *list) {
        const std::string* text = element.ifString();
        if (!text)
            throw MCPToolError("Gradient colors must be strings like #FF5A36.");
        stops.push_back(parseColor(*text, "background_gradient.colors"));
    }
    const float angle = numberArgument(*gradient, "angle", 0, 360).value_or(180);
    return SceneBackground::gradient(BackgroundGradient::evenlySpaced(stops, angle));
}

} // namespace

const MCPTool& addSceneTool()
{
    static const MCPTool tool = MCPTool::returningJSON("add_scene",
        "Adds a scene with one device, the same size as the scene it's added after, and selects it. To start from an "
        "existing design instead, use duplicate_scene.",
        objectSchema({
            { "document_id", documentIDProperty() },
            { "after_scene_id", stringProperty("Scene the new one goes after; the selected scene when left out.") },
            { "name", stringProperty("Scene name; \"Scene N\" when left out.") },
        }),
        addScene);
    return tool;
}

const MCPTool& duplicateSceneTool()
{
    static const MCPTool tool = MCPTool::returningJSON("duplicate_scene",
        "Copies a scene with all its layers, placed right after it, and selects the copy. The usual way to make the next "
        "screenshot in a set: duplicate, then change its text and screenshot.",
        objectSchema({
            { "document_id", documentIDProperty() },
            { "scene_id", stringProperty("Scene to copy; the selected scene when left out.") },
            { "name", stringProperty("Name for the copy; \"<name> Copy\" when left out.") },
        }),
        duplicateScene);
    return tool;
}

const MCPTool& updateSceneTool()
{
    static const MCPTool tool = MCPTool::returningJSON("update_scene",
        "Renames a scene, changes its size, sets its background to a flat color or a gradient, or hides or locks it. "
        "Only the fields given change. Resizing scales text to match; App Store iPhone 6.9\u2033 screenshots are "
        "1320\u00d72868.",
        objectSchema({
            { "document_id", documentIDProperty() },
            { "scene_id", stringProperty("Scene to change; the selected scene when left out.") },
            { "name", JSONValue::object({ { "type", "string" } }) },
            { "visible", JSONValue::object({ { "description", "false hides the scene on the canvas and leaves it out of Export All." }, { "type", "boolean" } }) },
            { "locked", JSONValue::object({ { "description", "true stops the scene being selected or moved on the canvas." }, { "type", "boolean" } }) },
            { "width", sideProperty() },
            { "height", sideProperty() },
            { "background_color", colorProperty("Flat background color; replaces any gradient") },
            { "background_gradient", gradientProperty() },
        }),
        updateScene);
    return tool;
}

const MCPTool& deleteSceneTool()
{
    static const MCPTool tool = MCPTool::returningJSON("delete_scene",
        "Deletes a scene and its layers. A project always keeps at least one scene. The user can undo it.",
        objectSchema({
            { "document_id", documentIDProperty() },
            { "scene_id", stringProperty("Scene to delete.") },
        }, { "scene_id" }),
        deleteScene);
    return tool;
}

JSONValue addScene(const JSONValue& arguments)
{
    const auto document = resolveDocument(arguments);
    const auto after = resolveScene(arguments, *document, "after_scene_id");
    const auto name = nonEmptyString(arguments, "name");

    document->selectScene(*after);
    const auto scene = document->addScene();
    if (name)
        scene->name.set(*name);
    return sceneJSON(*scene, *document);
}

JSONValue duplicateScene(const JSONValue& arguments)
{
    const auto document = resolveDocument(arguments);
    const auto source = resolveScene(arguments, *document);
    const auto name = nonEmptyString(arguments, "name");

    const auto copies = document->duplicateScenes({ source });
    const auto& copy = copies.front();
    if (name)
        copy->name.set(*name);
    return sceneJSON(*copy, *document);
}

JSONValue updateScene(const JSONValue& arguments)
{
    const auto document = resolveDocument(arguments);
    const auto scene = resolveScene(arguments, *document);
    const auto name = nonEmptyString(arguments, "name");
    const auto width = sideArgument(arguments, "width");
    const auto height = sideArgument(arguments, "height");
    const auto background = backgroundArgument(arguments);

    if (name)
        scene->name.set(*name);
    if (const auto visible = boolArgument(arguments, "visible"))
        scene->isVisible.set(*visible);
    if (const auto locked = boolArgument(arguments, "locked"))
        scene->isLocked.set(*locked);
    if (width || height) {
        const SceneSize current = scene->size.get();
        const auto limited = [](std::int64_t side) { return std::clamp<std::int64_t>(side, 64, 8192); };
        const SceneSize size { limited(width.value_or(current.width)), limited(height.value_or(current.height)) };
        if (!(size == current))
            scene->resize(size);
    }
    if (background)
        scene->background.set(*background);
    document->selectScene(*scene);
    return sceneJSON(*scene, *document);
}

JSONValue deleteScene(const JSONValue& arguments)
{
    const auto document = resolveDocument(arguments);
    // The schema requires the scene: a call without it must never fall back to whatever the user
    // has selected and delete that.
    if (!stringArgument(arguments, "scene_id"))
        throw MCPToolError("scene_id must be a scene id from get_document.");
    const auto scene = resolveScene(arguments, *document);
    if (document->scenes.get().size() <= 1)
        throw MCPToolError("A project needs at least one scene, so the last one can't be deleted.");
    document->deleteScenes({ scene });
    return JSONValue::object({
        { "deleted", scene->id.toString() },
        { "scene_count", std::int64_t(document->scenes.get().size()) },
    });
}

} // namespace tolvo::MCPTools
