#pragma once

#include "platform/geometry/Geometry.h"
#include "platform/uuid/UUID.h"

#include <QWidget>

#include <vector>

namespace tolvo {

class MockupDocument;
class MockupScene;

// The dashed outline of a customized layer on an artboard at `scale` points per scene pixel: the
// layer's frame scaled about the artboard's origin and grown by 3 points on every side; null for
// a null frame.
Rect forkedLayerOutlineRect(const Rect& frame, double scale);

// The layers an artboard outlines as customized, bottom to top: in a mode other than the default
// one, the visible layers of the scene's stack that have a customized copy for it; none else.
std::vector<UUID> forkedOutlineLayerIDs(const MockupDocument& document, const MockupScene& scene);

// The dashed accent outline around one layer customized for the shown mode. It covers the
// artboard (the artboard sets its geometry), takes no input, is hidden from accessibility, and
// finds the scene and the layer by id whenever the model changes.
class ForkedLayerOutline : public QWidget {
public:
    ForkedLayerOutline(MockupDocument& document, const UUID& sceneID, const UUID& layerID, double zoom, QWidget* parent = nullptr);

    const UUID& layerID() const { return m_layerID; }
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
