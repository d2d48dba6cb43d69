#pragma once

#include "canvas/TextFrameResize.h"
#include "ui/PointerGesture.h"

#include <QWidget>

#include <optional>

namespace tolvo {

class MockupScene;
class ModelBinding;

// The text layer whose box gets handles on the scene's artboard: the one selected layer, when the
// scene is the primary selected scene and unlocked and the layer is text, visible, unlocked and
// not being edited in place; none otherwise.
std::optional<UUID> textFrameHandlesLayerID(const MockupDocument& document, const MockupScene& scene);

// Eight square handles around a text layer's box on its scene's artboard; dragging one resizes the
// box in scene pixels while the opposite edges stay. It covers the artboard and a margin around it
// (the artboard sets its geometry and where the scene's corner lies in it), so the handles of a box
// on the scene's edge are whole, but takes the mouse only on the handles, and finds the scene and
// the layer by id whenever the model changes. The first change of a drag passes the fork gate: while the user has
// still to confirm customizing the layer, that drag writes nothing.
class TextFrameHandles : public QWidget {
    Q_OBJECT

public:
    static constexpr double handleSide = 9;
    static constexpr double handlePadding = 5;
    static constexpr double lineWidth = 1.5;
    // Room around the scene for a handle whose centre lies on the scene's edge, in points.
    static constexpr int margin = 10;

    TextFrameHandles(MockupDocument& document, const UUID& sceneID, const UUID& layerID, double zoom, QWidget* parent = nullptr);

    const UUID& layerID() const { return m_layerID; }
    double zoom() const { return m_zoom; }
    void setZoom(double zoom);
    // Where the scene's top-left corner lies in the widget, in points.
    QPointF origin() const { return m_origin; }
    void setOrigin(QPointF origin);
    // The box in scene pixels; null while the layer is gone.
    Rect frame() const { return m_frame; }
    // The centre of handle `index` (textFrameHandles' order) in the widget's points.
    QPointF handleCenter(int index) const;
    bool isDragging() const { return m_handle.has_value(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool event(QEvent* event) override;

private:
    void refresh();
    std::optional<int> handleAt(QPointF point) const;
    void drag(QPointF translation);
    void endDrag();

    MockupDocument& m_document;
    const UUID m_sceneID;
    const UUID m_layerID;
    double m_zoom;
    QPointF m_origin;
    ModelBinding* m_binding = nullptr;
    Rect m_frame = Rect::null();

    // The drag under way: its handle, where it started, whether it moved far enough to count.
    std::optional<int> m_handle;
    std::optional<PointerGesture> m_gesture;
    QPointF m_pressGlobal;
    bool m_moved = false;
    // What the first change of the drag settled: the box at its start and the layer it changes
    // (found again by id on every change), or that the fork gate refused it.
    std::optional<Rect> m_startFrame;
    bool m_prepared = false;
    bool m_ignoringDrag = false;
};

} // namespace tolvo
