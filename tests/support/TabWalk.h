#pragma once

#include "support/TestSupport.h"

#include <QApplication>
#include <QTest>
#include <QWidget>

#include <algorithm>
#include <string>
#include <vector>

namespace tolvo::test {

// Presses a key where a person's key goes: at the widget that has the keys, or at `window` when
// none has them.
inline void pressAtFocus(QWidget* window, int key, Qt::KeyboardModifiers modifiers = {})
{
    QWidget* focus = QApplication::focusWidget();
    QTest::keyClick(focus ? focus : window, Qt::Key(key), modifiers);
    drainEvents();
}

// Presses Tab through `pressTab` until `target` has the keys; false when a whole round of any
// window passes first.
template <typename PressTab>
bool tabUntil(const QWidget* target, PressTab pressTab)
{
    for (int i = 0; i < 200 && QApplication::focusWidget() != target; ++i)
        pressTab();
    return QApplication::focusWidget() == target;
}

// Whether Tab can stop on the widget: shown, enabled and taking the focus from Tab.
inline bool isTabStop(const QWidget* widget)
{
    return widget->isVisible() && widget->isEnabled() && (widget->focusPolicy() & Qt::TabFocus) && !widget->focusProxy();
}

namespace tabwalk {

using Placed = std::pair<QRect, QWidget*>;

// Splits the boxes where a gap runs across all of them: between rows when `vertical`
// (a height no box spans), else between columns.
inline std::vector<std::vector<Placed>> splitAtGaps(std::vector<Placed> boxes, bool vertical)
{
    const auto low = [vertical](const Placed& p) { return vertical ? p.first.top() : p.first.left(); };
    const auto high = [vertical](const Placed& p) { return vertical ? p.first.bottom() : p.first.right(); };
    std::stable_sort(boxes.begin(), boxes.end(), [&](const Placed& a, const Placed& b) { return low(a) < low(b); });
    std::vector<std::vector<Placed>> parts;
    int reach = 0;
    for (const Placed& box : boxes) {
        if (parts.empty() || low(box) > reach)
            parts.emplace_back();
        parts.back().push_back(box);
        reach = parts.back().size() == 1 ? high(box) : std::max(reach, high(box));
    }
    return parts;
}

// Reading order by cuts: rows from the top, and within a row columns from the left, each
// read the same way; boxes that overlap with no gap between them go by their top, then left.
inline void appendInReadingOrder(std::vector<Placed> boxes, std::vector<QWidget*>& ordered)
{
    if (boxes.size() > 1) {
        std::vector<std::vector<Placed>> parts = splitAtGaps(boxes, true);
        if (parts.size() == 1)
            parts = splitAtGaps(boxes, false);
        if (parts.size() > 1) {
            for (std::vector<Placed>& part : parts)
                appendInReadingOrder(std::move(part), ordered);
            return;
        }
        std::stable_sort(boxes.begin(), boxes.end(), [](const Placed& a, const Placed& b) {
            return a.first.top() != b.first.top() ? a.first.top() < b.first.top() : a.first.left() < b.first.left();
        });
    }
    for (const Placed& box : boxes)
        ordered.push_back(box.second);
}

} // namespace tabwalk

// The widgets of `container` Tab can stop on, as a person reads them: rows of controls from the
// top, and within a row its columns from the left, each read the same way.
inline std::vector<QWidget*> tabStopsInReadingOrder(QWidget* container)
{
    std::vector<tabwalk::Placed> boxes;
    for (QWidget* widget : container->findChildren<QWidget*>()) {
        if (isTabStop(widget))
            boxes.emplace_back(QRect(widget->mapTo(container, QPoint(0, 0)), widget->size()), widget);
    }
    std::vector<QWidget*> ordered;
    tabwalk::appendInReadingOrder(std::move(boxes), ordered);
    return ordered;
}

// Gives `from` the focus as Tab would, then presses Tab (Shift+Tab when `backwards`) at the
// focused widget and lists where the focus stops, for as long as it stays inside `container`
// and reaches no widget twice.
inline std::vector<QWidget*> tabWalk(QWidget* container, QWidget* from, bool backwards = false)
{
    from->setFocus(backwards ? Qt::BacktabFocusReason : Qt::TabFocusReason);
    std::vector<QWidget*> walk;
    for (QWidget* focus = QApplication::focusWidget(); focus && focus != container && container->isAncestorOf(focus); focus = QApplication::focusWidget()) {
        if (std::find(walk.begin(), walk.end(), focus) != walk.end())
            break;
        walk.push_back(focus);
        QTest::keyClick(focus, backwards ? Qt::Key_Backtab : Qt::Key_Tab, backwards ? Qt::ShiftModifier : Qt::NoModifier);
    }
    return walk;
}

// What a person reads on each widget of a list, for failure messages.
inline std::vector<std::string> widgetNames(const std::vector<QWidget*>& widgets)
{
    std::vector<std::string> names;
    for (const QWidget* widget : widgets) {
        QString name = widget->accessibleName();
        if (name.isEmpty())
            name = widget->objectName();
        if (name.isEmpty())
            name = widget->toolTip();
        names.push_back(QStringLiteral("%1 \"%2\"").arg(QString::fromLatin1(widget->metaObject()->className()), name).toStdString());
    }
    return names;
}

} // namespace tolvo::test
