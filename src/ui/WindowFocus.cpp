#include "ui/WindowFocus.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDialog>
#include <QFocusEvent>
#include <QMenuBar>
#include <QScrollArea>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <optional>
#include <tuple>
#include <utility>

namespace tolvo {

namespace {

constexpr char keyboardFocusProperty[] = "keyboardFocus";

// Whether the last key or pointer button a person used was a key.
bool lastInputWasKey = false;

// How many turns of the event loop the work a key sets off may take: the change it makes is
// shown on the next turn, and what that moves on the one after.
constexpr int keyTurns = 3;
// Turns of the event loop run since the last key, counted up to `keyTurns` + 1.
int turnsSinceKey = keyTurns + 1;

// Notes on every widget that takes the keys whether the keyboard brought them, and shows it in
// the scroll areas it sits in when it did; notes too whether the last input was a key.
class KeyboardFocusTracker : public QObject {
public:
    static void ensureInstalled()
    {
        static QPointer<KeyboardFocusTracker> tracker;
        if (!tracker && qApp) {
            tracker = new KeyboardFocusTracker(qApp);
            qApp->installEventFilter(tracker);
        }
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
            lastInputWasKey = true;
            countTurnsFromKey();
            return false;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::TouchBegin:
        case QEvent::TabletPress:
            lastInputWasKey = false;
            return false;
        case QEvent::FocusIn:
            break;
        default:
            return false;
        }
        if (!watched->isWidgetType())
            return false;
        switch (static_cast<QFocusEvent*>(event)->reason()) {
        case Qt::TabFocusReason:
        case Qt::BacktabFocusReason:
        case Qt::ShortcutFocusReason:
            // A dialog that shows announces its first control as reached by Tab before it has the
            // keys; that control is ringed only when a key opened the dialog, as a popover's is.
            if (!static_cast<QWidget*>(watched)->hasFocus()) {
                watched->setProperty(keyboardFocusProperty, lastInputWasKey);
                break;
            }
            watched->setProperty(keyboardFocusProperty, true);
            // Qt's scroll areas follow only a Tab that starts inside them.
            scrollIntoView(static_cast<QWidget*>(watched));
            break;
        case Qt::ActiveWindowFocusReason:
        case Qt::PopupFocusReason:
        case Qt::MenuBarFocusReason:
            // The window, a popup or the menu bar gave back what the widget had.
            break;
        default:
            watched->setProperty(keyboardFocusProperty, false);
            break;
        }
        return false;
    }

private:
    using QObject::QObject;

    // Counts the turns from the key on, one a turn, while work it set off may still be running.
    void countTurnsFromKey()
    {
        turnsSinceKey = 0;
        if (m_turnsCounted)
            return;
        m_turnsCounted = true;
        countTurn();
    }
    void countTurn()
    {
        QTimer::singleShot(0, this, [this] {
            if (++turnsSinceKey <= keyTurns)
                countTurn();
            else
                m_turnsCounted = false;
        });
    }

    bool m_turnsCounted = false;
};

// From the start, so that the first Tab of a window is noted too.
void installKeyboardFocusTracker() { KeyboardFocusTracker::ensureInstalled(); }
Q_COREAPP_STARTUP_FUNCTION(installKeyboardFocusTracker)

bool cameByKeyboard(const QWidget* widget) { return widget && widget->property(keyboardFocusProperty).toBool(); }

// Whether a key set off what runs now: the last input was a key, a few turns ago at most. An
// assistant's edit, a timer or a click long after the last key is no key's doing.
bool keyCausedThis() { return lastInputWasKey && turnsSinceKey <= keyTurns; }

// Reading order of places on the window: top to bottom, then left to right.
bool readsBefore(QPoint a, QPoint b) { return std::tie(a.ry(), a.rx()) < std::tie(b.ry(), b.rx()); }

std::vector<QPointer<QWidget>> ancestorsOf(const QWidget* widget, const QWidget* window)
{
    std::vector<QPointer<QWidget>> ancestors;
    for (QWidget* ancestor = widget->parentWidget(); ancestor && ancestor != window; ancestor = ancestor->parentWidget())
        ancestors.emplace_back(ancestor);
    return ancestors;
}

} // namespace

void scrollIntoView(QWidget* widget)
{
    // Room around the control, so that its focus ring and a little of its neighbours show too.
    constexpr int margin = 12;
    if (!widget)
        return;
    // From the innermost scroll area out, so each outer one sees where the inner ones put it.
    for (QWidget* ancestor = widget; ancestor && !ancestor->isWindow(); ancestor = ancestor->parentWidget()) {
        auto* area = qobject_cast<QAbstractScrollArea*>(ancestor);
        if (!area || !(area == widget || area->viewport()->isAncestorOf(widget)))
            continue;
        if (auto* view = qobject_cast<QAbstractItemView*>(area)) {
            // A cell's editor shows its item; the view itself its current item.
            QModelIndex index = view->currentIndex();
            if (widget != view) {
                const QModelIndex at = view->indexAt(widget->mapTo(view->viewport(), widget->rect().center()));
                if (at.isValid())
                    index = at;
            }
            if (index.isValid())
                view->scrollTo(index);
        } else if (auto* scroll = qobject_cast<QScrollArea*>(area); scroll && scroll != widget && scroll->widget() && scroll->widget()->isAncestorOf(widget)) {
            scroll->ensureWidgetVisible(widget, margin, margin);
        }
    }
}

void noteKeyboardFocus(QWidget* widget, bool byKeyboard)
{
    if (!widget)
        return;
    widget->setProperty(keyboardFocusProperty, byKeyboard);
    widget->update();
    if (byKeyboard)
        scrollIntoView(widget);
}

bool lastInputCameFromKeyboard()
{
    KeyboardFocusTracker::ensureInstalled();
    return lastInputWasKey;
}

bool showsKeyboardFocus(const QWidget* widget)
{
    KeyboardFocusTracker::ensureInstalled();
    return widget->hasFocus() && cameByKeyboard(widget);
}

void noteKeyboardFocus(QWidget* widget)
{
    if (widget && widget->hasFocus())
        noteKeyboardFocus(widget, true);
}

WindowFocus::WindowFocus(QWidget* window, std::function<QWidget*()> workArea)
    : QObject(window)
    , m_window(window)
    , m_workArea(std::move(workArea))
{
    KeyboardFocusTracker::ensureInstalled();
    window->installEventFilter(this);
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
        if (!now && old)
            lost(old);
        else if (now && now->focusPolicy() == Qt::NoFocus)
            parked(now);
    });
}

WindowFocus::~WindowFocus() = default;

WindowFocus* WindowFocus::of(const QWidget* widget)
{
    const QWidget* window = widget ? widget->window() : nullptr;
    return window ? window->findChild<WindowFocus*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

QWidget* WindowFocus::workArea() const { return m_workArea ? m_workArea() : nullptr; }

void WindowFocus::focusWorkArea(Qt::FocusReason reason)
{
    if (QWidget* area = workArea())
        area->setFocus(reason);
}

void WindowFocus::setTabRegions(std::function<std::vector<QWidget*>()> regions) { m_regions = std::move(regions); }

bool WindowFocus::isUsable(const QWidget* widget) const
{
    return m_window && widget && widget->window() == m_window && widget->isVisibleTo(m_window) && widget->isEnabled();
}

bool WindowFocus::isTabStop(const QWidget* widget) const
{
    return widget != m_window && (widget->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && !widget->focusProxy() && isUsable(widget);
}

bool WindowFocus::hasUsableFocus() const { return m_window && isUsable(m_window->focusWidget()); }

QWidget* WindowFocus::nextTabStop(QWidget* from, bool next) const
{
    if (!m_window)
        return nullptr;
    const std::vector<QWidget*> regions = m_regions ? m_regions() : std::vector<QWidget*> {};
    auto regionOf = [&regions](const QWidget* widget) {
        for (std::size_t i = 0; i < regions.size(); ++i) {
            if (regions[i] && regions[i]->isAncestorOf(widget))
                return int(i);
        }
        return int(regions.size());
    };
    // Each widget's place in the walk: its region, then its place in Qt's focus chain.
    using Key = std::pair<int, int>;
    std::optional<Key> start;
    std::vector<std::pair<Key, QWidget*>> stops;
    int index = 0;
    for (QWidget* widget = m_window->nextInFocusChain(); widget && widget != m_window; widget = widget->nextInFocusChain(), ++index) {
        if (widget == from)
            start = Key { regionOf(widget), index };
        else if (isTabStop(widget))
            stops.emplace_back(Key { regionOf(widget), index }, widget);
    }
    if (stops.empty())
        return nullptr;
    std::sort(stops.begin(), stops.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    if (next) {
        for (const auto& [key, widget] : stops) {
            if (!start || key > *start)
                return widget;
        }
        return stops.front().second;
    }
    for (auto stop = stops.rbegin(); stop != stops.rend(); ++stop) {
        if (!start || stop->first < *start)
            return stop->second;
    }
    return stops.back().second;
}

bool WindowFocus::focusNextPrevChild(bool next)
{
    if (!m_window)
        return false;
    // Qt asks for the next tab stop also when the focus widget hides or is disabled.
    if (QWidget* focus = m_window->focusWidget(); focus && !isUsable(focus)) {
        handOff(focus);
        return true;
    }
    QWidget* target = nextTabStop(m_window->focusWidget(), next);
    if (!target)
        return false;
    target->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

QWidget* WindowFocus::heir(const std::vector<QPointer<QWidget>>& ancestors, const QWidget* gone, QPoint place) const
{
    auto isCandidate = [&](const QWidget* widget) {
        return widget != gone && !(gone && gone->isAncestorOf(widget)) && isTabStop(widget);
    };
    for (const QPointer<QWidget>& ancestor : ancestors) {
        if (!ancestor || !isUsable(ancestor))
            continue;
        // A list takes its controls' keys itself.
        if (isCandidate(ancestor))
            return ancestor;
        if (!ancestor->property(keyGroupProperty).toBool())
            continue;
        // The section's next control in reading order, else its last one before.
        QWidget* before = nullptr;
        QPoint beforePlace;
        QWidget* after = nullptr;
        QPoint afterPlace;
        for (QWidget* widget : ancestor->findChildren<QWidget*>()) {
            if (!isCandidate(widget))
                continue;
            const QPoint at = widget->mapTo(m_window, QPoint(0, 0));
            if (readsBefore(at, place)) {
                if (!before || readsBefore(beforePlace, at))
                    before = widget, beforePlace = at;
            } else if (!after || readsBefore(at, afterPlace)) {
                after = widget, afterPlace = at;
            }
        }
        if (after || before)
            return after ? after : before;
    }
    return workArea();
}

void WindowFocus::give(QWidget* target, bool byKeyboard)
{
    if (!target)
        return;
    target->setFocus(byKeyboard ? Qt::TabFocusReason : Qt::OtherFocusReason);
    if (byKeyboard)
        revealHeir(target);
    // A work area about to be shown (the page a stack turns to) is checked again once it is.
    if (!isUsable(target) && !m_settlePosted) {
        m_settlePosted = true;
        m_lostByKeyboard = byKeyboard;
        QTimer::singleShot(0, this, [this] { settleLostKeys(); });
    }
}

void WindowFocus::handOff(QWidget* control) { handOff(control, keyCausedThis()); }

void WindowFocus::handOff(QWidget* control, bool byKeyboard)
{
    if (!m_window || !control)
        return;
    QWidget* focus = m_window->focusWidget();
    if (!focus || (focus != control && !control->isAncestorOf(focus)))
        return;
    give(heir(ancestorsOf(control, m_window), control, control->mapTo(m_window, QPoint(0, 0))), byKeyboard);
}

void WindowFocus::lost(QWidget* old)
{
    // The widget may be on its way out (deleted with its row): only its place and its ancestors,
    // watched from here on, are kept.
    if (!m_window || old->window() != m_window)
        return;
    m_lostAncestors = ancestorsOf(old, m_window);
    m_lostPlace = old->mapTo(m_window, QPoint(0, 0));
    m_lostByKeyboard = keyCausedThis();
    if (!m_settlePosted) {
        m_settlePosted = true;
        QTimer::singleShot(0, this, [this] { settleLostKeys(); });
    }
}

void WindowFocus::parked(QWidget* holder)
{
    // The menu bar holds the keys while its menus are driven by keys, and gives them back itself.
    if (!m_window || holder->window() != m_window || holder == workArea() || qobject_cast<QMenuBar*>(holder))
        return;
    // A column that holds the keys while its controls are rebuilt gets them back to a control
    // within the turn; still holding them after it, it passes them on.
    QTimer::singleShot(0, this, [this, holder = QPointer<QWidget>(holder), byKeyboard = keyCausedThis()] {
        if (holder && QApplication::focusWidget() == holder && holder != workArea())
            handOff(holder, byKeyboard);
    });
}

void WindowFocus::settleLostKeys()
{
    m_settlePosted = false;
    if (!m_window || !m_window->isVisible() || hasUsableFocus())
        return;
    QWidget* target = heir(m_lostAncestors, nullptr, m_lostPlace);
    m_lostAncestors.clear();
    if (isUsable(target))
        give(target, m_lostByKeyboard);
}

void WindowFocus::revealHeir(QWidget* heir)
{
    // Where the one that went left a gap, the layout closes it within the turn: shown now and
    // once more where it ends up.
    scrollIntoView(heir);
    QTimer::singleShot(0, heir, [heir] {
        if (heir->hasFocus())
            scrollIntoView(heir);
    });
}

bool WindowFocus::eventFilter(QObject* watched, QEvent* event)
{
    // Qt would give an active window without a usable focus widget its first tab stop.
    if (watched == m_window && event->type() == QEvent::WindowActivate && !hasUsableFocus())
        focusWorkArea();
    return QObject::eventFilter(watched, event);
}

void handOffKeys(QWidget* control)
{
    if (!control)
        return;
    QWidget* focus = QApplication::focusWidget();
    if (!focus || (focus != control && !control->isAncestorOf(focus)))
        return;
    if (WindowFocus* keys = WindowFocus::of(control))
        keys->handOff(control);
    else
        focus->clearFocus();
}

namespace {

// Watches a dialog for its hiding and then gives the keys back to its opener.
class KeysBackOnHide : public QObject {
public:
    KeysBackOnHide(QDialog* dialog, QWidget* opener)
        : QObject(dialog)
        , m_opener(opener)
        , m_ringed(cameByKeyboard(opener))
    {
        dialog->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != parent())
            return false;
        auto* dialog = static_cast<QWidget*>(watched);
        switch (event->type()) {
        case QEvent::WindowActivate:
            m_active = true;
            break;
        case QEvent::WindowDeactivate:
            // A dialog that hides gives up its activation as it goes, before or after it hears so.
            m_active = dialog->isHidden();
            break;
        case QEvent::Hide:
            if (!event->spontaneous())
                giveBack();
            break;
        default:
            break;
        }
        return false;
    }

private:
    void giveBack()
    {
        const bool wasActive = std::exchange(m_active, false);
        // A window on its way out (its dialog goes with it) takes nothing.
        if (!m_opener || !m_opener->window()->isVisible())
            return;
        if (wasActive)
            m_opener->window()->activateWindow();
        if (!m_opener->isVisible() || !m_opener->isEnabled())
            return;
        // In a window not active yet the control is noted as the one to get the keys once it is.
        m_opener->setFocus(Qt::OtherFocusReason);
        noteKeyboardFocus(m_opener, m_ringed);
    }

    QPointer<QWidget> m_opener;
    bool m_ringed;
    bool m_active = false;
};

} // namespace

void giveKeysBackWhenHidden(QDialog* dialog)
{
    QWidget* parent = dialog ? dialog->parentWidget() : nullptr;
    if (QWidget* opener = parent ? parent->window()->focusWidget() : nullptr)
        new KeysBackOnHide(dialog, opener);
}

} // namespace tolvo
