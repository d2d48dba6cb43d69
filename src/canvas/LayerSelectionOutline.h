#pragma once

#include "canvas/ArtboardLayerOutline.h"

#include <vector>

namespace tolvo {

class MockupDocument;
class MockupScene;
class SceneLayer;
struct SceneSize;

// A layer's rectangle on the canvas in scene pixels: a text layer's box around its centre, a
// device's projected frame through the default studio camera for a scene of `canvas`; the null
// rectangle for a device that lies wholly behind the camera.
Rect layerCanvasFrame(const SceneLayer& layer, const SceneSize& canvas);

// The outline of a frame on an artboard at `scale` points per scene pixel: the frame scaled about
// the artboard's origin; null for a null frame.
Rect selectionOutlineRect(const Rect& frame, double scale);

// The layers that the scene's artboard outlines, bottom to top: the selected, visible layers as
// shown, when the scene is the primary selected scene; none otherwise.
std::vector<UUID> selectionOutlineLayerIDs(const MockupDocument& document, const MockupScene& scene);

// The thin accent rectangle around one selected layer on its scene's artboard, drawn only while
// the layer is still outlined, even before the artboard drops the outline.
class LayerSelectionOutline : public ArtboardLayerOutline {
public:
    static constexpr double lineWidth = 1.5;

    LayerSelectionOutline(MockupDocument& document, const UUID& sceneID, const UUID& layerID, double zoom,
        QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace tolvo
