#pragma once

namespace tolvo {

// A pointer gesture under way that edits the project as it moves: a drag on the canvas, a
// handle, the rotation sphere, a slider's knob. It lasts as long as the guard lives, so a widget
// holds one from the press until the gesture ends however it ends (release, a release seen
// elsewhere, hiding, being disabled, the window losing the focus, the widget going); a disabled
// widget is sent no pointer events, so its release never comes. While any is under way the
// window neither undoes nor redoes: a step taken mid-drag would be written over by the drag's
// next move, or leave the drag writing into what the project no longer shows. Main thread.
class PointerGesture {
public:
    PointerGesture();
    ~PointerGesture();
    PointerGesture(const PointerGesture&) = delete;
    PointerGesture& operator=(const PointerGesture&) = delete;

    // There is one pointer, so a gesture anywhere in the application counts. No gesture outlives
    // the pointer's buttons: asked while none is held, every guard alive then stops counting,
    // so one whose end its widget never saw holds Undo no longer.
    static bool isUnderWay();

private:
    int m_generation;
};

} // namespace tolvo
