/*
 * Shows the document's modes as sidebar rows that can be selected, renamed, made default or
 * deleted, with a card below them while there is a single mode. ModelBinding runs
 * ModeListView::refresh(), which matches rows to modes by ID, and the rows' callbacks change the
 * document rather than the list. The view itself holds the keyboard focus and keeps the row the
 * keys act on in m_currentID. That row is separate from the active mode: the arrow keys move it,
 * and Return or a click switches the mode.
 */
#include "dataui/ModeListView.h"

#include "dataui/AddModeAlert.h"
#include "dataui/ModeIcon.h"
#include "dataui/ModeSwitching.h"
#include "model/MockupDocument.h"
#include "platform/localized/Localized.h"
#include "sidebar/ModeRemoval.h"
#include "ui/ApplicationStyle.h"
#include "ui/ModelBinding.h"
#include "ui/OneLineLabel.h"
#include "ui/PanelScrollBar.h"
#include "ui/PanelText.h"
#include "ui/RowMotion.h"
#include "ui/ScrollHover.h"
#include "ui/SidebarEmptyCard.h"
#include "ui/SymbolIcon.h"
#include "ui/TextStyle.h"
#include "ui/WindowFocus.h"
#include "ui/WindowTheme.h"

#include <QAccessible>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QTimer>

namespace tolvo {

ModeSidebarRow::ModeSidebarRow(QWidget* parent)
    : TreeRow(parent)
    , m_health(new OneLineLabel(textStyleFont(TextStyle::caption),
          [this](const ThemeColors& c) { return m_state.health.overflowing >= 1 ? c.orange : c.secondaryLabel; }))
    , m_icon(new ModeIcon)
    , m_tag(new DefaultModeTag)
{
    setFlat(true);
    setFixedHeight(28);
    // Accent marks an active mode other than the default one; an active default mode keeps the
    // plain label colour.
    setTitleStyle(QFont::Normal, [this](const ThemeColors& c) { return m_state.isActive && !m_state.isDefault ? c.accent : c.label; });
    auto* trailing = new QWidget;
    auto* layout = new QHBoxLayout(trailing);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    layout->addWidget(m_health, 0, Qt::AlignVCenter);
    layout->addWidget(m_icon, 0, Qt::AlignVCenter);
    layout->addWidget(m_tag, 0, Qt::AlignVCenter);
    // The health text, icon and tag let pointer events through, so clicks on them reach the row.
    trailing->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_health->hide();
    m_tag->hide();
    setTrailing(trailing);
    // The entries read m_state, m_canRemove and the theme colours when the menu is filled, so
    // setState() has no menu to keep up to date.
    menu = [this](QMenu& menu) {
        const QColor color = WindowTheme::colors().label;
        QAction* makeDefault = menu.addAction(tintedSymbolIcon("star", color), localizedText("Make Default"), this, [this] {
            if (onMakeDefault)
                onMakeDefault();
        });
        makeDefault->setEnabled(!m_state.isDefault);
        menu.addSeparator();
        QAction* remove = menu.addAction(tintedSymbolIcon("trash", WindowTheme::colors().red), localizedText("Delete Mode"), this, [this] {
            if (onRemove)
                onRemove();
        });
        markDestructive(remove);
        remove->setEnabled(m_canRemove);
    };
}

void ModeSidebarRow::setState(const ModeRowState& state, bool canRemove)
{
    // Stored before the early return, because it can change while the row's own state doesn't:
    // adding a second mode makes the first one removable.
    m_canRemove = canRemove;
    // m_hasState lets the first state through even if it equals the default-constructed m_state.
    if (m_hasState && state == m_state)
        return;
    m_hasState = true;
    m_state = state;
    const QString name = QString::fromStdString(state.mode.name);
    setTitle(name);
    setSelected(state.isActive);
    setTitleStyle(state.isActive ? QFont::DemiBold : QFont::Normal,
        [this](const ThemeColors& c) { return m_state.isActive && !m_state.isDefault ? c.accent : c.label; });
    const std::optional<std::string> summary = modeHealthSummary(state.health);
    m_health->setText(summary ? QString::fromStdString(*summary) : QString());
    m_health->setVisible(summary.has_value());
    m_health->update();
    m_icon->setState(state.isDefault, state.hasForks);
    m_tag->setVisible(state.isDefault);
    setToolTip(plainTooltip(state.isDefault ? localizedText("The default mode: the layout is designed here")
                                            : QString::fromStdString(localized("Show %@", state.mode.name))));
    // The health text and the tag may just have appeared or gone, so the trailing part takes its
    // new size before the row is laid out around it.
    trailing()->adjustSize();
    relayout();
    update();
    if (QAccessible::isActive()) {
        QAccessibleEvent event(this, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&event);
    }
}

// Joins the title, the health line if there is one, and the tag's name for the default mode, in
// that order.
QString ModeSidebarRow::accessibleSummary() const
{
    QStringList parts { title() };
    if (const std::optional<std::string> summary = modeHealthSummary(m_state.health))
        parts << QString::fromStdString(*summary);
    if (m_state.isDefault)
        parts << m_tag->accessibleName();
    return parts.join(QStringLiteral(", "));
}

ModeListView::ModeListView(MockupDocument& document, QWidget* parent)
    : QScrollArea(parent)
    , m_document(document)
    , m_content(new QWidget)
    , m_alert(new AddModeAlert(document, this))
    , m_removal(new ModeRemoval(document, this))
{
    setObjectName("modeList");
    setFrameShape(QFrame::NoFrame);
    stylePanelScrollBars(*this);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The view is the one Tab stop for the list; the arrow keys then move m_currentID between the
    // rows.
    setFocusPolicy(Qt::TabFocus);
    setAccessibleName(localizedText("Modes"));
    m_column = new QVBoxLayout(m_content);
    m_column->setContentsMargins(8, 6, 8, 6);
    m_column->setSpacing(2);
    m_rowsLayout = new QVBoxLayout;
    m_rowsLayout->setSpacing(2);
    m_column->addLayout(m_rowsLayout);
    // The stretch takes up the spare height, so the rows, and the card inserted before it, stay at
    // the top.
    m_column->addStretch(1);
    setWidget(m_content);
    m_content->setAutoFillBackground(false);
    viewport()->setAutoFillBackground(false);
    followPointerWhileScrolling(*this);
    ModelBinding::bind(this, [this] { refresh(); });
}

ModeListView::~ModeListView() = default;

bool ModeListView::isAdding() const { return m_alert->isPresented(); }

ModeSidebarRow* ModeListView::row(const UUID& modeID) const
{
    for (ModeSidebarRow* each : m_rows) {
        if (each->state().mode.id == modeID)
            return each;
    }
    return nullptr;
}

// Reconciles the rows with the document: find or make a row for each mode, retire rows whose mode
// is gone, fix the layout order, then animate if anything moved. m_rows keeps the old rows until
// the new vector is complete, because row() and the retiring loop search it.
void ModeListView::refresh()
{
    const std::vector<ModeRowState> states = modeRowStates(m_document);
    const bool canRemove = states.size() >= 2;
    // Modes added, taken out or reordered move the rows (and the card under them) with a spring.
    ListRowMotion motion;
    // Positions are noted before the layout changes, since the motion starts from them.
    motion.note(m_rows);
    motion.noteRow(m_cardPlace);
    bool moved = false;
    // Rows are kept by mode, so a row being renamed keeps its field while others change.
    std::vector<ModeSidebarRow*> rows;
    std::vector<ModeSidebarRow*> added;
    for (const ModeRowState& state : states) {
        ModeSidebarRow* each = row(state.mode.id);
        if (!each) {
            each = new ModeSidebarRow;
            each->setFocusReturn(this);
            const UUID modeID = state.mode.id;
            // The callbacks hold the mode's ID rather than an index or the state, so they still
            // reach the right mode after it is renamed or reordered.
            each->onSelect = [this, modeID] {
                setCurrent(modeID);
                switchToMode(m_document, modeID);
            };
            each->onRename = [this, modeID](const QString& name) { m_document.modes->renameMode(modeID, name.toStdString()); };
            // The default mode is the first in the list, so making a mode the default means moving
            // it to position 0.
            each->onMakeDefault = [this, modeID] { m_document.moveMode(modeID, 0); };
            each->onRemove = [this, modeID] {
                // Mode and count are looked up again when the command runs, since the row only
                // knows what was true at the last refresh. A mode that is gone, or the last one
                // left, is not removed.
                if (auto mode = m_document.modes->mode(modeID); mode && m_document.modes->modes.get().size() >= 2)
                    m_removal->remove(*mode);
            };
            added.push_back(each);
        }
        each->setState(state, canRemove);
        rows.push_back(each);
    }
    // Retired rows leave the layout before the order is checked, so they don't shift the indexes
    // compared below.
    for (ModeSidebarRow* old : m_rows) {
        if (std::find(rows.begin(), rows.end(), old) == rows.end()) {
            m_rowsLayout->removeWidget(old);
            retireRow(*old, true);
            moved = true;
        }
    }
    // One pass is enough, because the places before i are already final. Going from A, B, C to C,
    // A, B, row C is found at 2 and put at 0; A and B then sit at 1 and 2 and stay. A new row has
    // index -1 and is inserted the same way.
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (m_rowsLayout->indexOf(rows[i]) != int(i)) {
            m_rowsLayout->removeWidget(rows[i]);
            m_rowsLayout->insertWidget(int(i), rows[i]);
            moved = true;
        }
    }
    // A new row is shown now, so the layout places it at once.
    for (ModeSidebarRow* each : added)
        each->show();
    m_rows = std::move(rows);
    // Checked after m_rows is replaced, so a current row whose mode was removed is dropped here.
    if (m_currentID && !row(*m_currentID))
        m_currentID.reset();
    updateFocusRings();
    // The compound assignment calls showCard() even when moved is already true; a short-circuiting
    // || would skip it. states.front() needs the document to have at least one mode.
    moved |= showCard(states.size() < 2, QString::fromStdString(states.front().mode.name));
    if (moved) {
        std::vector<QWidget*> items(m_rows.begin(), m_rows.end());
        items.push_back(m_cardPlace);
        motion.settle(*m_content, items, true);
    }
}

// Makes, updates or retires the card, and returns true only if it appeared or went away. A new
// name for the default mode changes the texts in place and returns false, so it starts no motion.
bool ModeListView::showCard(bool shown, const QString& defaultName)
{
    if (!shown) {
        if (!m_cardPlace)
            return false;
        m_column->removeWidget(m_cardPlace);
        retireRow(*m_cardPlace, true);
        // Both pointers are cleared, since the card sits inside the place just retired. The next
        // call that shows a card then builds a new one.
        m_cardPlace = nullptr;
        m_card = nullptr;
        return true;
    }
    const QString message = QString::fromStdString(
        localized("Every collection gets a value per mode, and scenes keep the %@ layout until you customize a layer for a mode.", defaultName.toStdString()));
    const bool made = !m_card;
    if (made) {
        auto* illustration = new ModesIllustration(defaultName);
        // The prompt opens from a posted task, not inside the button's click.
        auto add = [this] { QTimer::singleShot(0, m_alert, [alert = m_alert] { alert->present(); }); };
        m_card = new SidebarEmptyCard("One mode per language", "", "Add Mode", add, illustration);
        m_cardPlace = new QWidget;
        auto* place = new QVBoxLayout(m_cardPlace);
        place->setContentsMargins(0, 6, 0, 0);
        place->addWidget(m_card);
        // Index 0 of the column is the rows' layout, so 1 puts the card under the rows and before
        // the stretch.
        m_column->insertWidget(1, m_cardPlace);
        m_cardPlace->show();
    }
    if (auto* illustration = m_card->findChild<ModesIllustration*>())
        illustration->setDefaultName(defaultName);
    if (m_card->messageLabel()->text() != message)
        m_card->messageLabel()->setText(message);
    return made;
}

ModeSidebarRow* ModeListView::currentRow() const { return m_currentID ? row(*m_currentID) : nullptr; }

// Moves the keyboard's row and scrolls it into view without switching the mode; nullopt leaves no
// current row.
void ModeListView::setCurrent(const std::optional<UUID>& modeID)
{
    m_currentID = modeID;
    updateFocusRings();
    if (ModeSidebarRow* current = currentRow())
        ensureWidgetVisible(current, 0, 0);
}

// The ring needs both keyboard focus on the view and a matching ID, so without that focus no row
// shows one, even though m_currentID is kept.
void ModeListView::updateFocusRings()
{
    for (ModeSidebarRow* each : m_rows)
        each->setFocusRing(showsKeyboardFocus(this) && m_currentID == each->state().mode.id);
}

void ModeListView::keyPressEvent(QKeyEvent* event)
{
    ModeSidebarRow* current = currentRow();
    // Keys on the number pad carry KeypadModifier, which is masked out so that they count as
    // plain.
    const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    switch (event->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
        if (plain && !m_rows.empty()) {
            const auto at = std::find(m_rows.begin(), m_rows.end(), current);
            // Without a current row, Down starts at the first row and Up at the last. With three
            // rows, Down on index 2 gives 3, which is out of range, so the current row stays.
            const std::ptrdiff_t index = at == m_rows.end() ? (event->key() == Qt::Key_Down ? 0 : std::ptrdiff_t(m_rows.size()) - 1)
                                                            : (at - m_rows.begin()) + (event->key() == Qt::Key_Down ? 1 : -1);
            // This can change whether rings are shown, so both branches below update them, even
            // when the row stays the same.
            noteKeyboardFocus(this);
            if (index >= 0 && index < std::ptrdiff_t(m_rows.size()))
                setCurrent(m_rows[std::size_t(index)]->state().mode.id);
            else
                updateFocusRings();
            return;
        }
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (plain && current) {
            switchToMode(m_document, current->state().mode.id);
            return;
        }
        break;
    case Qt::Key_F2:
        if (current)
            current->startRename();
        return;
    case Qt::Key_F10:
        // F10 opens the context menu only together with Shift; otherwise it goes to the scroll
        // area.
        if ((event->modifiers() & ~Qt::KeypadModifier) != Qt::ShiftModifier)
            break;
        [[fallthrough]];
    case Qt::Key_Menu:
        // The menu opens 24 points in from the row's left edge, at its bottom. The key is used up
        // even when there is no current row.
        if (current)
            current->openContextMenu(QPoint(24, current->height()));
        return;
    default:
        break;
    }
    QScrollArea::keyPressEvent(event);
}

void ModeListView::focusInEvent(QFocusEvent* event)
{
    QScrollArea::focusInEvent(event);
    // The keys start at the shown mode's row.
    if (!currentRow())
        m_currentID = m_document.modes->activeMode().id;
    // Called even when the row is unchanged, because gaining focus has to bring back the ring and
    // scroll the row into view.
    setCurrent(m_currentID);
}

void ModeListView::focusOutEvent(QFocusEvent* event)
{
    QScrollArea::focusOutEvent(event);
    // The current row is kept, so the keys carry on from it when focus returns.
    updateFocusRings();
}

} // namespace tolvo
