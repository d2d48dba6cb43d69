#include "ui/OuterFocusRing.h"

#include "ui/PanelPainting.h"
#include "ui/WindowFocus.h"

#include <QAbstractScrollArea>
#include <QEvent>
#include <QPainter>


namespace tolvo {

namespace {

constexpr char ringProperty[] = "outerFocusRing";

// Where the ring of `control` lies: the content a scroll area scrolls, or the window.
QWidget* ringHolder(QWidget* control)
{
    QWidget* holder = control->parentWidget();
    while (holder && !holder->isWindow()) {
        QWidget* up = holder->parentWidget();
        if (up && qobject_cast<QAbstractScrollArea*>(up->parentWidget()) && static_cast<QAbstractScrollArea*>(up->parentWidget())->viewport() == up)
            break;
        holder = up;
    }
    return holder;
}

} // namespace

OuterFocusRing::OuterFocusRing(QWidget* control, std::function<QRectF()> face, qreal radius)
    : QWidget(control)
    , m_control(control)
    , m_face(std::move(face))
    , m_radius(radius)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    control->setProperty(ringProperty, QVariant::fromValue(static_cast<QObject*>(this)));
    control->installEventFilter(this);
    // The ring goes with its control, wherever it lies by then.
    connect(control, &QObject::destroyed, this, &QObject::deleteLater);
    hide();
}

OuterFocusRing::~OuterFocusRing()
{
    if (m_control)
        m_control->setProperty(ringProperty, QVariant());
}

OuterFocusRing* OuterFocusRing::of(const QWidget* control)
{
    return control ? qobject_cast<OuterFocusRing*>(control->property(ringProperty).value<QObject*>()) : nullptr;
}

void OuterFocusRing::moveTo(QWidget* holder)
{
    for (const QPointer<QWidget>& watched : m_watched) {
        if (watched)
            watched->removeEventFilter(this);
    }
    m_watched.clear();
    setParent(holder);
    hide();
    for (QWidget* ancestor = m_control->parentWidget(); ancestor && ancestor != holder; ancestor = ancestor->parentWidget()) {
        ancestor->installEventFilter(this);
        m_watched.emplace_back(ancestor);
    }
}

bool OuterFocusRing::eventFilter(QObject*, QEvent* event)
{
    switch (event->type()) {
    case QEvent::ParentChange:
    case QEvent::FocusIn:
    case QEvent::FocusOut:
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::Hide:
    case QEvent::EnabledChange:
        follow();
        break;
    default:
        break;
    }
    return false;
}

void OuterFocusRing::follow()
{
    if (!m_control)
        return;
    // Where the ring lies may change as the control's panel is put together.
    QWidget* holder = ringHolder(m_control);
    if (holder && holder != parentWidget())
        moveTo(holder);
    // The focus is the control's own once its focus-in arrives; it has gone at its focus-out.
    const bool shown = holder && m_control->isVisible() && showsKeyboardFocus(m_control);
    if (shown) {
        const QRectF face = m_face().translated(m_control->mapTo(holder, QPoint(0, 0)));
        const qreal reach = focusRingOutset + 1;
        setGeometry(face.adjusted(-reach, -reach, reach, reach).toAlignedRect());
        raise();
        update();
    }
    setVisible(shown);
}

void OuterFocusRing::paintEvent(QPaintEvent*)
{
    if (!m_control)
        return;
    QPainter painter(this);
    const QRectF face = m_face().translated(m_control->mapTo(parentWidget(), QPoint(0, 0)) - pos());
    paintFocusRingAround(painter, face, m_radius);
}

} // namespace tolvo
