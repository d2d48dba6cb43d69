/*
 * Works out, as plain data without widgets, what the inspector shows for the current selection.
 * inspectorContent writes the summary first, then takes the stack from layerStack when a layer is
 * selected and from sceneStack otherwise. The results compare by value, and InspectorView rebuilds
 * its widgets when the ids or groups differ, so the order of sections and of gate ids matters.
 */
#include "inspector/InspectorContent.h"

#include "model/MockupDocument.h"
#include "platform/localized/Localized.h"

#include <algorithm>

namespace tolvo {

namespace {

using Kind = InspectorSectionKind;

std::string summaryLayerName(const SceneLayer& layer)
{
    const LayerModel& model = layer.model();
    if (auto custom = model.customName.get())
        return *custom;
    return model.displayName();
}

// The selected layer ids in a stable order: as the scene stacks them, then any it does not hold.
std::vector<UUID> orderedLayerIDs(const std::unordered_set<UUID>& ids, const MockupScene& scene)
{
    std::vector<UUID> ordered;
    for (const SceneLayer& layer : scene.layers())
        if (ids.contains(layer.id()))
            ordered.push_back(layer.id());
    std::vector<UUID> rest;
    for (const UUID& id : ids)
        if (std::find(ordered.begin(), ordered.end(), id) == ordered.end())
            rest.push_back(id);
    // The set has no order of its own, and a changed order alone would make the groups unequal and
    // rebuild the view. With A, B, C in the scene and X not in it, selecting C, X and A gives A,
    // C, X.
    std::sort(rest.begin(), rest.end());
    ordered.insert(ordered.end(), rest.begin(), rest.end());
    return ordered;
}

// The arrange group is gated over all selected layers, the other gated groups over the shown layer
// alone.
std::vector<InspectorGroup> layerStack(const SceneLayer& layer, std::vector<UUID> selectedIDs)
{
    const std::vector<UUID> primary { layer.id() };
    std::vector<InspectorGroup> groups {
        { std::nullopt, { Kind::modeLayerBanner } },
        { std::move(selectedIDs), { Kind::arrange } },
    };
    if (layer.device()) {
        groups.push_back({ primary, { Kind::deviceModel, Kind::deviceTransform, Kind::display, Kind::deviceFrame } });
        return groups;
    }
    // Whatever is not a device is read as a text layer from here on. Linked text gets its input
    // section in a group without a gate, unlinked text inside the gated one; the sections keep the
    // same order either way.
    const bool linked = layer.textLayer()->link.get().has_value();
    if (linked)
        groups.push_back({ std::nullopt, { Kind::textInput } });
    InspectorGroup gated { primary, {} };
    if (!linked)
        gated.sections.push_back(Kind::textInput);
    for (Kind kind : { Kind::textFont, Kind::textParagraph, Kind::textColor, Kind::textFrame })
        gated.sections.push_back(kind);
    groups.push_back(std::move(gated));
    return groups;
}

std::vector<InspectorGroup> sceneStack(bool baseModeActive)
{
    InspectorGroup group { std::nullopt, { Kind::scene, Kind::sceneData } };
    if (baseModeActive) {
        group.sections.insert(group.sections.end(), { Kind::sceneSize, Kind::background, Kind::lighting });
    } else {
        group.sections.push_back(Kind::modeSceneNote);
    }
    group.sections.push_back(Kind::exportScene);
    return { group };
}

} // namespace

std::vector<InspectorSectionKind> InspectorContent::sections() const
{
    std::vector<InspectorSectionKind> all;
    for (const InspectorGroup& group : groups)
        all.insert(all.end(), group.sections.begin(), group.sections.end());
    return all;
}

InspectorContent inspectorContent(const MockupDocument& document)
{
    InspectorContent content;
    const std::shared_ptr<MockupScene> scene = document.scene(document.selectedSceneID.get());
    const std::optional<SceneLayer> layer = document.selectedLayer();
    const auto& layerIDs = document.selectedLayerIDs.get();

    // A single selected layer gives no summary, and neither do several ids when selectedLayer
    // finds none.
    if (layerIDs.size() > 1 && layer) {
        content.summary = localized("%lld layers selected · showing %@", ShownCount(layerIDs.size()), summaryLayerName(*layer));
    } else if (layerIDs.empty()) {
        const auto& sceneIDs = document.selectedSceneIDs.get();
        if (sceneIDs.size() > 1 && scene)
            content.summary = localized("%lld scenes selected · showing %@", ShownCount(sceneIDs.size()), scene->name.get());
    }

    // The groups stay empty without a scene, since InspectorView dereferences sceneID for each
    // section it places; a summary may still be set.
    if (!scene)
        return content;
    content.sceneID = scene->id;
    if (layer) {
        content.layerID = layer->id();
        content.groups = layerStack(*layer, orderedLayerIDs(layerIDs, *scene));
    } else {
        // The mode is asked for in this branch alone: the layer stack holds its banner and gates
        // in every mode.
        content.groups = sceneStack(document.modes->isBaseModeActive());
    }
    return content;
}

} // namespace tolvo
