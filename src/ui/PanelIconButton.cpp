#include "ui/PanelIconButton.h"

#include "ui/PanelPainting.h"
#include "ui/PanelText.h"
#include "ui/SymbolIcon.h"
#include "ui/TextStyle.h"
#include "ui/WindowTheme.h"

#include <QPainter>
#include <QTimer>

namespace tolvo {

PanelIconButton::PanelIconButton(std::string_view titleKey, const QString& systemImage, std::function<void()> action, QWidget* parent)
    : PanelButton(parent)
    , m_systemImage(systemImage)
{
    const QString title = localizedText(titleKey);
    setAccessibleName(title);
    setToolTip(plainTooltip(title));
    setFixedSize(m_boxSize);
    connect(this, &QAbstractButton::clicked, this, [action = std::move(action)] {
        if (action)
            action();
    });
}

void PanelIconButton::setSystemImage(const QString& systemImage)
{
    m_systemImage = systemImage;
    update();
}

void PanelIconButton::setBoxSize(QSize size)
{
    m_boxSize = size;
    setFixedSize(size);
}

void PanelIconButton::setAccented(bool accented)
{
    if (accented == m_accented)
        return;
    m_accented = accented;
    update();
}

QPainterPath PanelIconButton::shape() const
{
    // The whole box is clickable, corners included.
    QPainterPath path;
    path.addRect(rect());
    return path;
}

void PanelIconButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const ThemeColors& c = WindowTheme::colors();
    if (isDown())
        paintRoundedShape(painter, rect(), 5, c.secondaryFill);
    else if (isHovered() && isEnabled())
        paintRoundedShape(painter, rect(), 5, c.quaternaryFill);
    QColor color = isDown() ? c.label : (m_accented ? c.accent : c.secondaryLabel);
    if (!isEnabled())
        color = withOpacity(color, 0.5);
    paintSymbol(painter, rect(), m_systemImage, color, 14);
    if (showsFocusRing())
        paintFocusRing(painter, rect(), 5);
}

PanelActionButton::PanelActionButton(const QString& title, const QString& systemImage, const QColor& tint, QWidget* parent)
    : PanelActionButton(title, systemImage, parent)
{
    m_tint = tint;
}

PanelActionButton::PanelActionButton(const QString& title, const QString& systemImage, QWidget* parent)
    : PanelButton(parent)
    , m_title(title)
    , m_systemImage(systemImage)
{
    setAccessibleName(title);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void PanelActionButton::setTint(const QColor& tint)
{
    m_tint = tint;
    update();
}

void PanelActionButton::setTitle(const QString& title)
{
    m_title = title;
    setAccessibleName(title);
    updateGeometry();
    update();
}

void PanelActionButton::setSystemImage(const QString& systemImage)
{
    m_systemImage = systemImage;
    updateGeometry();
    update();
}

void PanelActionButton::setBusy(bool busy)
{
    if (busy == m_busy)
        return;
    m_busy = busy;
    if (!m_spinner) {
        m_spinner = new QTimer(this);
        m_spinner->setInterval(80);
        connect(m_spinner, &QTimer::timeout, this, qOverload<>(&QWidget::update));
    }
    if (busy && panelAnimationsEnabled()) {
        m_spinnerClock.start();
        m_spinner->start();
    } else {
        m_spinner->stop();
    }
    updateGeometry();
    update();
}

QColor PanelActionButton::tint() const
{
    return m_tint.value_or(WindowTheme::colors().accent);
}

QSize PanelActionButton::sizeHint() const
{
    const QFontMetrics metrics(textStyleFont(TextStyle::callout, QFont::Medium));
    const int icon = m_systemImage.isEmpty() && !m_busy ? 0 : 12 + 5;
    return { metrics.horizontalAdvance(m_title) + icon + 24, metrics.height() + 14 };
}

QSize PanelActionButton::minimumSizeHint() const
{
    return { 40, sizeHint().height() };
}

QPainterPath PanelActionButton::shape() const
{
    return continuousRoundedRect(rect(), 8);
}

void PanelActionButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QColor color = tint();
    if (!isEnabled())
        painter.setOpacity(0.5);
    paintRoundedShape(painter, rect(), 8, withOpacity(color, isDown() ? 0.22 : isHovered() ? 0.16 : 0.12));
    const QFont font = textStyleFont(TextStyle::callout, QFont::Medium);
    const QFontMetrics metrics(font);
    const int icon = m_systemImage.isEmpty() && !m_busy ? 0 : 12 + 5;
    const int available = width() - 16 - icon;
    const QString text = metrics.elidedText(m_title, Qt::ElideRight, available);
    const int total = icon + metrics.horizontalAdvance(text);
    qreal x = (width() - total) / 2.0;
    if (m_busy) {
        const double turn = m_spinnerClock.isValid() ? double(m_spinnerClock.elapsed() % 960) / 960 : 0;
        paintSpinner(painter, QRectF(x, (height() - 12) / 2.0, 12, 12), color, turn);
        x += icon;
    } else if (icon) {
        paintSymbol(painter, QRectF(x, 0, 12, height()), m_systemImage, color, 12);
        x += icon;
    }
    painter.setFont(font);
    painter.setPen(color);
    painter.drawText(QRectF(x, 0, total - icon + 1, height()), Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, text);
    painter.setOpacity(1);
    if (showsFocusRing())
        paintFocusRing(painter, rect(), 8);
}

} // namespace tolvo
