/*
 * Surrounds a frameless, see-through QLineEdit with a widget that paints the fill, the optional
 * symbol and the focus ring around it. The line edit holds the text and the focus, so an event
 * filter on it tells the outer widget when to repaint. The same filter, together with the text
 * signal, moves the cursor back to the start once showStartWhenIdle() has been called.
 */
#include "ui/PanelTextField.h"

#include "ui/PanelPainting.h"
#include "ui/SymbolIcon.h"
#include "ui/TextStyle.h"
#include "ui/WindowTheme.h"

#include <QEvent>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace tolvo {

namespace {

// As the menu and button fields' face.
constexpr int fieldPaddingX = 10;
constexpr int fieldPaddingY = 6;
constexpr qreal fieldRadius = 8;
constexpr int leadingSymbolBox = 16;

} // namespace

PanelTextField::PanelTextField(QWidget* parent)
    : QWidget(parent)
    , m_edit(new QLineEdit(this))
{
    m_edit->setFrame(false);
    m_edit->setFont(textStyleFont(TextStyle::body));
    m_edit->setAttribute(Qt::WA_MacShowFocusRect, false);
    m_edit->setTextMargins(0, 0, 0, 0);
    QPalette palette = m_edit->palette();
    // The fill is painted by the outer widget, and an opaque base colour would cover it.
    palette.setColor(QPalette::Base, Qt::transparent);
    m_edit->setPalette(palette);
    m_edit->installEventFilter(this);
    auto* layout = new QHBoxLayout(this);
    // The line edit keeps a couple of points of its own inside.
    layout->setContentsMargins(fieldPaddingX - 2, 0, fieldPaddingX - 2, 0);
    layout->addWidget(m_edit);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFocusProxy(m_edit);
}

void PanelTextField::setLeadingSymbol(const QString& systemName)
{
    m_leadingSymbol = systemName;
    // Without a symbol this is 10 - 2 = 8. With one it is 8 + 16 + 4 = 28: the symbol is painted
    // from 8 to 24 and a gap of 4 follows.
    const int left = fieldPaddingX - 2 + (systemName.isEmpty() ? 0 : leadingSymbolBox + 4);
    layout()->setContentsMargins(left, 0, fieldPaddingX - 2, 0);
    update();
}

void PanelTextField::showStartWhenIdle()
{
    // A second call would connect the handler again.
    if (m_showsStartWhenIdle)
        return;
    m_showsStartWhenIdle = true;
    // Text set by the owner, not typed, while the field has no keys.
    connect(m_edit, &QLineEdit::textChanged, this, [this] {
        // setText() clears the line edit's modified flag and typing sets it, which tells the two
        // apart. setText() also leaves the cursor at the end, which would scroll a long text to
        // its tail.
        if (!m_edit->hasFocus() && !m_edit->isModified())
            m_edit->setCursorPosition(0);
    });
    // Text set before this call sends no further signal, so it is moved here.
    if (!m_edit->hasFocus())
        m_edit->setCursorPosition(0);
}

QSize PanelTextField::sizeHint() const
{
    const QFontMetrics metrics(m_edit->font());
    // A font 18 high gives 18 + 12 = 30; one lower than 16 still gives 28.
    return { 160, std::max(16, metrics.height()) + 2 * fieldPaddingY };
}

QSize PanelTextField::minimumSizeHint() const { return { 60, sizeHint().height() }; }

void PanelTextField::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (!isEnabled())
        painter.setOpacity(0.5);
    const ThemeColors& c = WindowTheme::colors();
    paintRoundedShape(painter, QRectF(rect()), fieldRadius, c.tertiaryFill);
    if (!m_leadingSymbol.isEmpty())
        paintSymbol(painter, QRectF(fieldPaddingX - 2, 0, leadingSymbolBox, height()), m_leadingSymbol, c.secondaryLabel, 14);
    if (m_edit->hasFocus())
        paintFocusRing(painter, QRectF(rect()), fieldRadius);
}

void PanelTextField::mousePressEvent(QMouseEvent* event)
{
    // The padding around the text is the field's too.
    m_edit->setFocus(Qt::MouseFocusReason);
    event->accept();
}

bool PanelTextField::eventFilter(QObject* watched, QEvent* event)
{
    if ((event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) && watched == m_edit)
        update();
    if (m_showsStartWhenIdle && event->type() == QEvent::FocusOut && watched == m_edit) {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason)
            m_edit->setCursorPosition(0);
    }
    // The base returns false, so the line edit still handles its own focus event.
    return QWidget::eventFilter(watched, event);
}

} // namespace tolvo
