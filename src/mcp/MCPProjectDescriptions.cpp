#include "mcp/MCPProjectDescriptions.h"

#include "mcp/MCPToolColor.h"
#include "model/MockupDocument.h"

namespace tolvo::MCPTools {

namespace {

JSONValue linkJSON(const DataLink& link, const MockupScene& scene, const MockupDocument& document)
{
    const auto collection = document.collection(link.collectionID);
    const auto field = collection ? collection->field(link.fieldID) : std::nullopt;
    // A row that is gone has no title: the fallback title would name another row.
    JSONValue row;
    if (!link.rowID)
        row = "follows the scene's row";
    else if (collection && collection->hasRow(*link.rowID))
        row = collection->rowTitle(*link.rowID);
    else
        row = link.rowID->toString();
    JSONValue json = JSONValue::object({
        { "collection_id", link.collectionID.toString() },
        { "collection", collection ? JSONValue(collection->name.get()) : JSONValue(nullptr) },
        { "field", field ? JSONValue(field->name) : JSONValue(nullptr) },
        { "row", std::move(row) },
    });
    if (const auto problem = document.linkStatus(link, scene).message())
        json.set("problem", *problem);
    return json;
}

JSONValue rowLinkJSON(const SceneRowLink& rowLink, const MockupDocument& document)
{
    const auto collection = document.collection(rowLink.collectionID);
    JSONValue json = JSONValue::object({
        { "collection_id", rowLink.collectionID.toString() },
        { "collection", collection ? JSONValue(collection->name.get()) : JSONValue(nullptr) },
        { "row_id", rowLink.rowID.toString() },
        { "row", collection && collection->hasRow(rowLink.rowID) ? JSONValue(collection->rowTitle(rowLink.rowID)) : JSONValue(nullptr) },
    });
    if (const auto problem = document.rowLinkMessage(rowLink))
        json.set("problem", *problem);
    return json;
}

std::string screenDescription(const DeviceLayer& device)
{
    switch (device.screenSource.get()) {
    case ScreenSource::wallpaper: return "wallpaper";
    case ScreenSource::linked: return "linked to data";
    case ScreenSource::screenshot: break;
    }
    const auto& image = device.screenImage.get();
    return "screenshot: " + (image ? image->name : std::string());
}

void addDeviceMembers(JSONValue& json, const DeviceLayer& device)
{
    json.set("kind", "device");
    json.set("model", device.spec.get().displayName);
    json.set("screen", screenDescription(device));
}

void addTextMembers(JSONValue& json, const TextLayer& text)
{
    const TextContent& c = text.content.get();
    const glm::vec2 center = text.center.get();
    json.set("kind", "text");
    json.set("text", c.text);
    json.set("font_size", c.fontSize);
    json.set("font_family", c.fontFamily.value_or("System"));
    json.set("weight", toString(c.weight));
    json.set("color", hexColor(c.color));
    json.set("highlight_color", hexColor(c.highlightColor));
    json.set("highlight_bold", c.highlightBold);
    json.set("alignment", toString(c.alignment));
    json.set("vertical_alignment", toString(c.verticalAlignment));
    json.set("width", c.width);
    json.set("height", c.height);
    json.set("center_x", center.x);
    json.set("center_y", center.y);
    json.set("line_height", c.lineHeight);
    json.set("letter_spacing", c.letterSpacing);
    json.set("balance_lines", c.balanceLines);
    json.set("max_lines", c.maxLines.value_or(0));
    json.set("overflows", c.isOverflowing());
}

} // namespace

JSONValue backgroundJSON(const SceneBackground& background)
{
    if (const BackgroundGradient* gradient = background.gradientValue()) {
        JSONValue::Array colors;
        colors.reserve(gradient->stops.size());
        for (const GradientStop& stop : gradient->stops)
            colors.emplace_back(hexColor(stop.color));
        return JSONValue::object({ { "type", "gradient" }, { "colors", std::move(colors) }, { "angle", gradient->angle } });
    }
    return JSONValue::object({ { "type", "color" }, { "color", hexColor(*background.colorValue()) } });
}

JSONValue layerJSON(const SceneLayer& layer, const MockupScene& scene, const MockupDocument& document)
{
    const LayerModel& model = layer.model();
    JSONValue json = JSONValue::object({
        { "id", model.id.toString() },
        { "name", model.customName.get().value_or(model.displayName()) },
        { "visible", model.isVisible.get() },
        { "locked", model.isLocked.get() },
    });

    const auto forkModes = scene.forkModeIDs(model.id);
    if (!forkModes.empty()) {
        JSONValue::Array names;
        for (const DataMode& mode : document.modes->modes.get()) {
            if (forkModes.contains(mode.id))
                names.emplace_back(mode.name);
        }
        if (!names.empty())
            json.set("customized_in", std::move(names));
    }
    if (const auto link = layer.link())
        json.set("data_link", linkJSON(*link, scene, document));

    if (const DeviceLayer* device = layer.deviceLayer())
        addDeviceMembers(json, *device);
    else if (const TextLayer* text = layer.textLayer())
        addTextMembers(json, *text);
    return json;
}

JSONValue sceneJSON(const MockupScene& scene, const MockupDocument& document)
{
    JSONValue::Array layers;
    for (const SceneLayer& layer : scene.layers())
        layers.push_back(layerJSON(layer, scene, document));
    const auto selected = document.selectedSceneID.get();
    const SceneSize size = scene.size.get();
    JSONValue json = JSONValue::object({
        { "id", scene.id.toString() },
        { "name", scene.name.get() },
        { "width", size.width },
        { "height", size.height },
        { "background", backgroundJSON(scene.background.get()) },
        { "selected", selected == scene.id },
        { "visible", scene.isVisible.get() },
        { "locked", scene.isLocked.get() },
        { "layers", std::move(layers) },
    });
    if (const auto& rowLink = scene.rowLink.get())
        json.set("data_row", rowLinkJSON(*rowLink, document));
    return json;
}

JSONValue projectSummaryJSON(const MCPDocumentRegistry::Entry& entry, std::optional<UUID> frontmostID)
{
    return JSONValue::object({
        { "id", entry.id.toString() },
        { "name", entry.displayName() },
        { "path", entry.filePath ? JSONValue(*entry.filePath) : JSONValue(nullptr) },
        { "scene_count", entry.document->scenes.get().size() },
        { "frontmost", frontmostID == entry.id },
    });
}

JSONValue collectionSummaryJSON(const DataCollection& collection)
{
    JSONValue::Array fields;
    for (const DataField& field : collection.fields.get())
        fields.emplace_back(field.name + " (" + std::string(toString(field.type)) + ")");
    return JSONValue::object({
        { "id", collection.id.toString() },
        { "name", collection.name.get() },
        { "fields", std::move(fields) },
        { "row_count", collection.rows.get().size() },
    });
}

} // namespace tolvo::MCPTools
