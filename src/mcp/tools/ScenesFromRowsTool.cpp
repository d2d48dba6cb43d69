#include "mcp/tools/ScenesFromRowsTool.h"

#include "mcp/MCPDataResolvers.h"
#include "mcp/MCPToolError.h"
#include "mcp/MCPToolResolvers.h"
#include "mcp/MCPToolSchema.h"
#include "model/HighlightMarkup.h"
#include "model/MockupDocument.h"

#include <unordered_set>

namespace tolvo::MCPTools {

namespace {

std::shared_ptr<DataCollection> templateCollection(const JSONValue& arguments, const MockupDocument& document, const MockupScene& scene)
{
    const JSONValue* given = arguments.member("collection_id");
    if (given && given->isString())
        return resolveCollection(arguments, document);
    const auto& rowLink = scene.rowLink.get();
    if (auto collection = rowLink ? document.collection(rowLink->collectionID) : nullptr)
        return collection;
    throw MCPToolError("Give collection_id; the template scene doesn't show a row yet.");
}

// The template's layers whose link follows the scene's row into the collection.
MockupScene::LayerList followingLayers(const MockupScene& scene, const DataCollection& collection)
{
    MockupScene::LayerList following;
    for (const SceneLayer& layer : scene.layers()) {
        const auto link = layer.link();
        if (link && link->followsSceneRow() && link->collectionID == collection.id)
            following.push_back(layer);
    }
    return following;
}

std::vector<UUID> rowsToMake(const JSONValue& arguments, const DataCollection& collection)
{
    std::vector<UUID> rows;
    const JSONValue* given = arguments.member("row_ids");
    if (const JSONValue::Array* list = given ? given->ifArray() : nullptr) {
        for (const JSONValue& entry : *list)
            rows.push_back(findRow(&entry, collection));
    } else {
        for (const DataRow& row : collection.rows.get())
            rows.push_back(row.id);
    }
    if (rows.empty())
        throw MCPToolError(collection.name.get() + " has no rows.");
    return rows;
}

} // namespace

std::optional<UUID> shownRowID(const MockupScene& scene, const DataCollection& collection)
{
    const auto& rowLink = scene.rowLink.get();
    if (rowLink && rowLink->collectionID == collection.id)
        return rowLink->rowID;
    return std::nullopt;
}

bool isShownRowMissing(const SceneRowLink& link, const DataCollection& collection)
{
    return !collection.hasRow(link.rowID);
}

const MCPTool& scenesFromRowsTool()
{
    static const MCPTool tool = MCPTool::returningJSON("scenes_from_rows",
        "Makes one scene per row from a designed template scene: each new scene is a copy of the template that shows "
        "another row, named after it. The template needs layers linked to the collection that follow the scene's row "
        "(link_layer without row_id). Rows that already have a scene are skipped, so it's safe to run again after adding "
        "rows. Reports linked text that doesn't fit its box in any row.",
        objectSchema({
            { "document_id", documentIDProperty() },
            { "scene_id", stringProperty("Template scene; the selected scene when left out.") },
            { "collection_id", stringProperty("Collection whose rows to show; the template's row collection when left out.") },
            { "row_ids", JSONValue::object({
                { "type", "array" },
                { "items", JSONValue::object({ { "type", "string" } }) },
                { "description", "Rows to make scenes for, in order; every row when left out." },
            }) },
        }),
        scenesFromRows);
    return tool;
}

JSONValue scenesFromRows(const JSONValue& arguments)
{
    const auto document = resolveDocument(arguments);
    const auto templateScene = resolveScene(arguments, *document);
    const auto collection = templateCollection(arguments, *document, *templateScene);
    const MockupScene::LayerList following = followingLayers(*templateScene, *collection);
    if (following.empty()) {
        throw MCPToolError("No layer in " + templateScene->name.get() + " follows the scene's row of " + collection->name.get()
            + ", so every copy would look the same. Link layers first with link_layer, leaving row_id out.");
    }
    const std::vector<UUID> rows = rowsToMake(arguments, *collection);

    std::unordered_set<UUID> rowsWithAScene;
    for (const auto& scene : document->scenes.get()) {
        if (const auto row = shownRowID(*scene, *collection))
            rowsWithAScene.insert(*row);
    }
    const auto& templateLink = templateScene->rowLink.get();
    if (!shownRowID(*templateScene, *collection) || isShownRowMissing(*templateLink, *collection)) {
        const auto free = std::find_if(rows.begin(), rows.end(), [&](const UUID& row) { return !rowsWithAScene.contains(row); });
        const UUID taken = free != rows.end() ? *free : rows.front();
        templateScene->rowLink.set(SceneRowLink { collection->id, taken });
        rowsWithAScene.insert(taken);
    }

    JSONValue::Array created;
    for (const UUID& row : rows) {
        if (!rowsWithAScene.insert(row).second)
            continue;
        const auto copy = document->duplicateScenes({ templateScene }).front();
        copy->rowLink.set(SceneRowLink { collection->id, row });
        copy->name.set(parseHighlightMarkup(collection->rowTitle(row)).plainText);
        created.push_back(JSONValue::object({ { "id", copy->id.toString() }, { "name", copy->name.get() }, { "row_id", row.toString() } }));
    }
    document->applyLinks();

    JSONValue::Array overflowing;
    for (const SceneLayer& layer : following) {
        const TextLayer* text = layer.textLayer();
        if (!text)
            continue;
        const std::vector<std::string> cells = document->overflowingCells(*text);
        if (!cells.empty()) {
            overflowing.push_back(JSONValue::object({
                { "layer", text->displayName() },
                { "rows", JSONValue::Array(cells.begin(), cells.end()) },
            }));
        }
    }
    const auto skipped = static_cast<std::int64_t>(rows.size()) - static_cast<std::int64_t>(created.size());
    return JSONValue::object({
        { "template_id", templateScene->id.toString() },
        { "created", std::move(created) },
        { "skipped_rows_with_a_scene", skipped },
        { "text_that_does_not_fit", std::move(overflowing) },
    });
}

} // namespace tolvo::MCPTools
