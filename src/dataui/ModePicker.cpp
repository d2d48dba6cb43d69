/*
 * Turns the document's modes into a combo box that follows them and draws its own closed state.
 * The binding runs refresh(), which rebuilds the list or just moves the current index; a user's
 * choice goes the other way, from `activated` through chosen() to switchToMode(). m_items and
 * m_names share the indexes of the combo's own list, so refresh() keeps the three in step. The
 * list shows shortened names, while the closed control measures the whole names and cuts them by
 * pixels.
 */
#include "dataui/ModePicker.h"

#include "dataui/ModeMenuTitles.h"
#include "dataui/ModeSwitching.h"
#include "model/MockupDocument.h"
#include "platform/localized/Localized.h"
#include "ui/ModelBinding.h"
#include "ui/OneLineLabel.h"
#include "ui/PanelPainting.h"
#include "ui/PanelText.h"
#include "ui/SymbolIcon.h"
#include "ui/TextStyle.h"
#include "ui/WindowFocus.h"
#include "ui/WindowTheme.h"

#include <QPainter>
#include <QSignalBlocker>

#include <algorithm>

namespace tolvo {

namespace {

constexpr int pickerPadX = 10;
constexpr int pickerPadY = 6;
constexpr int pickerSpacing = 6;
constexpr int pickerChevron = 11;
// The picker grows with its longest title up to this width; a longer title is cut with "…".
constexpr int pickerMostTextWidth = 200;
// A crowded row may squeeze it this far, however long the modes' names.
constexpr int pickerLeastTextWidth = 100;

} // namespace

std::vector<ModePickerItem> modePickerItems(const MockupDocument& document)
{
    const std::vector<DataMode>& modes = document.modes->modes.get();
    const UUID active = document.modes->activeMode().id;
    std::vector<ModePickerItem> items;
    for (std::size_t i = 0; i < modes.size(); ++i) {
        ModeMenuTitle title = modeMenuTitle(modes, i);
        items.push_back({ modes[i].id, std::move(title.title), modes[i].id == active, std::move(title.tooltip) });
    }
    return items;
}

ModePicker::ModePicker(MockupDocument& document, QWidget* parent)
    : QComboBox(parent)
    , m_document(document)
{
    setAccessibleName(localizedText("Mode"));
    setToolTip(plainTooltip(localizedText("The mode the canvas and linked layers show")));
    setSizeAdjustPolicy(QComboBox::AdjustToContents);
    setFocusPolicy(Qt::TabFocus);
    // `activated` reports a user's choice, not a setCurrentIndex() from code, so refresh() does
    // not lead back into a mode switch.
    connect(this, &QComboBox::activated, this, [this](int index) { chosen(index); });
    ModelBinding::bind(this, [this] { refresh(); });
}

void ModePicker::refresh()
{
    std::vector<ModePickerItem> items = modePickerItems(m_document);
    // A name that changes only beyond the point where its title is cut still differs in its
    // tooltip, so m_names is not left stale by this return.
    if (items == m_items)
        return;
    // Filling the list and moving the index would otherwise signal changes that no user made.
    const QSignalBlocker blocker(this);
    // Compares everything but isActive: when only the active mode changed, the items stay and just
    // the current index moves. The sizes are compared first because std::equal reads as many
    // elements of m_items as `items` has.
    const bool sameList = items.size() == m_items.size() && std::equal(items.begin(), items.end(), m_items.begin(), [](const auto& a, const auto& b) {
        return a.id == b.id && a.title == b.title && a.tooltip == b.tooltip;
    });
    if (!sameList) {
        clear();
        for (const ModePickerItem& item : items) {
            addItem(QString::fromStdString(item.title));
            if (!item.tooltip.empty())
                setItemData(count() - 1, plainTooltip(QString::fromStdString(item.tooltip)), Qt::ToolTipRole);
        }
    }
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (items[i].isActive)
            setCurrentIndex(int(i));
    }
    m_items = std::move(items);
    m_names.clear();
    for (const DataMode& mode : m_document.modes->modes.get())
        m_names.push_back(QString::fromStdString(mode.name));
    // The size hints are computed from m_names, so the layout is told only after the names are
    // replaced.
    updateGeometry();
    update();
}

void ModePicker::chosen(int index)
{
    // The sign is checked before the cast, which would turn -1 into a huge index.
    if (index < 0 || std::size_t(index) >= m_items.size())
        return;
    switchToMode(m_document, m_items[std::size_t(index)].id);
}

// Padding, gap and chevron are added to the widest whole title: one 140 wide gives 20 + 140 + 6 +
// 11 = 177, and one 300 wide counts as 200 and gives 237.
QSize ModePicker::sizeHint() const
{
    const QFontMetrics body(textStyleFont(TextStyle::body));
    int widest = 0;
    for (std::size_t i = 0; i < m_names.size(); ++i)
        widest = std::max(widest, body.horizontalAdvance(i == 0 ? localizedWithPart("%@ (Default)", m_names[i].toStdString()).text : m_names[i]));
    widest = std::min(widest, pickerMostTextWidth);
    return { 2 * pickerPadX + widest + pickerSpacing + pickerChevron, body.height() + 2 * pickerPadY };
}

QSize ModePicker::minimumSizeHint() const
{
    // The minimum must not exceed the ideal: with a widest title of 60 the ideal is 97, less than
    // the squeezed 137, so 97 serves as both.
    const QSize ideal = sizeHint();
    return { std::min(ideal.width(), 2 * pickerPadX + pickerLeastTextWidth + pickerSpacing + pickerChevron), ideal.height() };
}

QString ModePicker::shownText() const
{
    const QFontMetrics body(textStyleFont(TextStyle::body));
    const int room = width() - 2 * pickerPadX - pickerSpacing - pickerChevron;
    // The default mode's name is cut before its " (Default)".
    const int index = currentIndex();
    const QString name = index >= 0 && index < int(m_names.size()) ? m_names[std::size_t(index)] : QString();
    // The part marks where the name lies within the title. For a mode other than the first it
    // spans the whole text; without a current item the name is empty.
    const TextWithPart title = index == 0 ? localizedWithPart("%@ (Default)", name.toStdString()) : TextWithPart { name, { 0, name.size() } };
    return elidedText(body, title.text, room, Qt::ElideRight, title.part);
}

void ModePicker::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const ThemeColors& c = WindowTheme::colors();
    if (!isEnabled())
        painter.setOpacity(0.5);
    paintRoundedShape(painter, rect(), 8, underMouse() && isEnabled() ? c.secondaryFill : c.tertiaryFill);
    const QFont body = textStyleFont(TextStyle::body);
    const QRectF text(pickerPadX, 0, width() - 2 * pickerPadX - pickerSpacing - pickerChevron, height());
    painter.setFont(body);
    painter.setPen(c.label);
    painter.drawText(text, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, shownText());
    paintSymbol(painter, QRectF(width() - pickerPadX - pickerChevron, 0, pickerChevron, height()), "chevron.up.chevron.down",
        c.secondaryLabel, pickerChevron);
    // Ends the dimming of a disabled picker, so that it does not carry over to the focus ring.
    painter.setOpacity(1);
    if (showsKeyboardFocus(this))
        paintFocusRing(painter, rect(), 8);
}

} // namespace tolvo
