#pragma once

#include "canvas/CanvasKeys.h"

#include <QObject>
#include <QPointer>

class QNativeGestureEvent;
class QWheelEvent;
class QWidget;

namespace tolvo {

class CanvasCamera;
class MockupDocument;

// Navigation and the keys of a window whose keys nobody holds, for the canvas, without taking
// the keyboard focus from anything: an application event filter, installed while the canvas is
// shown, that pans and zooms with the wheel, the trackpad and pinches while the pointer is over the
// canvas, and in the canvas's window, while no widget has the keys and no menu, popup or dialog is
// open, answers the canvas's keys (`CanvasKeys`). The canvas's pane and scenes' views answer them
// themselves while they have the keys; any other control keeps its own, arrows too. Everything
// else passes unchanged.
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

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool inCanvasWindow(QObject* receiver) const;
    bool handleWheel(QWheelEvent& event);
    bool handleGesture(QNativeGestureEvent& event);
    // Whether a key sent to `receiver` is the canvas's: nobody holds the window's keys, the key
    // went to the window and no menu, popup or dialog is open.
    bool keysAreUnheld(QObject* receiver) const;

    QPointer<QWidget> m_canvas;
    CanvasCamera& m_camera;
    CanvasKeys m_keys;
    bool m_active = false;
};

} // namespace tolvo
