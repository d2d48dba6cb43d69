#include "ui/PanelTextArea.h"

#include "ui/GuardedTextEdit.h"
#include "ui/PanelPainting.h"
#include "ui/PanelScrollBar.h"
#include "ui/PanelText.h"
#include "ui/TextStyle.h"
#include "ui/WindowTheme.h"

#include <QAbstractTextDocumentLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextLayout>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace tolvo {

namespace {

constexpr int textAreaRadius = 8;
// The text stands this far inside the field, more on the rounded fill. The document itself has
// no margin, so that a scrolled field shows whole lines and nothing of the lines beyond them.
constexpr int textAreaInset = 2;
constexpr int textAreaFillPadding = 4;

} // namespace

PanelTextArea::PanelTextArea(std::string_view placeholderKey, QWidget* parent)
    : QWidget(parent)
    , m_edit(new GuardedTextEdit(this))
{
    const QString placeholder = localizedText(placeholderKey);
    setAccessibleName(placeholder);
    m_edit->setAccessibleName(placeholder);
    m_edit->setPlaceholderText(placeholder);
    m_edit->setTabChangesFocus(true);
    m_edit->setFrameShape(QFrame::NoFrame);
    m_edit->setLineWrapMode(QTextEdit::WidgetWidth);
    m_edit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_edit->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    stylePanelScrollBar(m_edit->verticalScrollBar());
    m_edit->setFont(textStyleFont(TextStyle::body));
    m_edit->setDocumentMargin(0);
    m_edit->setAttribute(Qt::WA_MacShowFocusRect, false);
    m_edit->viewport()->setAutoFillBackground(false);
    QPalette palette = m_edit->palette();
    palette.setColor(QPalette::Base, Qt::transparent);
    m_edit->setPalette(palette);
    m_edit->installEventFilter(this);
    auto* layout = new QVBoxLayout(this);
    setStyle(Style::roundedBorder);
    layout->addWidget(m_edit);
    setFocusProxy(m_edit);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);

    connect(m_edit->document(), &QTextDocument::contentsChanged, this, [this] {
        updateHeight();
        // The document also says so when only how it shows its text changed (the emoji set anew).
        const QString typed = text();
        if (m_settingText || typed == m_reportedText)
            return;
        m_reportedText = typed;
        if (onEdit)
            onEdit(typed);
    });
    connect(m_edit->verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) { alignScrollToLines(value); });
    // The text is laid out again at the field's width only once the field is shown and sized.
    connect(m_edit->document()->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, this, [this] { updateHeight(); });
    updateHeight();
}

void PanelTextArea::setLineBounds(int minLines, int maxLines)
{
    m_minLines = std::max(1, minLines);
    m_maxLines = std::max(m_minLines, maxLines);
    updateHeight();
}

void PanelTextArea::setStyle(Style style)
{
    m_style = style;
    const int inset = textAreaInset + (style == Style::roundedBorder ? textAreaFillPadding : 0);
    layout()->setContentsMargins(inset, inset, inset, inset);
    updateHeight();
    update();
}

void PanelTextArea::setText(const QString& text)
{
    m_settingText = true;
    m_edit->showModelText(text);
    m_settingText = false;
    m_reportedText = m_edit->text();
}

QString PanelTextArea::text() const
{
    return m_edit->text();
}

QTextEdit* PanelTextArea::editor() const
{
    return m_edit;
}

int PanelTextArea::lineCount() const
{
    // Make sure every block is laid out at the current width.
    m_edit->document()->documentLayout()->documentSize();
    int lines = 0;
    for (QTextBlock block = m_edit->document()->begin(); block.isValid(); block = block.next())
        lines += block.layout() ? std::max(1, block.layout()->lineCount()) : 1;
    return std::max(1, lines);
}

int PanelTextArea::visibleLines() const
{
    return m_visibleLines;
}

qreal PanelTextArea::lineHeight() const
{
    // The height of a line as the document lays it out (its leading and rounding included).
    const QTextBlock first = m_edit->document()->begin();
    m_edit->document()->documentLayout()->documentSize();
    if (first.isValid() && first.layout() && first.layout()->lineCount() > 0)
        return first.layout()->lineAt(0).height();
    return QFontMetricsF(m_edit->font()).lineSpacing();
}

int PanelTextArea::heightForLines(int lines) const
{
    // The lines as laid out, each as tall as its text (a line in the face of another script may
    // be taller than the first), and any line the text does not fill as tall as the first.
    m_edit->document()->documentLayout()->documentSize();
    qreal height = 0;
    int counted = 0;
    for (QTextBlock block = m_edit->document()->begin(); block.isValid() && counted < lines; block = block.next()) {
        const QTextLayout* layout = block.layout();
        for (int i = 0; layout && i < layout->lineCount() && counted < lines; ++i, ++counted)
            height += layout->lineAt(i).height();
    }
    height += (lines - counted) * lineHeight();
    const QMargins outer = layout()->contentsMargins();
    return int(std::ceil(height)) + outer.top() + outer.bottom();
}

void PanelTextArea::alignScrollToLines(int value)
{
    // Wheel steps and lines of a fractional height would leave a line cut at the top edge; the
    // nearest line boundary still shows the caret's line.
    const qreal line = lineHeight();
    QScrollBar* bar = m_edit->verticalScrollBar();
    if (line <= 0 || value >= bar->maximum())
        return;
    const int aligned = std::min(bar->maximum(), int(std::lround(std::round(value / line) * line)));
    if (aligned != value)
        bar->setValue(aligned);
}

QSize PanelTextArea::sizeHint() const
{
    return { 160, heightForLines(m_visibleLines) };
}

QSize PanelTextArea::minimumSizeHint() const
{
    return { 40, heightForLines(m_visibleLines) };
}

void PanelTextArea::updateHeight()
{
    const int lines = std::clamp(lineCount(), m_minLines, m_maxLines);
    const int height = heightForLines(lines);
    if (lines == m_visibleLines && this->height() == height)
        return;
    m_visibleLines = lines;
    setFixedHeight(height);
    updateGeometry();
}

void PanelTextArea::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // A new width wraps the text anew.
    updateHeight();
}

void PanelTextArea::paintEvent(QPaintEvent*)
{
    if (m_style != Style::roundedBorder)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    paintRoundedShape(painter, QRectF(rect()), textAreaRadius, WindowTheme::colors().tertiaryFill);
    if (m_edit->hasFocus())
        paintFocusRing(painter, QRectF(rect()), textAreaRadius);
}

bool PanelTextArea::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_edit) {
        if (event->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            // Every Return is a plain line break, never a line separator or a paragraph of rich text.
            if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
                && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))) {
                m_edit->textCursor().insertText(QStringLiteral("\n"));
                m_edit->ensureCursorVisible();
                return true;
            }
        }
        if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)
            update();
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace tolvo
