#include "ui/PanelNumberField.h"

#include "platform/localized/Localized.h"
#include "ui/FieldUndo.h"
#include "ui/ModelBinding.h"
#include "ui/PanelPainting.h"
#include "ui/PanelText.h"
#include "ui/TextStyle.h"
#include "ui/WindowTheme.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <limits>

namespace tolvo {

PanelNumberField::PanelNumberField(std::string_view titleKey, QWidget* parent) : QWidget(parent), m_edit(new QLineEdit(this))
{
    const QString title = localizedText(titleKey);
    setAccessibleName(title);
    m_edit->setAccessibleName(title);
    m_edit->setFrame(false);
    m_edit->setFont(textStyleFont(TextStyle::callout));
    m_edit->setAttribute(Qt::WA_MacShowFocusRect, false);
    QPalette palette = m_edit->palette();
    palette.setColor(QPalette::Base, Qt::transparent);
    m_edit->setPalette(palette);
    m_edit->installEventFilter(this);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(7, 0, 7, 0);
    layout->addWidget(m_edit);
    setFixedHeight(24);
    setFocusProxy(m_edit);
    limitUndoToTyping(m_edit);
    QObject::connect(m_edit, &QLineEdit::returnPressed, this, [this] {
        if (!draft())
            showValue();
        if (onSubmit)
            onSubmit();
        // The typing is now the document's to undo.
        forgetTyping(m_edit);
    });
    showValue();
}

void PanelNumberField::setValue(std::int64_t value)
{
    m_value = value;
    showValue();
}

void PanelNumberField::showValue()
{
    const QString text = currentLocale().toString(qlonglong(m_value)).remove(currentLocale().groupSeparator());
    showModelText(m_edit, text);
}

std::optional<std::int64_t> PanelNumberField::draft() const
{
    return parse(m_edit->text());
}

std::optional<std::int64_t> PanelNumberField::parse(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    // Plain digits of any length, so a long run saturates instead of failing.
    qsizetype start = trimmed.front() == u'-' || trimmed.front() == u'+' ? 1 : 0;
    if (start < trimmed.size()) {
        bool ascii = true;
        for (qsizetype i = start; i < trimmed.size() && ascii; ++i)
            ascii = trimmed[i] >= u'0' && trimmed[i] <= u'9';
        if (ascii) {
            const bool negative = trimmed.front() == u'-';
            constexpr std::int64_t limit = std::numeric_limits<std::int64_t>::max();
            std::int64_t value = 0;
            for (qsizetype i = start; i < trimmed.size(); ++i) {
                const int digit = trimmed[i].unicode() - u'0';
                if (value > (limit - digit) / 10) {
                    value = limit;
                    break;
                }
                value = value * 10 + digit;
            }
            return negative ? -value : value;
        }
    }
    // The locale checks that grouping separators stand where it puts them ("1,500", not "1,5").
    bool ok = false;
    const qlonglong value = currentLocale().toLongLong(trimmed, &ok);
    if (!ok)
        return std::nullopt;
    return std::int64_t(value);
}

QSize PanelNumberField::sizeHint() const
{
    return { 60, 24 };
}

void PanelNumberField::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    paintRoundedShape(painter, QRectF(rect()), 6, WindowTheme::colors().tertiaryFill);
    if (m_edit->hasFocus())
        paintFocusRing(painter, QRectF(rect()), 6);
}

bool PanelNumberField::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_edit) {
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
            showValue();
            return true;
        }
        if (event->type() == QEvent::FocusOut && !draft())
            showValue();
        if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)
            update();
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace tolvo
