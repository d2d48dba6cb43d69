#include "mcp/tools/LayerTools.h"

#include "mcp/MCPImagePath.h"
#include "mcp/MCPProjectDescriptions.h"
#include "mcp/MCPToolArguments.h"
#include "mcp/MCPToolError.h"
#include "mcp/MCPToolResolvers.h"
#include "mcp/MCPToolSchema.h"
#include "model/MockupDocument.h"

namespace tolvo::MCPTools {

namespace {

std::string layerName(const SceneLayer& layer)
{
    return layer.model().customName.get().value_or(layer.model().displayName());
}

} // namespace

const MCPTool& setScreenshotTool()
{
    static const MCPTool tool = MCPTool::returningJSON("set_screenshot",
        "Shows an image file (PNG, JPEG, HEIC\u2026) on a device's screen, e.g. a simulator screenshot of the app. Use a "
        "screenshot taken on the same kind of device so it fills the screen. Set remove to true to go back to the default "
        "wallpaper. While a mode other than the default is active, this customizes the device for that mode only.",
        objectSchema({
            { "document_id", documentIDProperty() },
            { "layer_id", stringProperty("Id of a device layer, from get_document.") },
            { "image_path", stringProperty("Absolute path of the image file; ~ is allowed.") },
            { "remove", JSONValue::object({ { "description", "Remove the screenshot instead of setting one." }, { "type", "boolean" } }) },
        }, { "layer_id" }),
        setScreenshot);
    return tool;
}

const MCPTool& deleteLayerTool()
{
    static const MCPTool tool = MCPTool::returningJSON("delete_layer", "Deletes a layer from its scene. The user can undo it.",
        objectSchema({
            { "document_id", documentIDProperty() },
            { "layer_id", stringProperty("Id of the layer, from get_document.") },
        }, { "layer_id" }),
        deleteLayer);
    return tool;
}

const MCPTool& resetLayerTool()
{
    static const MCPTool tool = MCPTool::returningJSON("reset_layer",
        "Makes a layer customized for a mode show the default layout again in that mode (see customized_in in "
        "get_document). Linked data is unaffected.",
        objectSchema({
            { "document_id", documentIDProperty() },
            { "layer_id", stringProperty("Id of the layer, from get_document.") },
            { "mode", stringProperty("Mode name to reset; the active mode when left out.") },
        }, { "layer_id" }),
        resetLayer);
    return tool;
}

JSONValue setScreenshot(const JSONValue& arguments)
{
    const auto document = resolveDocument(arguments);
    // The kind and the image are checked, and the file read, before a customized copy is made,
    // so a call that fails leaves the project as it was.
    const ResolvedLayer shown = resolveLayer(arguments, *document);
    if (!shown.layer.deviceLayer())
        throw MCPToolError("Layer " + shown.layer.id().toString() + " is text, not a device.");
    std::optional<ImageAsset> image;
    if (boolArgument(arguments, "remove") != true) {
        const auto path = absolutePath(arguments, "image_path");
        if (!path)
            throw MCPToolError("Give image_path, or set remove to true.");
        image = loadImagePath(*path);
        if (!image)
            throw MCPToolError("There's no file at " + *path + ".");
    }

    const ResolvedLayer target = editableLayer(arguments, *document);
    DeviceLayer& device = *target.layer.deviceLayer();
    if (image)
        device.setScreenImage(*image);
    else
        device.clearScreenImage();
    document->selectLayer(target.layer, *target.scene);
    return layerJSON(target.layer, *target.scene, *document);
}

JSONValue deleteLayer(const JSONValue& arguments)
{
    const auto document = resolveDocument(arguments);
    const ResolvedLayer resolved = resolveLayer(arguments, *document);
    MockupScene& scene = *resolved.scene;
    if (const auto index = scene.indexOfLayer(resolved.layer.id())) {
        MockupScene::LayerList layers = scene.layers();
        layers.erase(layers.begin() + std::ptrdiff_t(*index));
        scene.setLayers(layers);
    }
    document->repairSelection();
    return JSONValue::object({ { "deleted", resolved.layer.id().toString() }, { "scene_id", scene.id.toString() } });
}

JSONValue resetLayer(const JSONValue& arguments)
{
    const auto document = resolveDocument(arguments);
    const ResolvedLayer resolved = resolveLayer(arguments, *document);
    UUID modeID = document->modes->activeModeID.get();
    if (const auto name = nonEmptyString(arguments, "mode")) {
        const auto mode = document->modes->modeNamed(*name);
        if (!mode)
            throw MCPToolError("The document has no mode named " + *name + ".");
        modeID = mode->id;
    }
    const UUID layerID = resolved.layer.id();
    MockupScene& scene = *resolved.scene;
    if (!scene.hasFork(layerID, modeID)) {
        const auto mode = document->modes->mode(modeID);
        throw MCPToolError(layerName(resolved.layer) + " isn't customized for " + (mode ? mode->name : "that mode") + ".");
    }
    scene.removeFork(layerID, modeID);
    document->applyLinks();
    const SceneLayer layer = scene.findLayer(layerID).value_or(resolved.layer);
    return layerJSON(layer, scene, *document);
}

} // namespace tolvo::MCPTools
