#include "mcp/tools/LinkTools.h"

#include "mcp/MCPDataResolvers.h"
#include "mcp/MCPDataSchema.h"
#include "mcp/MCPProjectDescriptions.h"
#include "mcp/MCPToolArguments.h"
#include "mcp/MCPToolError.h"
#include "mcp/MCPToolResolvers.h"
#include "mcp/MCPToolSchema.h"
#include "model/MockupDocument.h"

#include <algorithm>

namespace tolvo::MCPTools {

namespace {

bool unlinkRequested(const JSONValue& arguments)
{
    const JSONValue* unlink = arguments.member("unlink");
    return unlink && unlink->ifBool() && *unlink->ifBool();
}

void unlinkVariants(const MockupScene::LayerList& variants)
{
    for (const SceneLayer& variant : variants) {
        if (TextLayer* text = variant.textLayer()) {
            text->link.set(std::nullopt);
            continue;
        }
        DeviceLayer& device = *variant.deviceLayer();
        device.screenLink.set(std::nullopt);
        device.linkedScreenImage.set(std::nullopt);
        device.screenSource.set(device.screenImage.get().has_value() ? ScreenSource::screenshot : ScreenSource::wallpaper);
    }
}

void checkFieldKind(const SceneLayer& layer, const DataField& field)
{
    const bool imageField = field.type == DataFieldType::image;
    if (layer.textLayer() && imageField)
        throw MCPToolError(field.name + " holds images; link a text layer to a text or longText field.");
    if (layer.deviceLayer() && !imageField)
        throw MCPToolError(field.name + " holds text; link a device to an image field.");
}

// The row a scene that shows no row yet takes: the row at the scene's own position, or the last.
UUID rowForScenePosition(const MockupScene& scene, const DataCollection& collection, const MockupDocument& document)
{
    const std::vector<DataRow>& rows = collection.rows.get();
    if (rows.empty())
        throw MCPToolError(collection.name.get() + " has no rows yet; add some with write_rows.");
    const MockupDocument::SceneList& scenes = document.scenes.get();
    const auto position = static_cast<std::size_t>(
        std::find_if(scenes.begin(), scenes.end(), [&](const auto& s) { return s->id == scene.id; }) - scenes.begin());
    return rows[std::min(position, rows.size() - 1)].id;
}

} // namespace

const MCPTool& linkLayerTool()
{
    static const MCPTool tool = MCPTool::returningJSON("link_layer",
        "Links a layer to a field of a collection, so it shows that cell: a text layer to a text or longText field, a "
        "device's screen to an image field. Leave row_id out to follow the scene's row, which is what lets one design "
        "show every row; if the scene shows no row yet, it's linked to the row at its own position. Give row_id to "
        "always show one row. A linked text layer shows the cell's text right away (an empty cell keeps the layer's own "
        "text). Set unlink to true to remove the link.",
        objectSchema({
            { "document_id", documentIDProperty() },
            { "layer_id", stringProperty("Text or device layer, from get_document.") },
            { "collection_id", stringProperty("Collection to link to.") },
            { "field", fieldProperty() },
            { "row_id", stringProperty("A fixed row; leave out to follow the scene's row.") },
            { "unlink", JSONValue::object({ { "description", "Remove the layer's link instead." }, { "type", "boolean" } }) },
        }, { "layer_id" }),
        linkLayer);
    return tool;
}

const MCPTool& linkSceneRowTool()
{
    static const MCPTool tool = MCPTool::returningJSON("link_scene_row",
        "Chooses the row a scene shows: its layers that follow the scene's row switch to that row's values. To switch "
        "language, change the document's active mode with update_collection instead. Set unlink to true to show no row.",
        objectSchema({
            { "document_id", documentIDProperty() },
            { "scene_id", stringProperty("Scene; the selected scene when left out.") },
            { "collection_id", stringProperty("Collection the row is in.") },
            { "row_id", stringProperty("Row to show.") },
            { "unlink", JSONValue::object({ { "type", "boolean" } }) },
        }),
        linkSceneRow);
    return tool;
}

JSONValue linkLayer(const JSONValue& arguments)
{
    const auto document = resolveDocument(arguments);
    const ResolvedLayer resolved = resolveLayer(arguments, *document);
    MockupScene& scene = *resolved.scene;
    const MockupScene::LayerList variants = scene.layerVariants(resolved.layer.id());
    if (unlinkRequested(arguments)) {
        unlinkVariants(variants);
        return layerJSON(resolved.layer, scene, *document);
    }

    const auto collection = resolveCollection(arguments, *document);
    const DataField field = findField(arguments.member("field"), *collection);
    checkFieldKind(resolved.layer, field);
    std::optional<UUID> fixedRow;
    std::optional<UUID> sceneRow;
    if (const JSONValue* row = argument(arguments, "row_id")) {
        fixedRow = findRow(row, *collection);
    } else if (const auto& rowLink = scene.rowLink.get(); !rowLink) {
        sceneRow = rowForScenePosition(scene, *collection, *document);
    } else if (rowLink->collectionID != collection->id) {
        const auto shown = document->collection(rowLink->collectionID);
        const std::string& name = collection->name.get();
        throw MCPToolError("The scene shows a row of " + (shown ? shown->name.get() : std::string("another collection"))
            + ", so following its row wouldn't reach " + name + ". Give row_id, or point the scene at a row of " + name
            + " with link_scene_row first.");
    }

    if (sceneRow)
        scene.rowLink.set(SceneRowLink { collection->id, *sceneRow });
    const DataLink link { collection->id, field.id, fixedRow };
    for (const SceneLayer& variant : variants) {
        if (TextLayer* text = variant.textLayer()) {
            text->link.set(link);
            continue;
        }
        DeviceLayer& device = *variant.deviceLayer();
        device.screenLink.set(link);
        device.screenSource.set(ScreenSource::linked);
    }
    document->applyLinks();
    document->selectLayer(resolved.layer, scene);

    JSONValue description = layerJSON(resolved.layer, scene, *document);
    if (sceneRow && description.isObject())
        description.set("note", "The scene now shows the row \"" + collection->rowTitle(*sceneRow) + "\".");
    return description;
}

JSONValue linkSceneRow(const JSONValue& arguments)
{
    const auto document = resolveDocument(arguments);
    const auto scene = resolveScene(arguments, *document);
    if (unlinkRequested(arguments)) {
        scene->rowLink.set(std::nullopt);
    } else {
        const auto collection = resolveCollection(arguments, *document);
        const JSONValue* row = argument(arguments, "row_id");
        if (!row)
            throw MCPToolError("Give row_id, or set unlink to true.");
        scene->rowLink.set(SceneRowLink { collection->id, findRow(row, *collection) });
    }
    document->selectScene(*scene);
    document->applyLinks();
    const JSONValue sceneDescription = sceneJSON(*scene, *document);
    const JSONValue* dataRow = sceneDescription.member("data_row");
    return JSONValue::object({
        { "scene_id", scene->id.toString() },
        { "data_row", dataRow ? *dataRow : JSONValue() },
        { "layers_following_the_row", scene->countLayersFollowingRow() },
    });
}

} // namespace tolvo::MCPTools
