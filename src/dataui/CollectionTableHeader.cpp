/*
 * Lays out the bar above the table: name and counts, an import's error message, the mode picker
 * and two buttons. The header decides nothing itself: its setters take what to show, and clicks go
 * to the two callbacks given at construction. The message is a widget of its own that wraps over a
 * limited number of lines, and its size hints, height and drawing all rest on the same line
 * layout, so the room it asks for matches what it paints. Minimum widths on the parts let long
 * names and messages shrink within the bar.
 */
#include "dataui/CollectionTableHeader.h"

#include "dataui/CollectionTableLayout.h"
#include "dataui/ModePicker.h"
#include "ui/OneLineLabel.h"
#include "ui/PanelIconButton.h"
#include "ui/PanelText.h"
#include "ui/TextStyle.h"
#include "ui/WindowTheme.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QTextLayout>
#include <QVBoxLayout>

#include <cmath>

namespace tolvo {

namespace {

constexpr int titlesLeastWidth = 56;
constexpr int modePickerLeastWidth = 112;

} // namespace

QStringList wrappedLines(const QString& text, const QFont& font, int width, int maxLines)
{
    QStringList lines;
    if (text.isEmpty() || width <= 0 || maxLines <= 0)
        return lines;
    QTextLayout layout(text, font);
    CollectionTableLayout::layOutLongText(layout, width, maxLines);
    for (int i = 0; i < layout.lineCount(); ++i) {
        const QTextLine line = layout.lineAt(i);
        // The line positions refer to the text the layout holds, so the pieces are cut from
        // layout.text() and not from the argument.
        lines << layout.text().mid(line.textStart(), line.textLength()).trimmed();
    }
    return lines;
}

CollectionHeaderMessage::CollectionHeaderMessage(const QFont& font, QWidget* parent)
    : QWidget(parent)
{
    setFont(font);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // Without this flag the layout would not ask heightForWidth() and the message would get the
    // height of a single line.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    // The same product heightForWidth() gives for maxLines lines, so the limit never cuts off a
    // line it asked for.
    setMaximumHeight(maxLines * int(std::ceil(QFontMetricsF(font).lineSpacing())));
}

void CollectionHeaderMessage::setText(const QString& text)
{
    if (text == m_text)
        return;
    m_text = text;
    setAccessibleName(text);
    // The size hints come from the text, so the layout has to ask for them again. Repainting alone
    // would keep the old width.
    updateGeometry();
    update();
}

QStringList CollectionHeaderMessage::shownLines() const { return wrappedLines(m_text, font(), width(), maxLines); }

QSize CollectionHeaderMessage::sizeHint() const
{
    const QFontMetricsF metrics(font());
    // The hint is for the message on one line. Rounding up and adding a pixel keeps it from
    // wrapping at its own preferred width.
    return { int(std::ceil(metrics.horizontalAdvance(m_text))) + 1, int(std::ceil(metrics.lineSpacing())) };
}

QSize CollectionHeaderMessage::minimumSizeHint() const
{
    // The narrowest width that still says the whole message on its lines, found by halving.
    int cut = std::min(sizeHint().width(), leastWidth);
    int whole = std::min(sizeHint().width(), wholeWidthMost);
    const auto isWhole = [&](int width) {
        const QStringList lines = wrappedLines(m_text, font(), width, maxLines);
        // Text that did not fit is recognised by the ellipsis ending its last line. An empty
        // message has no lines and counts as whole.
        return lines.isEmpty() || !lines.back().endsWith(QChar(0x2026));
    };
    // If even the widest allowed width cannot hold the message, that width is asked for and the
    // text stays shortened.
    if (!isWhole(whole))
        return { whole, sizeHint().height() };
    // The message fits at whole throughout, and the search stops once cut is right below it. With
    // cut 100, whole 200 and a message needing 130, the middles are 150, 125, 137, 131, 128, 129
    // and 130, and 130 is returned. For a short message both ends start equal and the loop does
    // not run.
    while (whole - cut > 1) {
        const int middle = (cut + whole) / 2;
        (isWhole(middle) ? whole : cut) = middle;
    }
    return { whole, sizeHint().height() };
}

int CollectionHeaderMessage::heightForWidth(int width) const
{
    // An empty message or a width of zero gives no lines but still counts as one, so the height
    // never drops to zero.
    const qsizetype lines = std::max<qsizetype>(1, wrappedLines(m_text, font(), width, maxLines).size());
    return int(lines) * int(std::ceil(QFontMetricsF(font()).lineSpacing()));
}

void CollectionHeaderMessage::paintEvent(QPaintEvent*)
{
    if (m_text.isEmpty())
        return;
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::WindowText));
    QTextLayout layout(m_text, font());
    CollectionTableLayout::layOutLongText(layout, width(), maxLines);
    // Without this check the next step would ask the layout for line -1.
    if (layout.lineCount() == 0)
        return;
    // Centred on the header's row as a label's lines are.
    const qreal height = layout.lineAt(layout.lineCount() - 1).rect().bottom();
    // Rounding puts the text on a whole pixel: 17 high in a widget of 30 it would start at 6.5 and
    // is drawn from 7.
    layout.draw(&painter, QPointF(0, std::round((this->height() - height) / 2)));
}

CollectionTableHeader::CollectionTableHeader(MockupDocument& document, std::function<void()> addMode, std::function<void()> addRow, QWidget* parent)
    : QWidget(parent)
    , m_name(new OneLineLabel(textStyleFont(TextStyle::title3, QFont::DemiBold), [](const ThemeColors& c) { return c.label; }, this))
    , m_summary(new OneLineLabel(textStyleFont(TextStyle::caption), [](const ThemeColors& c) { return c.secondaryLabel; }, this))
    , m_loadError(new CollectionHeaderMessage(textStyleFont(TextStyle::caption), this))
    , m_modePicker(new ModePicker(document, this))
    , m_addMode(new PanelActionButton(localizedText("Add Mode"), "globe", this))
    , m_addRow(new PanelActionButton(localizedText("Add Row"), "plus", this))
{
    setObjectName("collectionTableHeader");
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 10, 16, 10);
    row->setSpacing(12);

    // The name and counts share their place with an import's message. The place is as wide at
    // least with the message as without it, so the message never makes the window wider: the
    // names and the message give way within it.
    auto* lead = new QWidget(this);
    auto* leadRow = new QHBoxLayout(lead);
    leadRow->setContentsMargins(0, 0, 0, 0);
    leadRow->setSpacing(row->spacing());
    auto* titlesBox = new QWidget(lead);
    auto* titles = new QVBoxLayout(titlesBox);
    titles->setContentsMargins(0, 0, 0, 0);
    titles->setSpacing(2);
    titles->addWidget(m_name);
    titles->addWidget(m_summary);
    // The names keep their first letters beside the message.
    titlesBox->setMinimumWidth(titlesLeastWidth);
    leadRow->addWidget(titlesBox);
    m_loadError->hide();
    leadRow->addWidget(m_loadError, 1);
    // The room is reserved while the message is still hidden. With a spacing of 12 it comes to 56
    // + 12 = 68 pixels plus the message's least width.
    lead->setMinimumWidth(titlesLeastWidth + leadRow->spacing() + CollectionHeaderMessage::leastWidth);
    row->addWidget(lead, 1);
    row->addStretch(0);

    m_modePicker->hide();
    // However long the modes' names, the picker cuts them rather than widening the window.
    m_modePicker->setMinimumWidth(modePickerLeastWidth);
    row->addWidget(m_modePicker);

    // Fixed sizes keep both buttons whole, so a narrow header takes its space from the names, the
    // message and the picker.
    for (PanelActionButton* button : { m_addMode, m_addRow })
        button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_addMode->setToolTip(plainTooltip(localizedText("Add a mode, such as another language")));
    m_addRow->setToolTip(plainTooltip(localizedText("Add a row (Ctrl+Enter)")));
    connect(m_addMode, &QAbstractButton::clicked, this, [addMode = std::move(addMode)] { addMode(); });
    connect(m_addRow, &QAbstractButton::clicked, this, [addRow = std::move(addRow)] { addRow(); });
    row->addWidget(m_addMode);
    row->addWidget(m_addRow);
    updateColors();
}

void CollectionTableHeader::setName(const QString& name)
{
    // The table passes the name on every refresh, so unchanged text is not set again.
    if (m_name->text() != name)
        m_name->setText(name);
}

void CollectionTableHeader::setSummary(const QString& summary)
{
    if (m_summary->text() != summary)
        m_summary->setText(summary);
}

void CollectionTableHeader::setLoadError(const std::optional<QString>& message)
{
    m_loadError->setText(message.value_or(QString()));
    // Visibility follows whether there is a message at all. With none the text is cleared too, so
    // its accessible name does not keep the old error.
    m_loadError->setVisible(message.has_value());
}

void CollectionTableHeader::setShowsModePicker(bool shows) { m_modePicker->setVisible(shows); }

void CollectionTableHeader::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // The colours are set on child widgets, so they have to be set anew when the theme's palette
    // changes. Changing a child's palette sends this event to the child and not to the header, so
    // it does not repeat itself.
    if (event->type() == QEvent::PaletteChange)
        updateColors();
}

void CollectionTableHeader::updateColors()
{
    const ThemeColors& c = WindowTheme::colors();
    QPalette palette = m_loadError->palette();
    // WindowText is the role the message's paintEvent() takes its pen from. The rest of its
    // palette stays as it was.
    palette.setColor(QPalette::WindowText, c.red);
    m_loadError->setPalette(palette);
    m_addMode->setTint(c.secondaryLabel);
    m_addRow->setTint(c.accent);
}

} // namespace tolvo
