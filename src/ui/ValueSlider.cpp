#include "ui/ValueSlider.h"

#include "platform/localized/Localized.h"
#include "ui/PanelPainting.h"
#include "ui/PanelText.h"
#include "ui/ReadoutFormat.h"
#include "ui/TextStyle.h"
#include "ui/WindowFocus.h"
#include "ui/WindowTheme.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>
#include <cmath>
#include <utility>

namespace tolvo {

namespace {
constexpr qreal knobRadius = 7;
constexpr qreal trackHeight = 4;
}

// The readout: caption digits on the tertiary fill, as wide as the widest value of its range.
class ReadoutLabel : public QWidget {
public:
    explicit ReadoutLabel(QWidget* parent) : QWidget(parent) { setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed); }

    void setText(const QString& text)
    {
        if (text == m_text)
            return;
        m_text = text;
        updateGeometry();
        update();
    }
    const QString& text() const { return m_text; }
    void reserve(const QStringList& samples)
    {
        const QFontMetrics metrics(textStyleFont(TextStyle::caption));
        m_reserved = 0;
        for (const QString& sample : samples)
            m_reserved = std::max(m_reserved, metrics.horizontalAdvance(sample));
        updateGeometry();
    }
    QSize sizeHint() const override
    {
        const QFontMetrics metrics(textStyleFont(TextStyle::caption));
        return { std::max(m_reserved, metrics.horizontalAdvance(m_text)) + 12, metrics.height() + 4 };
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        const ThemeColors& c = WindowTheme::colors();
        if (!isEnabled())
            painter.setOpacity(0.5);
        paintRoundedShape(painter, rect(), 5, c.tertiaryFill);
        painter.setFont(textStyleFont(TextStyle::caption));
        painter.setPen(c.secondaryLabel);
        painter.drawText(rect().adjusted(6, 0, -6, 0), Qt::AlignVCenter | Qt::AlignRight | Qt::TextSingleLine, m_text);
    }

private:
    QString m_text;
    int m_reserved = 0;
};

FloatSlider::FloatSlider(QWidget* parent)
    : QWidget(parent)
{
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAttribute(Qt::WA_Hover);
}

QSize FloatSlider::sizeHint() const
{
    return { 160, 20 };
}

bool FloatSlider::hasRange() const
{
    return m_lower <= m_upper;
}

void FloatSlider::setRange(float lower, float upper)
{
    m_lower = lower;
    m_upper = upper;
    // An empty range cannot be used; the value itself is left as it is.
    setEnabled(hasRange());
    update();
}

void FloatSlider::setValue(float value)
{
    if (m_dragging) {
        m_heldValue = value;
        return;
    }
    if (value == m_value)
        return;
    m_value = value;
    update();
}

qreal FloatSlider::trackLeft() const
{
    return knobRadius + 1;
}

qreal FloatSlider::trackWidth() const
{
    return std::max<qreal>(1, width() - 2 * (knobRadius + 1));
}

QPointF FloatSlider::knobCentre(float value) const
{
    qreal t = 0;
    if (hasRange() && m_upper > m_lower && std::isfinite(value))
        t = std::clamp<qreal>((qreal(value) - m_lower) / (qreal(m_upper) - m_lower), 0, 1);
    else if (value > m_upper)
        t = 1;
    return { trackLeft() + t * trackWidth(), height() / 2.0 };
}

float FloatSlider::valueAt(qreal x) const
{
    const qreal t = std::clamp<qreal>((x - trackLeft()) / trackWidth(), 0, 1);
    return float(m_lower + t * (qreal(m_upper) - m_lower));
}

void FloatSlider::userSet(float value)
{
    if (!hasRange())
        return;
    value = std::clamp(value, m_lower, m_upper);
    m_value = value;
    update();
    if (onUserChange)
        onUserChange(value);
}

void FloatSlider::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const ThemeColors& c = WindowTheme::colors();
    if (!isEnabled())
        painter.setOpacity(0.45);
    const qreal cy = height() / 2.0;
    const QRectF track(trackLeft() - 2, cy - trackHeight / 2, trackWidth() + 4, trackHeight);
    paintRoundedShape(painter, track, trackHeight / 2, c.fill);
    const QPointF knob = knobCentre(m_value);
    QRectF filled = track;
    filled.setRight(knob.x());
    if (filled.width() > 0)
        paintRoundedShape(painter, filled, trackHeight / 2, isEnabled() ? c.accent : c.secondaryLabel);
    const QRectF knobRect(knob.x() - knobRadius, cy - knobRadius, 2 * knobRadius, 2 * knobRadius);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 0, 40));
    painter.drawEllipse(knobRect.translated(0, 0.5).adjusted(-0.5, -0.5, 0.5, 0.5));
    painter.setBrush(WindowTheme::appearance() == Appearance::dark ? QColor(0xE6, 0xE6, 0xE9) : QColor(Qt::white));
    painter.setPen(QPen(c.separator, 0.5));
    painter.drawEllipse(knobRect);
    if (showsKeyboardFocus(this)) {
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(c.focusRing, 2.5));
        painter.drawEllipse(knobRect.adjusted(-1.5, -1.5, 1.5, 1.5));
    }
}

void FloatSlider::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !hasRange()) {
        QWidget::mousePressEvent(event);
        return;
    }
    const QPointF knob = knobCentre(m_value);
    const qreal x = event->position().x();
    // Grabbing the knob keeps it where it was taken; a click on the track jumps there.
    m_grabOffset = std::abs(x - knob.x()) <= knobRadius + 1 ? x - knob.x() : 0;
    m_dragging = true;
    m_gesture.emplace();
    // Moves without a button reach us only while tracking: that is how a lost release shows.
    setMouseTracking(true);
    m_heldValue.reset();
    if (m_grabOffset == 0)
        userSet(valueAt(x));
    event->accept();
}

void FloatSlider::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_dragging)
        return;
    if (!(event->buttons() & Qt::LeftButton)) {
        // The release went elsewhere: finish as released.
        endDrag();
        return;
    }
    userSet(valueAt(event->position().x() - m_grabOffset));
    event->accept();
}

void FloatSlider::mouseReleaseEvent(QMouseEvent* event)
{
    if (!m_dragging)
        return;
    endDrag();
    event->accept();
}

void FloatSlider::endDrag()
{
    if (!m_dragging)
        return;
    m_dragging = false;
    m_gesture.reset();
    setMouseTracking(false);
    const std::optional<float> held = std::exchange(m_heldValue, std::nullopt);
    if (held && *held != m_value) {
        m_value = *held;
        update();
        if (onHeldValueShown)
            onHeldValueShown();
    }
}

bool FloatSlider::event(QEvent* event)
{
    switch (event->type()) {
    // A drag whose release will never come here ends as released.
    case QEvent::Hide:
    case QEvent::WindowDeactivate:
    case QEvent::UngrabMouse:
    // Disabled, it is sent no more pointer events; enabled, it had none to drag with.
    case QEvent::EnabledChange:
        endDrag();
        break;
    default:
        break;
    }
    return QWidget::event(event);
}

void FloatSlider::keyPressEvent(QKeyEvent* event)
{
    if (!hasRange()) {
        QWidget::keyPressEvent(event);
        return;
    }
    // Stepping starts from the shown value brought into the range.
    const float from = std::isfinite(m_value) ? std::clamp(m_value, m_lower, m_upper) : m_lower;
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Down: userSet(from - m_step); break;
    case Qt::Key_Right:
    case Qt::Key_Up: userSet(from + m_step); break;
    case Qt::Key_PageDown: userSet(from - 10 * m_step); break;
    case Qt::Key_PageUp: userSet(from + 10 * m_step); break;
    case Qt::Key_Home: userSet(m_lower); break;
    case Qt::Key_End: userSet(m_upper); break;
    default: QWidget::keyPressEvent(event); return;
    }
    event->accept();
}

ValueSlider::ValueSlider(std::string_view labelKey, const QString& unit, int fractionDigits, QWidget* parent)
    : QWidget(parent)
    , m_unit(unit)
    , m_fractionDigits(std::max(0, fractionDigits))
{
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(4);
    auto* header = new QHBoxLayout;
    header->setSpacing(6);
    m_label = new QLabel(localizedText(labelKey), this);
    m_label->setTextFormat(Qt::PlainText);
    m_label->setFont(textStyleFont(TextStyle::callout));
    m_readout = new ReadoutLabel(this);
    header->addWidget(m_label);
    header->addStretch(1);
    header->addWidget(m_readout);
    stack->addLayout(header);
    m_slider = new FloatSlider(this);
    m_slider->setStep(float(std::pow(10.0, -m_fractionDigits)));
    m_slider->setAccessibleName(m_label->text());
    m_slider->onUserChange = [this](float value) {
        updateReadout();
        if (onChange)
            onChange(value);
    };
    m_slider->onHeldValueShown = [this] { updateReadout(); };
    stack->addWidget(m_slider);
    setAccessibleName(m_label->text());
    updateReadout();
}

void ValueSlider::setRange(float lower, float upper)
{
    m_slider->setRange(lower, upper);
    m_readout->reserve(readoutWidthSamples(lower, upper, m_fractionDigits, m_unit, currentLocale()));
}

void ValueSlider::setValue(float value)
{
    m_slider->setValue(value);
    updateReadout();
}

float ValueSlider::value() const
{
    return m_slider->value();
}

QString ValueSlider::readoutText() const
{
    return m_readout->text();
}

void ValueSlider::updateReadout()
{
    const QString text = formatReadout(m_slider->value(), m_fractionDigits, m_unit, currentLocale());
    m_readout->setText(text);
    m_slider->setValueText(text);
}

} // namespace tolvo
