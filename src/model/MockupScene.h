#pragma once

#include "data/DataLink.h"
#include "model/LayerMove.h"
#include "model/LightSetup.h"
#include "model/SceneBackground.h"
#include "model/SceneGuide.h"
#include "model/SceneLayer.h"
#include "model/SceneSize.h"
#include "model/SnapGuide.h"
#include "platform/geometry/Geometry.h"
#include "platform/observation/Observable.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

namespace tolvo {

// One screenshot of the project: its look, its layer stack with the layers customized per mode,
// its place and size on the shared canvas, the row it follows and its ruler guides. The last
// three fields are working state of the canvas and the viewport and are never saved.
class MockupScene final : public Observable {
public:
    using LayerList = std::vector<SceneLayer>;
    // Customized layers: per mode id, per layer id, the copy shown in that mode.
    using ForkMap = std::map<UUID, std::map<UUID, SceneLayer>>;

    MockupScene(const UUID& id, std::string name, SceneBackground background, LightSetup lighting, LayerList baseLayers,
        Point position, SceneSize size);
    // A new scene with the default size, background and lighting and one device layer.
    MockupScene(std::string name, Point position);

    static constexpr SceneSize defaultSize { 1320, 2868 };
    static std::shared_ptr<DeviceLayer> makeDefaultDeviceLayer();

    const UUID id;
    Observed<std::string> name;
    Observed<SceneBackground> background;
    Observed<LightSetup> lighting;
    ObservedAlways<LayerList> baseLayers;
    ObservedAlways<ForkMap> forks;
    // The mode whose customized layers are shown; none for the base mode.
    Observed<std::optional<UUID>> shownModeID;
    Observed<Point> position;
    Observed<SceneSize> size;
    Observed<std::optional<SceneRowLink>> rowLink;
    Observed<bool> isVisible;
    Observed<bool> isLocked;
    Observed<std::vector<SceneGuide>> rulerGuides;
    Observed<std::optional<UUID>> draggedGuideID;
    Observed<std::vector<SnapGuide>> guides;
    Observed<std::optional<Rect>> marquee;

    // A copy with new ids for the scene, its layers (and their customized copies) and guides.
    std::shared_ptr<MockupScene> duplicate(std::string name, Point position) const;
    // Sets the size, scaling text layers (centres by each ratio, type and boxes by the smaller).
    void resize(std::int64_t width, std::int64_t height);
    void resize(const SceneSize& newSize) { resize(newSize.width, newSize.height); }
    // A new text layer sized for this scene; the scene is not changed.
    std::shared_ptr<TextLayer> makeTextLayer() const;

    // How many of the shown layers follow the scene's row link.
    std::int64_t countLayersFollowingRow() const;

    // Appends a guide at the rounded position when it lies on the scene.
    std::optional<SceneGuide> addRulerGuide(SnapGuide::Axis axis, double position);
    void moveRulerGuide(const UUID& guideID, double position);
    // Ids are taken by value: a caller may pass the id of the very element that goes.
    void removeRulerGuide(UUID guideID);

    // The layer stack as `shownModeID` (or the given mode) shows it, bottom to top.
    LayerList layers() const;
    LayerList layersForMode(std::optional<UUID> modeID) const;
    // Takes order and membership from `layers` (customized copies in it stand for their base
    // layers), then drops customized copies whose base layer left.
    void setLayers(const LayerList& layers);

    std::optional<std::size_t> indexOfLayer(const UUID& layerID) const;
    std::optional<SceneLayer> findLayer(const UUID& layerID) const;
    std::optional<SceneLayer> findBaseLayer(const UUID& layerID) const;
    bool hasFork(const UUID& layerID, std::optional<UUID> modeID) const;
    std::unordered_set<UUID> forkModeIDs(const UUID& layerID) const;
    LayerList layerVariants(const UUID& layerID) const;
    LayerList allLayers() const;
    LayerList reorderedLayers(const std::unordered_set<UUID>& layerIDs, LayerMove move) const;
    bool canMoveLayers(const std::unordered_set<UUID>& layerIDs, LayerMove move) const;

    void insertLayer(const SceneLayer& layer, std::optional<UUID> aboveLayerID = std::nullopt);
    void moveLayers(const std::unordered_set<UUID>& layerIDs, LayerMove move);
    std::optional<SceneLayer> forkLayer(const UUID& layerID, const UUID& modeID);
    void setFork(const SceneLayer& layer, const UUID& modeID);
    void removeFork(UUID layerID, UUID modeID);
    // Makes `newBaseModeID`'s customized layers base layers, keeping what `oldBaseModeID` showed
    // as its customized layers.
    void promoteForks(const UUID& newBaseModeID, const UUID& oldBaseModeID);
    void pruneForks();
};

} // namespace tolvo
