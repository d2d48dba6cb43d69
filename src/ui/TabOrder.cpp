#include "ui/TabOrder.h"

#include <QLayout>
#include <QPointer>
#include <QWidget>

#include <unordered_set>
#include <vector>

namespace tolvo {

namespace {

// The widgets inside a container in the order its layouts place them, each before what it holds.
struct LaidOutWidgets {
    std::vector<QWidget*> order;
    std::unordered_set<const QWidget*> seen;

    void visitChildren(const QWidget& widget)
    {
        if (const QLayout* layout = widget.layout())
            visitLayout(*layout);
        // Children placed without a layout (a scroll area's viewport) follow in the order made.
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
        visitChildren(*widget);
    }
};

// Qt moves in the Tab order only widgets that take the focus, and moves a widget that hands its
// focus to a child together with whatever lies between them in the order. While the order is
// rewritten every widget takes the focus and hands it to nobody; both are put back afterwards.
class FocusChainRewrite {
public:
    ~FocusChainRewrite()
    {
        for (const Held& held : m_held) {
            if (held.widget)
                held.widget->setFocusPolicy(held.policy);
        }
        for (const Held& held : m_held) {
            if (held.widget && held.proxy)
                held.widget->setFocusProxy(held.proxy);
        }
    }

    void place(QWidget* widget, QWidget* after)
    {
        hold(widget);
        QWidget::setTabOrder(after, widget);
    }

    void hold(QWidget* widget)
    {
        m_held.push_back({ widget, widget->focusPolicy(), widget->focusProxy() });
        if (widget->focusProxy())
            widget->setFocusProxy(nullptr);
        if (widget->focusPolicy() == Qt::NoFocus)
            widget->setFocusPolicy(Qt::TabFocus);
    }

private:
    struct Held {
        QPointer<QWidget> widget;
        Qt::FocusPolicy policy;
        QPointer<QWidget> proxy;
    };
    std::vector<Held> m_held;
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
    FocusChainRewrite rewrite;
    rewrite.hold(container);
    QWidget* previous = container;
    for (QWidget* widget : laidOut.order) {
        rewrite.place(widget, previous);
        previous = widget;
    }
}

} // namespace tolvo
