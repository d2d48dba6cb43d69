/*
 * Builds the mode switcher's popover: a column of mode rows, a divider and a button to add a mode.
 * The model binding calls ModeList::refresh(), which takes the row states from the document,
 * matches the number of row widgets to them and gives each widget its state and click action by
 * position. Clicks and Return both end in the button's clicked signal, which runs the row's action
 * or onAdd. An event filter on the rows and the add button treats them as one sequence for the
 * arrow keys.
 */
#include "dataui/ModeList.h"

#include "dataui/ModeIcon.h"
#include "dataui/ModeSwitching.h"
#include "model/MockupDocument.h"
#include "ui/ModelBinding.h"
#include "ui/OneLineLabel.h"
#include "ui/PanelPainting.h"
#include "ui/PanelText.h"
#include "ui/SymbolIcon.h"
#include "ui/TabOrder.h"
#include "ui/TextStyle.h"
#include "ui/WindowTheme.h"

#include <QAccessible>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPointer>

namespace tolvo {

namespace {

constexpr qreal modeRowRadius = 7;

// "Add Mode…": the plus, the title, on the light neutral fill.
class AddModeRowButton : public PanelButton {
public:
    explicit AddModeRowButton(QWidget* parent = nullptr)
        : PanelButton(parent)
    {
        setFixedHeight(30);
        setAccessibleName(localizedText("Add Mode…"));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const ThemeColors& c = WindowTheme::colors();
        const QRectF box = rect();
        paintRoundedShape(painter, box, modeRowRadius, c.tertiaryFill);
        paintModeRowHighlight(painter, box, isDown(), isHovered());
        const QFont font = textStyleFont(TextStyle::callout);
        // The font's line height serves as the width of the symbol column, so symbol and text grow
        // together.
        const int symbolWidth = QFontMetrics(font).height();
        paintSymbol(painter, QRectF(10, 0, symbolWidth, height()), QStringLiteral("plus"), c.secondaryLabel, font.pixelSize());
        painter.setFont(font);
        painter.setPen(c.label);
        // The 28 taken off is the 10 before the symbol, the gap of 8 and 10 at the far side. In a
        // button 264 wide with a symbol column of 16, the text starts at 34, is 220 wide and ends
        // at 254.
        painter.drawText(QRectF(10 + symbolWidth + 8, 0, width() - symbolWidth - 28, height()), Qt::AlignLeading | Qt::AlignVCenter | Qt::TextSingleLine,
            localizedText("Add Mode…"));
        if (showsFocusRing())
            paintFocusRing(painter, box, modeRowRadius);
    }
};

// A hairline between the rows and "Add Mode…", inset 6 points at the sides and 4 above and below.
class ModeListDivider : public QWidget {
public:
    // The height is 4 above, 1 for the line and 4 below; paintEvent() relies on it when it draws
    // at y = 4.
    ModeListDivider() { setFixedHeight(9); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(QRectF(6, 4, width() - 12, 1), WindowTheme::colors().separator);
    }
};

} // namespace

void paintModeRowHighlight(QPainter& painter, const QRectF& rect, bool pressed, bool hovered)
{
    // Pressed is tested first, so a row that is both pressed and hovered gets 0.6.
    const double opacity = pressed ? 0.6 : hovered ? 0.35 : 0.0;
    if (opacity > 0)
        paintRoundedShape(painter, rect, modeRowRadius, withOpacity(WindowTheme::colors().fill, opacity));
}

// The colour functions capture this and read m_state when they are called, so a label's colour
// follows the state without a new function. After a change of state the labels need a repaint.
ModeListRow::ModeListRow(QWidget* parent)
    : PanelButton(parent)
    , m_name(new OneLineLabel(textStyleFont(TextStyle::body, QFont::Medium), [this](const ThemeColors& c) { return m_state.isActive ? c.accent : c.label; }))
    , m_tag(new DefaultModeTag)
    , m_health(new OneLineLabel(textStyleFont(TextStyle::caption),
          [this](const ThemeColors& c) { return m_state.health.overflowing > 0 ? c.orange : c.secondaryLabel; }))
    , m_icon(new ModeIcon)
{
    setMinimumHeight(34);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Minimum);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(10, 6, 10, 6);
    row->setSpacing(10);
    auto* lines = new QVBoxLayout;
    lines->setSpacing(2);
    auto* title = new QHBoxLayout;
    title->setSpacing(6);
    title->addWidget(m_name, 0);
    title->addWidget(m_tag, 0, Qt::AlignVCenter);
    title->addStretch(1);
    lines->addLayout(title);
    lines->addWidget(m_health);
    row->addLayout(lines, 1);
    row->addSpacing(8);
    row->addWidget(m_icon, 0, Qt::AlignVCenter);
    // The labels and the icon would otherwise take the pointer events meant for the button under
    // them.
    for (QWidget* child : std::initializer_list<QWidget*> { m_name, m_tag, m_health, m_icon })
        child->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_health->hide();
    m_tag->hide();
    // The connection is made once and looks up action at the click, so ModeList can replace the
    // action on every refresh without connecting again.
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (action)
            action();
    });
}

void ModeListRow::setState(const ModeRowState& state)
{
    // An empty name label means no state has been shown yet. Without that test, a first state
    // equal to the default-constructed m_state would be skipped.
    if (state == m_state && !m_name->text().isEmpty())
        return;
    m_state = state;
    const QString name = QString::fromStdString(state.mode.name);
    m_name->setText(name);
    m_name->setFont(textStyleFont(TextStyle::body, state.isActive ? QFont::DemiBold : QFont::Medium));
    m_tag->setVisible(state.isDefault);
    const std::optional<std::string> summary = modeHealthSummary(state.health);
    m_health->setText(summary ? QString::fromStdString(*summary) : QString());
    m_health->setVisible(summary.has_value());
    m_icon->setState(state.isDefault, state.hasForks);
    setAccessibleName(summary ? name + ", " + m_health->text() : name);
    setCheckable(true);
    setChecked(state.isActive);
    // The background and both label colours depend on m_state, so all three are repainted even
    // when the texts stay the same.
    update();
    m_name->update();
    m_health->update();
}

// A width of 0 lets the layout make the row narrower than its labels would like, so a long mode
// name doesn't demand more than the list's fixed width.
QSize ModeListRow::minimumSizeHint() const
{
    return { 0, 34 };
}

void ModeListRow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const ThemeColors& c = WindowTheme::colors();
    const QRectF box = rect();
    paintRoundedShape(painter, box, modeRowRadius, m_state.isActive ? withOpacity(c.accent, 0.22) : c.tertiaryFill);
    paintModeRowHighlight(painter, box, isDown(), isHovered());
    if (showsFocusRing())
        paintFocusRing(painter, box, modeRowRadius);
}

ModeList::ModeList(MockupDocument& document, QWidget* parent)
    : QWidget(parent)
    , m_document(document)
    , m_add(new AddModeRowButton)
{
    setFixedWidth(listWidth);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(8, 8, 8, 8);
    column->setSpacing(4);
    auto* header = new QLabel(localizedText("Modes"));
    header->setTextFormat(Qt::PlainText);
    header->setFont(textStyleFont(TextStyle::caption, QFont::DemiBold));
    header->setForegroundRole(QPalette::PlaceholderText);
    header->setContentsMargins(10, 2, 10, 4);
    column->addWidget(header);
    m_rowsLayout = new QVBoxLayout;
    m_rowsLayout->setSpacing(4);
    column->addLayout(m_rowsLayout);
    auto* divider = new ModeListDivider;
    column->addWidget(divider);
    column->addWidget(m_add);
    connect(m_add, &QAbstractButton::clicked, this, [this] {
        if (onAdd)
            onAdd();
    });
    m_add->installEventFilter(this);
    // Bound last, because refresh() needs m_rowsLayout to be in place.
    ModelBinding::bind(this, [this] { refresh(); });
}

// Handles key presses for the rows and the add button, in the order they are laid out. With two
// rows the sequence is row 0, row 1, add button, so Down on row 1 focuses the add button.
bool ModeList::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    auto* button = qobject_cast<QAbstractButton*>(watched);
    std::vector<QAbstractButton*> items(m_rows.begin(), m_rows.end());
    items.push_back(m_add);
    const auto at = std::find(items.begin(), items.end(), button);
    if (at == items.end())
        return QWidget::eventFilter(watched, event);
    switch (static_cast<QKeyEvent*>(event)->key()) {
    case Qt::Key_Up:
        // At either end the focus stays put, but the key still counts as handled, so it neither
        // wraps round nor reaches the button.
        if (at != items.begin())
            (*std::prev(at))->setFocus(Qt::TabFocusReason);
        return true;
    case Qt::Key_Down:
        if (std::next(at) != items.end())
            (*std::next(at))->setFocus(Qt::TabFocusReason);
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // The click runs the row's or the add button's callbacks, so button isn't used again after
        // it.
        button->click();
        return true;
    default:
        return QWidget::eventFilter(watched, event);
    }
}

void ModeList::refresh()
{
    const std::vector<ModeRowState> states = modeRowStates(m_document);
    // Rows are reused by position, not by mode. If the first of three modes goes away, the third
    // widget is deleted and the other two take over the remaining states below.
    while (m_rows.size() > states.size()) {
        delete m_rows.back();
        m_rows.pop_back();
    }
    // Compared after the surplus is deleted, so this is true only when rows are about to be added.
    // Deleting rows leaves the order of the others as it was.
    const bool changed = m_rows.size() != states.size();
    while (m_rows.size() < states.size()) {
        auto* row = new ModeListRow;
        row->installEventFilter(this);
        m_rowsLayout->addWidget(row);
        m_rows.push_back(row);
    }
    // Rows made after "Add Mode…" come before it in the Tab order, as they read.
    if (changed)
        orderTabStopsAsLaidOut(this);
    for (std::size_t i = 0; i < states.size(); ++i) {
        ModeListRow* row = m_rows[i];
        row->setState(states[i]);
        // Copied into the action because states ends with this call.
        const UUID modeID = states[i].mode.id;
        row->action = [this, modeID] {
            switchToMode(m_document, modeID);
            if (onPick)
                onPick();
        };
    }
}

} // namespace tolvo
