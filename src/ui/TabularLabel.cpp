#include "ui/TabularLabel.h"

#include <QEasingCurve>
#include <QEvent>
#include <QPainter>
#include <QVariantAnimation>

#include "ui/PanelPainting.h"

#include <cmath>

namespace tolvo {

TabularLabel::TabularLabel(QWidget* parent)
    : QWidget(parent)
    , m_transition(new QVariantAnimation(this))
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    m_transition->setDuration(transitionMs);
    m_transition->setEasingCurve(QEasingCurve::InOutQuad);
    m_transition->setStartValue(0.0);
    m_transition->setEndValue(1.0);
    connect(m_transition, &QVariantAnimation::valueChanged, this, [this] { update(); });
    connect(m_transition, &QVariantAnimation::finished, this, [this] {
        m_previous.clear();
        update();
    });
}

void TabularLabel::setText(const QString& text)
{
    m_transition->stop();
    m_previous.clear();
    if (text == m_text)
        return;
    m_text = text;
    setAccessibleName(text);
    updateGeometry();
    update();
}

void TabularLabel::countUp(const QString& text)
{
    if (text == m_text)
        return;
    if (!panelAnimationsEnabled() || !isVisible() || m_text.isEmpty()) {
        setText(text);
        return;
    }
    // A transition still under way ends where it was going; the new one starts from there.
    m_previous = m_text;
    m_text = text;
    setAccessibleName(text);
    updateGeometry();
    m_transition->stop();
    m_transition->start();
}

bool TabularLabel::isTransitioning() const
{
    return m_transition->state() == QAbstractAnimation::Running;
}

const TabularDigits& TabularLabel::digits() const
{
    if (!m_digits || m_digits->font() != font())
        m_digits.emplace(font());
    return *m_digits;
}

QSize TabularLabel::sizeHint() const
{
    const QMargins margins = contentsMargins();
    // As tall as a label of the font, so the two sit alike in a layout.
    return QSize(int(std::ceil(digits().width(m_text))) + margins.left() + margins.right(),
                 fontMetrics().height() + margins.top() + margins.bottom());
}

QSize TabularLabel::minimumSizeHint() const
{
    return QSize(0, sizeHint().height());
}

void TabularLabel::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        m_digits.reset();
        updateGeometry();
    }
}

void TabularLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
    const QRectF box = contentsRect();
    const TabularDigits& set = digits();
    // Centred vertically as a label lays out its line.
    const double top = box.top() + (box.height() - set.height()) / 2;
    const double progress = m_transition->currentValue().toDouble();
    if (isTransitioning() && set.width(m_text) <= box.width() && set.width(m_previous) <= box.width()) {
        paintTransition(painter, top, progress);
        return;
    }
    set.draw(painter, QPointF(box.left(), top), set.elided(m_text, box.width()));
}

void TabularLabel::paintTransition(QPainter& painter, double top, double progress) const
{
    const TabularDigits& set = digits();
    // What stays: the common start and end of the two texts; what changes lies between.
    qsizetype head = 0;
    while (head < m_text.size() && head < m_previous.size() && m_text[head] == m_previous[head])
        ++head;
    qsizetype tail = 0;
    while (tail < m_text.size() - head && tail < m_previous.size() - head
           && m_text[m_text.size() - 1 - tail] == m_previous[m_previous.size() - 1 - tail])
        ++tail;
    const QString prefix = m_text.left(head);
    const QString oldMiddle = m_previous.mid(head, m_previous.size() - head - tail);
    const QString newMiddle = m_text.mid(head, m_text.size() - head - tail);
    const QString suffix = m_text.right(tail);

    const double left = contentsRect().left();
    const double middleLeft = left + set.width(prefix);
    const double rise = set.height() * 0.6;
    set.draw(painter, QPointF(left, top), prefix);
    painter.save();
    painter.setOpacity(1 - progress);
    set.draw(painter, QPointF(middleLeft, top - rise * progress), oldMiddle);
    painter.setOpacity(progress);
    set.draw(painter, QPointF(middleLeft, top + rise * (1 - progress)), newMiddle);
    painter.restore();
    const double middleWidth = set.width(oldMiddle) + (set.width(newMiddle) - set.width(oldMiddle)) * progress;
    set.draw(painter, QPointF(middleLeft + middleWidth, top), suffix);
}

} // namespace tolvo
