#pragma once

#include "platform/uuid/UUID.h"

#include <optional>
#include <string>
#include <vector>

namespace tolvo {

class MockupDocument;

// The sections the inspector can stack, scene sections first, then the layer sections.
enum class InspectorSectionKind {
    scene,
    sceneData,
    sceneSize,
    background,
    lighting,
    modeSceneNote,
    exportScene,
    modeLayerBanner,
    arrange,
    deviceModel,
    deviceTransform,
    display,
    deviceFrame,
    textInput,
    textFont,
    textParagraph,
    textColor,
    textFrame,
};

// A run of sections, wrapped in a mode edit gate over `gateLayerIDs` when it has them.
struct InspectorGroup {
    std::optional<std::vector<UUID>> gateLayerIDs;
    std::vector<InspectorSectionKind> sections;

    friend bool operator==(const InspectorGroup&, const InspectorGroup&) = default;
};

// What the inspector shows for the document's selection: the one-line summary and the section
// stack, for the scene `sceneID` and, in the layer stack, its layer `layerID`.
struct InspectorContent {
    std::optional<std::string> summary;
    std::optional<UUID> sceneID;
    std::optional<UUID> layerID;
    std::vector<InspectorGroup> groups;

    bool isEmpty() const { return !summary && groups.empty(); }
    bool isLayerStack() const { return layerID.has_value(); }
    std::vector<InspectorSectionKind> sections() const;

    friend bool operator==(const InspectorContent&, const InspectorContent&) = default;
};

// Reads the selection, the active mode and the selected text layer's link through observation.
InspectorContent inspectorContent(const MockupDocument& document);

} // namespace tolvo
