#pragma once

#include "ui/EditCommandTarget.h"

#include <QObject>
#include <QPointer>

#include <optional>

class QKeyEvent;
class QNativeGestureEvent;
class QWheelEvent;
class QWidget;

namespace tolvo {

class CanvasCamera;
class MockupDocument;

// Navigation and a few keys for the canvas without taking the keyboard focus from anything: an
// application event filter, installed while the canvas is shown, that pans and zooms with the
// wheel, the trackpad and pinches while the pointer is over the canvas, and in the canvas's
// window nudges the selection with the arrows and copies, cuts and pastes layers with
// Ctrl+C, Ctrl+X and Ctrl+V, unless a text input, a box or slider, an item view, the viewport or
// a widget flagged with `keepsKeysProperty` has the focus; a focused button or toggle keeps none
// of them. Everything else passes unchanged.
class CanvasEventCapture : public QObject {
    Q_OBJECT

public:
    // Points one notch of a line-based wheel scrolls.
    static constexpr double lineStep = 12;

    // Acts for `canvas`, the area whose bounds the pointer must be in.
    CanvasEventCapture(QWidget* canvas, CanvasCamera& camera, MockupDocument& document);
    ~CanvasEventCapture() override;

    // Installs or removes the filter on the application; at most once.
    void setActive(bool active);
    bool isActive() const { return m_active; }

    // Whether the focus widget keeps the keys to itself.
    static bool keepsKeys(const QWidget* focus);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool inCanvasWindow(QObject* receiver) const;
    bool handleWheel(QWheelEvent& event);
    bool handleGesture(QNativeGestureEvent& event);
    bool handleKey(QKeyEvent& event);
    // The cut, copy or paste a Ctrl+X, Ctrl+C or Ctrl+V press asks of the layers; none when the
    // press is not handled here.
    std::optional<EditCommand> layerCommand(const QKeyEvent& event) const;
    bool keysBelongElsewhere() const;

    QPointer<QWidget> m_canvas;
    CanvasCamera& m_camera;
    MockupDocument& m_document;
    bool m_active = false;
};

// Cut, copy and paste of the selected layers, for the canvas's keys and its Edit menu. Cutting
// outside the base mode changes nothing.
bool canPerformLayerCommand(const MockupDocument& document, EditCommand command);
void performLayerCommand(MockupDocument& document, EditCommand command);

} // namespace tolvo
