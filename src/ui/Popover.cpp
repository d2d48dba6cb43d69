#include "ui/Popover.h"

#include "platform/display/ScreenTranslucency.h"
#include "ui/PanelPainting.h"
#include "ui/WindowFocus.h"
#include "ui/WindowTheme.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>
#include <QVBoxLayout>

namespace tolvo {

namespace {
constexpr int arrowDepth = 8;
constexpr int arrowHalfWidth = 9;
constexpr int radius = 10;
constexpr int screenMargin = 6;
}

Popover::Popover(QWidget* parent)
    : QWidget(parent, Qt::Popup | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint)
{
    setAttribute(Qt::WA_DeleteOnClose, false);
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(12, 12, 12, 12);
    m_layout->setSpacing(8);
}

void Popover::setContent(QWidget* content)
{
    m_layout->addWidget(content);
}

void Popover::showFor(QWidget* anchor, Placement placement)
{
    present(QRect(anchor->mapToGlobal(QPoint(0, 0)), anchor->size()), anchor->screen(), anchor->layoutDirection() == Qt::RightToLeft, placement);
}

void Popover::showForRect(const QRect& target, QScreen* screen, Placement placement)
{
    present(target, screen, layoutDirection() == Qt::RightToLeft, placement);
}

void Popover::present(const QRect& target, QScreen* screen, bool rightToLeft, Placement placement)
{
    m_returnFocus = QApplication::focusWidget();
    m_placement = placement;
    chooseSurface();
    place(target, screen, rightToLeft, placement);
    show();
    // The first control of the content that Tab would reach takes the keys, with its ring when a
    // key opened the popover; a popover without one keeps them itself, so that Escape still
    // closes it.
    QWidget* taker = firstTabStop();
    if (!taker)
        taker = this;
    taker->setFocus(Qt::PopupFocusReason);
    noteKeyboardFocus(taker, lastInputCameFromKeyboard());
}

QWidget* Popover::firstTabStop() const
{
    for (QWidget* widget = nextInFocusChain(); widget && widget != this; widget = widget->nextInFocusChain()) {
        const QWidget* taker = widget->focusProxy() ? widget->focusProxy() : widget;
        if (isAncestorOf(widget) && widget->isVisible() && widget->isEnabled() && (taker->focusPolicy() & Qt::TabFocus))
            return widget;
    }
    return nullptr;
}

// A see-through window shows its rounded corners; without a compositing manager its clear pixels
// would show black, so it becomes opaque and takes the bubble's outline as its window shape.
// The choice is made while the window is hidden, as the surface cannot change while it shows.
void Popover::chooseSurface()
{
    const bool translucent = screenShowsTranslucency();
    if (isVisible() || (testAttribute(Qt::WA_WState_Created) && testAttribute(Qt::WA_TranslucentBackground) == translucent))
        return;
    if (testAttribute(Qt::WA_WState_Created))
        destroy();
    setAttribute(Qt::WA_TranslucentBackground, translucent);
    if (translucent)
        clearMask();
}

void Popover::place(const QRect& target, QScreen* screen, bool rtl, Placement placement)
{
    const QRect area = screen ? screen->availableGeometry().adjusted(screenMargin, screenMargin, -screenMargin, -screenMargin) : QRect(-100000, -100000, 200000, 200000);
    // Measured without the arrow's room of an earlier showing; wrapping content is as tall as its width needs.
    QMargins margins(m_padding, m_padding, m_padding, m_padding);
    m_layout->setContentsMargins(margins);
    ensurePolished();
    m_layout->activate();
    QSize body = sizeHint();
    if (m_layout->hasHeightForWidth())
        body.setHeight(m_layout->totalHeightForWidth(body.width()));
    QRect frame;
    if (placement == Placement::leading) {
        const int width = body.width() + arrowDepth;
        // Leading is left in left-to-right layouts; without room there the bubble goes to the other side.
        bool onLeft = !rtl;
        if (onLeft && target.left() - width < area.left())
            onLeft = false;
        else if (!onLeft && target.right() + width > area.right())
            onLeft = true;
        const int x = onLeft ? target.left() - width : target.right() + 1;
        int y = target.center().y() - body.height() / 2;
        y = std::clamp(y, area.top(), std::max(area.top(), area.bottom() - body.height()));
        frame = QRect(x, y, width, body.height());
        if (onLeft)
            margins.setRight(m_padding + arrowDepth);
        else
            margins.setLeft(m_padding + arrowDepth);
        const qreal tipX = onLeft ? frame.width() : 0;
        const qreal tipY = std::clamp<qreal>(target.center().y() - y, radius + arrowHalfWidth, frame.height() - radius - arrowHalfWidth);
        m_arrowTip = QPointF(tipX, tipY);
    } else {
        const int height = body.height() + arrowDepth;
        // Below when it fits there; where it fits on neither side, on the side with more room.
        const int roomBelow = area.bottom() - target.bottom();
        const int roomAbove = target.top() - area.top();
        const bool below = height <= roomBelow || (height > roomAbove && roomBelow >= roomAbove);
        int x = target.center().x() - body.width() / 2;
        x = std::clamp(x, area.left(), std::max(area.left(), area.right() - body.width()));
        const int y = below ? target.bottom() + 1 : target.top() - height;
        frame = QRect(x, y, body.width(), height);
        if (below)
            margins.setTop(m_padding + arrowDepth);
        else
            margins.setBottom(m_padding + arrowDepth);
        const qreal tipX = std::clamp<qreal>(target.center().x() - x, radius + arrowHalfWidth, frame.width() - radius - arrowHalfWidth);
        m_arrowTip = QPointF(tipX, below ? 0 : frame.height());
    }
    m_layout->setContentsMargins(margins);
    setGeometry(frame);
    if (!testAttribute(Qt::WA_TranslucentBackground))
        setMask(QRegion(shape().toFillPolygon().toPolygon(), Qt::WindingFill));
}

QPainterPath Popover::shape() const
{
    QRectF bubble = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPolygonF arrow;
    const QPointF tip = m_arrowTip;
    if (m_placement == Placement::leading) {
        const bool onRight = tip.x() > width() / 2;
        if (onRight)
            bubble.setRight(bubble.right() - arrowDepth);
        else
            bubble.setLeft(bubble.left() + arrowDepth);
        const qreal base = onRight ? bubble.right() - 1 : bubble.left() + 1;
        arrow << QPointF(base, tip.y() - arrowHalfWidth) << QPointF(onRight ? tip.x() - 0.5 : tip.x() + 0.5, tip.y()) << QPointF(base, tip.y() + arrowHalfWidth);
    } else {
        const bool onTop = tip.y() < height() / 2;
        if (onTop)
            bubble.setTop(bubble.top() + arrowDepth);
        else
            bubble.setBottom(bubble.bottom() - arrowDepth);
        const qreal base = onTop ? bubble.top() + 1 : bubble.bottom() - 1;
        arrow << QPointF(tip.x() - arrowHalfWidth, base) << QPointF(tip.x(), onTop ? tip.y() + 0.5 : tip.y() - 0.5) << QPointF(tip.x() + arrowHalfWidth, base);
    }
    QPainterPath arrowPath;
    arrowPath.addPolygon(arrow);
    arrowPath.closeSubpath();
    return continuousRoundedRect(bubble, radius).united(arrowPath);
}

void Popover::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const ThemeColors& c = WindowTheme::colors();
    // A hairline a little stronger than the separator, since the bubble floats over other content.
    painter.setPen(QPen(withOpacity(c.separator, WindowTheme::appearance() == Appearance::dark ? 1.6 : 1.8), 1));
    painter.setBrush(c.cardBackground);
    painter.drawPath(shape());
}

void Popover::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        close();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void Popover::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    if (m_returnFocus && m_returnFocus->isVisible())
        m_returnFocus->setFocus(Qt::PopupFocusReason);
    emit closed();
}

} // namespace tolvo
