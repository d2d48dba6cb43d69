#include "ui/TabOrder.h"

#include <QLayout>
#include <QWidget>

#include <unordered_set>
#include <vector>

namespace tolvo {

namespace {

// The widgets inside a container in the order its layouts place them, each container before
// what it holds; a widget that hands its focus to a child of its own counts as one, with that
// child.
struct LaidOutWidgets {
    std::vector<QWidget*> order;
    std::unordered_set<const QWidget*> seen;

    void visitChildren(const QWidget& widget)
    {
        if (const QLayout* layout = widget.layout())
            visitLayout(*layout);
        // Children placed without a layout (a scroll area's content) follow in the order made.
        for (QObject* child : widget.children()) {
            if (auto* childWidget = qobject_cast<QWidget*>(child))
                visitWidget(childWidget);
        }
    }

    void visitLayout(const QLayout& layout)
    {
        for (int i = 0; i < layout.count(); ++i) {
            QLayoutItem* item = layout.itemAt(i);
            if (QWidget* widget = item->widget())
                visitWidget(widget);
            else if (const QLayout* inner = item->layout())
                visitLayout(*inner);
        }
    }

    void visitWidget(QWidget* widget)
    {
        if (widget->isWindow() || !seen.insert(widget).second)
            return;
        order.push_back(widget);
        const QWidget* proxy = widget->focusProxy();
        if (!proxy || !widget->isAncestorOf(proxy))
            visitChildren(*widget);
    }
};

// Qt moves in the Tab order only widgets that take the focus: each widget moved takes it for the
// moment of the move. A focus policy set on a widget passes on to its focus proxies, so theirs are
// kept too and put back after it.
class FocusPoliciesHeld {
public:
    ~FocusPoliciesHeld()
    {
        for (const auto& [widget, policy] : m_held)
            widget->setFocusPolicy(policy);
    }

    void letTakeFocus(QWidget* widget)
    {
        if (widget->focusPolicy() != Qt::NoFocus)
            return;
        m_held.emplace_back(widget, Qt::NoFocus);
        for (QWidget* proxy = widget->focusProxy(); proxy; proxy = proxy->focusProxy())
            m_held.emplace_back(proxy, proxy->focusPolicy());
        widget->setFocusPolicy(Qt::TabFocus);
    }

private:
    std::vector<std::pair<QWidget*, Qt::FocusPolicy>> m_held;
};

} // namespace

void orderTabStopsAsLaidOut(QWidget* container)
{
    if (!container)
        return;
    LaidOutWidgets laidOut;
    laidOut.seen.insert(container);
    laidOut.visitChildren(*container);
    if (laidOut.order.empty())
        return;
    FocusPoliciesHeld held;
    held.letTakeFocus(container);
    QWidget* previous = container;
    for (QWidget* widget : laidOut.order) {
        held.letTakeFocus(widget);
        QWidget::setTabOrder(previous, widget);
        previous = widget;
    }
}

} // namespace tolvo
