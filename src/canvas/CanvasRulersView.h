#pragma once

#include "canvas/RulerPainter.h"
#include "canvas/RulerScenes.h"
#include "canvas/RulerViewport.h"

#include <QWidget>

#include <optional>

namespace tolvo {

class CanvasCamera;
class CanvasPreferences;
class MockupDocument;
class ModelBinding;

// The rulers along the canvas view's top and left edges, laid over the whole view from its
// top-left corner: ticks and numbers in scene pixels from the primary scene's corner, the
// selection's extent, and guides dragged out of a strip onto a scene. Only the strips and what
// is drawn for a guide on the move take the mouse; the canvas stays reachable everywhere else.
class CanvasRulersView final : public QWidget {
public:
    CanvasRulersView(MockupDocument& document, CanvasCamera& camera, CanvasPreferences& preferences,
                     QWidget* parent = nullptr);
    ~CanvasRulersView() override;

    // The guide being dragged out of a strip.
    const std::optional<NewRulerGuide>& newGuide() const { return m_newGuide; }
    const RulerGuidePreview& preview() const { return m_picture.preview; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool event(QEvent* event) override;

private:
    void refresh();
    void updateMask();
    // The strip under a point: the axis of the guides it makes.
    std::optional<SnapGuide::Axis> stripAxis(QPointF point) const;
    void finishDrag();

    MockupDocument& m_document;
    CanvasCamera& m_camera;
    CanvasPreferences& m_preferences;
    ModelBinding* m_binding = nullptr;
    RulerPainter m_painter;
    // What the last refresh read.
    RulerPicture m_picture;

    // The ruler drag: the strip pressed, where, and the guide once the pointer has moved.
    std::optional<SnapGuide::Axis> m_pressedAxis;
    QPointF m_pressPosition;
    std::optional<NewRulerGuide> m_newGuide;
};

} // namespace tolvo
