#pragma once

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <vector>

class QDialog;

namespace tolvo {

// Whether `widget` has the keys and they came to it from the keyboard (Tab, Shift+Tab, arrows
// along a row, a shortcut): the kit's controls draw their focus ring only then. Focus given by a
// click or by the program shows none; a window becoming active again keeps what it was.
bool showsKeyboardFocus(const QWidget* widget);
// Notes that the keyboard now moves the keys of `widget`, which has them however they came (a
// list whose current row the arrows move): it shows its ring from here on.
void noteKeyboardFocus(QWidget* widget);

// Marks the keys `widget` was just given as brought by the keyboard or not, for the cases Qt
// names no such reason (a popup's first control).
void noteKeyboardFocus(QWidget* widget, bool byKeyboard);

// Whether the last key, pointer button or wheel used in the application was a key: what a person
// just opened (a popover, a menu) was opened by the keyboard.
bool lastInputCameFromKeyboard();

// Scrolls every scroll area between `widget` and its window so that it shows with a little room
// around it; in a list or table view, the item it edits (or the view's current item). Done for
// every control the keyboard gives the keys to, and for a control that inherits them.
void scrollIntoView(QWidget* widget);

// A container whose controls form one list or section (a panel card, a bar of buttons, a tab
// row): a control in it that loses the keys by hiding, being disabled or going hands them to its
// neighbour in it.
inline constexpr char keyGroupProperty[] = "keyGroup";

// Where the keys of one window go when nobody chose where. They start in the work area the
// window names (the canvas, or the collection table); a focused control that hides, is disabled
// or goes hands them to a list it sits in, else to its neighbour in its section, else back to the
// work area, never to a far tab stop; the heir shows its ring when a key made them go. Tab and
// Shift+Tab walk the window's regions in the order given, each region's controls in their own
// order. A widget that takes no keys itself (a pane that holds them while it rebuilds) passes
// them on the same way once the turn is over. The window calls `focusNextPrevChild` from its
// own; a window without one keeps Qt's rules.
class WindowFocus : public QObject {
    Q_OBJECT

public:
    WindowFocus(QWidget* window, std::function<QWidget*()> workArea);
    ~WindowFocus() override;

    // The one of the window `widget` is in, or null.
    static WindowFocus* of(const QWidget* widget);

    QWidget* workArea() const;
    // Gives the keys to the work area; while the window is inactive it gets them once active.
    void focusWorkArea(Qt::FocusReason reason = Qt::OtherFocusReason);

    // The window's regions in Tab order (say the sidebar, the canvas, the inspector), asked for
    // at each Tab since panes come and go. Tab stops outside all of them come last.
    void setTabRegions(std::function<std::vector<QWidget*>()> regions);

    // For the window's own `focusNextPrevChild`: hands on the keys of a focus widget that hid or
    // was disabled, or moves them by the regions' order. False when the window has no tab stop.
    bool focusNextPrevChild(bool next);

    // Hands the keys of `control`, which stops showing or taking them, on as above; nothing when
    // neither it nor a widget inside it has them. When a key set this off, the heir shows its
    // ring and is scrolled into view; a hand-off no key caused (an assistant's edit, a click)
    // shows no ring and moves no panel.
    void handOff(QWidget* control);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The tab stop Tab (or Shift+Tab) moves the keys to from `from`; null when there is none.
    QWidget* nextTabStop(QWidget* from, bool next) const;
    bool isTabStop(const QWidget* widget) const;
    bool isUsable(const QWidget* widget) const;
    // Where the keys of `gone`, last at `place` on the window, go: a list around it, else the next
    // control of its section in reading order (the last one before it when none follows), else
    // the work area.
    QWidget* heir(const std::vector<QPointer<QWidget>>& ancestors, const QWidget* gone, QPoint place) const;
    void handOff(QWidget* control, bool byKeyboard);
    void give(QWidget* target, bool byKeyboard);
    void revealHeir(QWidget* heir);
    void lost(QWidget* old);
    void parked(QWidget* holder);
    void settleLostKeys();
    bool hasUsableFocus() const;

    QPointer<QWidget> m_window;
    std::function<QWidget*()> m_workArea;
    std::function<std::vector<QWidget*>()> m_regions;
    // What the keys left without going anywhere: the ancestors of the widget that had them, its
    // place on the window and whether a key made them go.
    std::vector<QPointer<QWidget>> m_lostAncestors;
    QPoint m_lostPlace;
    bool m_lostByKeyboard = false;
    bool m_settlePosted = false;
};

// Hands the keys of a control that stops showing without hiding (it draws nothing) to where its
// window's rules send them; without such rules it lets them go.
void handOffKeys(QWidget* control);

// Gives the keys, once `dialog` hides, back to the control of the window it is modal to that had
// them as it opened (the control that opened it), with its ring if it showed one, as a popover
// does; the window is made active again first when the dialog was the active one, as a desktop
// does when a dialog goes. Called before the dialog opens. A control gone or hidden by then gets
// nothing: the window's own rules place the keys.
void giveKeysBackWhenHidden(QDialog* dialog);

} // namespace tolvo
