#pragma once

#include "platform/geometry/Geometry.h"
#include "platform/uuid/UUID.h"

#include <QWidget>

#include <functional>

namespace tolvo {

class MockupDocument;
class MockupScene;
class SceneLayer;

// A line around one layer on its scene's artboard. It covers the artboard (the artboard sets its
// geometry), takes no input and no focus, and finds the scene and the layer by id whenever the
// model changes; it draws nothing while the scene or the layer is gone or its placement answers
// the null rectangle.
class ArtboardLayerOutline : public QWidget {
public:
    // The stroked rectangle, in the artboard's points, of a layer of a scene shown at `zoom`.
    using Placement = std::function<Rect(const MockupDocument& document, const MockupScene& scene, const SceneLayer& layer, double zoom)>;

    const UUID& layerID() const { return m_layerID; }
    double zoom() const { return m_zoom; }
    void setZoom(double zoom);
    // The stroked rectangle in the widget's points; null while nothing is drawn.
    Rect outlineRect() const { return m_rect; }

protected:
    ArtboardLayerOutline(MockupDocument& document, const UUID& sceneID, const UUID& layerID, double zoom,
        Placement placement, QWidget* parent);

private:
    void refresh();

    MockupDocument& m_document;
    const UUID m_sceneID;
    const UUID m_layerID;
    double m_zoom;
    Placement m_placement;
    Rect m_rect = Rect::null();
};

} // namespace tolvo
