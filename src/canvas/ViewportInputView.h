#pragma once

#include "canvas/CanvasKeys.h"
#include "model/SceneLayer.h"
#include "model/StudioCamera.h"
#include "platform/geometry/Geometry.h"
#include "platform/uuid/UUID.h"
#include "ui/EditCommandTarget.h"
#include "ui/PointerGesture.h"

#include <QPointF>
#include <QWidget>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <variant>
#include <vector>

namespace tolvo {

class MockupDocument;
class MockupScene;

// The transparent layer over a scene's live picture that turns the pointer and the keyboard
// into selection and direct manipulation of the scene's layers: a click selects, Shift-click
// toggles, dragging empty space draws a marquee, dragging the selection moves it with snapping
// (Ctrl turns snapping off), Alt-drag and right-drag turn devices, Ctrl-drag rolls a single
// device, Alt-scroll moves devices in depth and a rotation gesture rolls them; a double-click
// resets a device or starts editing a text in place. With the focus it answers the canvas's keys
// and the Edit menu, for the selected scene as the canvas's pane does. Every change goes through
// the document. It covers the artboard, whose width stands for the scene's width, and finds its
// scene by id on every event.
class ViewportInputView : public QWidget, public EditCommandTarget {
    Q_OBJECT

public:
    static constexpr float rotationSpeed = 0.45f;
    static constexpr float snapDistance = 8;

    ViewportInputView(MockupDocument& document, const UUID& sceneID, QWidget* parent = nullptr);
    ~ViewportInputView() override;

    const UUID& sceneID() const { return m_sceneID; }
    // Whether a gesture is in progress (for tests).
    bool isMoving() const;
    bool isMarqueeing() const;
    bool hasPushedCursor() const { return m_pushedCursor; }

    bool canPerformEditCommand(EditCommand command) const override;
    void performEditCommand(EditCommand command) override;

protected:
    bool event(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    struct LayerDrag {
        std::unordered_set<UUID> ids;
        std::vector<SceneLayer> layers;
        Rect startFrame = Rect::null();
        std::unordered_map<UUID, glm::vec2> textCenters;
        std::unordered_map<UUID, glm::vec3> devicePositions;
        Point anchor;
        Size offset;
        bool isPrepared = false;
    };
    struct Marquee {
        Point start;
        std::vector<SceneLayer> base;
    };
    using Interaction = std::variant<LayerDrag, Marquee>;

    std::shared_ptr<MockupScene> scene() const;
    Point scenePoint(QPointF position) const;
    double sceneUnitsPerPoint() const;
    Rect frameOf(const SceneLayer& layer, const MockupScene& scene) const;
    bool isSelectedScene() const;
    std::vector<SceneLayer> dragTargets() const;
    std::vector<SceneLayer> deviceTargets() const;
    std::optional<SceneLayer> doubleClickTarget() const;
    bool allowDeviceEdit(const std::vector<SceneLayer>& devices) const;
    void rotateDeviceTargets(glm::vec3 degrees);

    void mouseDown(QMouseEvent* event, int clickCount);
    void mouseDragged(QMouseEvent* event, QPointF delta);
    void mouseUp();
    void updateMarquee(const Marquee& marquee, Point point);
    void applyDrag(const LayerDrag& drag, bool snapping);
    void rightMouseDragged(QPointF delta);
    void endRightDrag();
    void rotateGesture(double degrees);
    void pushCursor();
    void popCursor();

    MockupDocument& m_document;
    UUID m_sceneID;
    CanvasKeys m_keys;
    StudioCamera m_camera;
    std::optional<Interaction> m_interaction;
    std::optional<SceneLayer> m_pendingSoleSelection;
    // From the press to the release, of the left and of the right button.
    std::optional<PointerGesture> m_gesture;
    std::optional<PointerGesture> m_rightGesture;
    bool m_pushedCursor = false;
    bool m_rightDragging = false;
    QPointF m_lastPosition;
};

} // namespace tolvo
