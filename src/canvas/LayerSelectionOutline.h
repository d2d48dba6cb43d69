#pragma once

#include "platform/geometry/Geometry.h"
#include "platform/uuid/UUID.h"

#include <QWidget>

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

// The thin accent rectangle around one selected layer on its scene's artboard. It covers the
// artboard (the artboard sets its geometry), takes no input, finds the scene and the layer by id
// whenever the model changes, and draws nothing when either is gone or the layer has no frame.
class LayerSelectionOutline : public QWidget {
    Q_OBJECT

public:
    static constexpr double lineWidth = 1.5;

    LayerSelectionOutline(MockupDocument& document, const UUID& sceneID, const UUID& layerID, double zoom,
        QWidget* parent = nullptr);

    const UUID& layerID() const { return m_layerID; }
    double zoom() const { return m_zoom; }
    void setZoom(double zoom);
    // The stroked rectangle in the widget's points; null while nothing is drawn.
    Rect outlineRect() const { return m_rect; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void refresh();

    MockupDocument& m_document;
    const UUID m_sceneID;
    const UUID m_layerID;
    double m_zoom;
    Rect m_rect = Rect::null();
};

} // namespace tolvo
