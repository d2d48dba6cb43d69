#pragma once

#include "data/CollectionMerge.h"
#include "data/DataCollection.h"
#include "data/DataLinkStatus.h"
#include "data/DocumentModes.h"
#include "model/Arranging.h"
#include "model/ForkRequest.h"
#include "model/ImageAsset.h"
#include "model/LayerDropPlacement.h"
#include "model/MockupScene.h"
#include "model/ModeHealth.h"
#include "platform/geometry/Geometry.h"
#include "platform/observation/Observable.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace tolvo {

// The open project: scenes in order, the selection, the modes shared with every collection, a
// pending request to customize layers, the data collections with the data views' selection and
// the images. The selection anchor, the image archive, the link-sync flag and the modes reference
// are plain fields: changing them wakes no observer, so they never redraw or make an undo step.
class MockupDocument final : public Observable {
public:
    using SceneList = std::vector<std::shared_ptr<MockupScene>>;
    using CollectionList = std::vector<std::shared_ptr<DataCollection>>;
    using AssetMap = std::unordered_map<UUID, ImageAsset>;

    // Without a list, a new project of one scene; with one (also empty), a document to fill.
    explicit MockupDocument(std::optional<SceneList> scenes = std::nullopt);

    ObservedAlways<SceneList> scenes;
    Observed<std::optional<UUID>> selectedSceneID;
    Observed<std::optional<UUID>> selectedLayerID;
    Observed<std::unordered_set<UUID>> selectedSceneIDs;
    Observed<std::unordered_set<UUID>> selectedLayerIDs;
    std::optional<UUID> selectionAnchorID;
    const std::shared_ptr<DocumentModes> modes;
    Observed<std::optional<ForkRequest>> pendingFork;
    ObservedAlways<CollectionList> collections;
    Observed<std::optional<UUID>> selectedCollectionID;
    Observed<std::unordered_set<UUID>> selectedRowIDs;
    // The images in use; assigning compares key sets and image ids.
    Observed<AssetMap> assets;
    // Every image the document has held, never pruned.
    AssetMap assetArchive;
    bool isSyncingLinks = false;
    // How many `EditSession`s are open; the undo history waits while any is.
    Observed<int> openEditSessions;

    // Images.
    std::optional<ImageAsset> asset(std::optional<UUID> id) const;
    void addAsset(const ImageAsset& image);
    // Keeps in `assets` only the images some collection refers to.
    void pruneAssets();
    std::optional<ImageAsset> assetIncludingArchive(const UUID& id) const;

    // Lookups by id: the first with that id, or null.
    std::shared_ptr<MockupScene> scene(std::optional<UUID> id) const;
    std::shared_ptr<DataCollection> collection(std::optional<UUID> id) const;

    // Selection.
    void select(std::optional<UUID> sceneID, std::optional<UUID> layerID);
    std::optional<SceneLayer> selectedLayer() const;
    SceneList selectedScenes() const;
    MockupScene::LayerList selectedLayers() const;
    // A scene counts as selected as a whole only while no layer is selected.
    bool isSceneSelected(const MockupScene& scene) const;
    void selectScene(const MockupScene& scene);
    void selectLayer(const SceneLayer& layer, const MockupScene& scene);
    void selectScenes(const SceneList& scenes, const MockupScene* primary = nullptr);
    void selectLayers(const MockupScene::LayerList& layers, const MockupScene& scene, const SceneLayer* primary = nullptr);
    void toggleSceneSelection(const MockupScene& scene);
    void extendSceneSelection(const MockupScene& scene);
    void toggleLayerSelection(const SceneLayer& layer, const MockupScene& scene);
    void extendLayerSelection(const SceneLayer& layer, const MockupScene& scene);
    // Drops what no longer exists from the selection after scenes or layers went.
    void repairSelection();

    // Scenes.
    std::shared_ptr<MockupScene> addScene();
    std::string nextSceneName() const;
    Point newScenePosition(const MockupScene* reference = nullptr) const;
    void insertScene(const std::shared_ptr<MockupScene>& scene);
    SceneList duplicateScenes(const SceneList& sources);
    std::shared_ptr<MockupScene> duplicateScene(const MockupScene& source);
    bool canDeleteScenes(const SceneList& scenes) const;
    void deleteScenes(const SceneList& scenes);
    void clearGuides();
    void moveScenes(const std::vector<UUID>& sceneIDs, std::int64_t destination);
    Rect contentBounds() const;

    // Layers. Adding, duplicating, deleting, restacking and moving work in the base mode only.
    void addDeviceLayer();
    void addTextLayer();
    void addLayer(const SceneLayer& layer, MockupScene& scene);
    // The copies, in stack order.
    MockupScene::LayerList duplicateLayers(const MockupScene::LayerList& layers);
    std::optional<SceneLayer> duplicateLayer(const SceneLayer& layer, MockupScene& scene);
    std::shared_ptr<MockupScene> sceneContainingLayer(const UUID& layerID) const;
    void deleteLayers(const MockupScene::LayerList& layers);
    // Passes the fork gate first, so in another mode it acts on the customized copies.
    void setLayersVisible(bool visible, const MockupScene::LayerList& layers);
    // A lock holds in every mode: it is set on the base layer and every customized copy.
    void setLayersLocked(bool locked, const MockupScene::LayerList& layers);
    void moveSelectedLayers(LayerMove move);
    bool canMoveSelectedLayers(LayerMove move) const;
    void moveLayers(std::vector<UUID> layerIDs, LayerDropPlacement placement, UUID targetLayerID);
    // Base layers taken out of the scenes, and their customized copies with the mode of each.
    struct DetachedLayers {
        MockupScene::LayerList layers;
        std::vector<std::pair<UUID, SceneLayer>> forks;
    };
    DetachedLayers detachLayers(std::vector<UUID> layerIDs);
    // Puts the layers on top of `scene`, which must be one of this document's scenes.
    void moveLayersToScene(std::vector<UUID> layerIDs, MockupScene& scene);

    // Modes and customized layers.
    // The fork gate: true when the layers may be edited now. In a mode other than the base mode,
    // layers without a customized copy are customized at once or, unless the user turned the
    // question off, after confirming the pending request; a false answer drops the edit.
    bool requestLayerEdit(const std::vector<UUID>& layerIDs, MockupScene& scene);
    void confirmPendingFork();
    // Activates the next (+1) or previous (-1) mode, wrapping around.
    void stepMode(std::int64_t offset);
    DataMode addMode(std::string_view name, std::optional<UUID> sourceModeID, const UUID& id);
    // True when deleting the mode would lose values or customized layers.
    bool modeHasContent(const UUID& modeID) const;
    bool modeHasContent(const DataMode& mode) const { return modeHasContent(mode.id); }
    void removeMode(UUID modeID);
    void removeMode(const DataMode& mode) { removeMode(mode.id); }
    void rebaseContent(UUID oldBaseModeID, UUID newBaseModeID);
    // Index 0 makes the mode the base mode, carrying the content over.
    void moveMode(UUID modeID, std::int64_t index);
    // The name (trimmed; blank or the display name clears it) and the link go to the base layer
    // and every customized copy alike.
    void renameLayer(const UUID& layerID, const MockupScene& scene, std::string_view name);
    void setTextLayerLink(const std::optional<DataLink>& link, const UUID& layerID, const MockupScene& scene);
    ModeHealth modeHealth(const UUID& modeID) const;
    std::int64_t overflowingTextCount(const UUID& modeID, bool stopAtFirst) const;
    bool hasOverflowingText() const;
    // The text a layer with this link shows in the mode, falling back to the base mode's cell.
    std::optional<std::string> linkedText(const DataLink& link, const MockupScene& scene, const UUID& modeID) const;

    // Collections.
    std::string uniqueCollectionName(std::string_view proposed) const;
    std::shared_ptr<DataCollection> addCollection(std::string_view name, const std::vector<DataField>& fields);
    std::shared_ptr<DataCollection> duplicateCollection(const DataCollection& source);
    void deleteCollection(UUID collectionID);
    void deleteCollection(const DataCollection& collection) { deleteCollection(collection.id); }
    void selectCollection(const DataCollection& collection);
    std::optional<DataRow> selectedRow() const;
    void moveCollection(const UUID& collectionID, std::int64_t destination);

    // Links to data: what they point at and what they show. Every read goes through observation.
    std::optional<UUID> resolvedRowID(const DataLink& link, const MockupScene& scene) const;
    DataLinkStatus linkStatus(const DataLink& link, const MockupScene& scene) const;
    std::string linkTitle(const DataLink& link) const;
    std::optional<std::string> rowLinkMessage(const SceneRowLink& rowLink) const;

    // Keeping linked layers in step with their data.
    void applyLinks();
    void trackLinkInputs() const;
    void observeLinks();
    // Applies the links and keeps them applied after every change of what they read, for as long
    // as the document lives; a second call does nothing.
    void startLinkSync();
    // Sets the layer's text and, where its link resolves to a text cell, the cell's text for the
    // active mode. True when the cell was written.
    bool setLinkedText(const std::string& text, TextLayer& layer, const MockupScene& scene);
    // True when `setLinkedText` on the layer would write a cell: its link resolves to a text
    // field and an existing row.
    bool canWriteLinkedText(const TextLayer& layer, const MockupScene& scene) const;
    // "Row" or "Row · Mode" for every cell whose text would not fit the layer's box.
    std::vector<std::string> overflowingCells(const TextLayer& layer) const;
    // Reads an image file into a cell; throws ImageAsset::LoadError naming the file.
    void importCellImage(const std::string& path, DataCollection& collection, const UUID& rowID, const UUID& fieldID);

    // Merging a collection into another as a mode. A plan reads the document and changes nothing;
    // there is none for a collection and itself.
    std::optional<CollectionMerge> planMerge(const DataCollection& source, const DataCollection& target) const;
    // Carries out a plan; does nothing when its source or target has gone meanwhile.
    void applyMerge(const CollectionMerge& plan);
    // The mode of that name (ignoring case), or a new one appended under that name.
    DataMode findOrAddMode(std::string_view name);

    // Arranging the selected layers in scene pixels. The targets are the visible, unlocked
    // selected layers of an unlocked scene; every move passes the fork gate first. Nudging with
    // no layer selected moves the selected unlocked scenes on the canvas instead.
    MockupScene::LayerList arrangeTargets() const;
    void alignLayers(LayerAlignment alignment);
    void distributeLayers(LayerDistribution distribution);
    void nudgeLayers(double dx, double dy);

    // The layer clipboard (LayerClipboard.h): copies of the selected layers held in the running
    // application. Pasting works in the base mode only, while the system clipboard is unchanged.
    bool canPasteLayers() const;
    void copySelectedLayers();
    // A copy followed by deleting the selected layers; base mode only.
    void cutSelectedLayers();
    void pasteLayers();

    // Every scene shows the active mode (none standing for the base mode).
    void applyActiveMode();

    // Replaces the content by a snapshot's; the modes object stays and is restored beforehand.
    void restore(SceneList scenes, CollectionList collections, const std::vector<ImageAsset>& images);

private:
    // Alive as long as the document: deferred work holds it weakly to learn whether the
    // document is still there.
    std::shared_ptr<int> m_lifetime = std::make_shared<int>(0);

    std::optional<std::size_t> sceneIndex(std::optional<UUID> id) const;
    std::optional<UUID> topLayerID(const MockupScene& scene) const;
};

} // namespace tolvo
