/*
 * Shows the document's collections as rows that can be selected, renamed, reordered by dragging,
 * duplicated, merged and deleted. The handlers change the document, and a refresh bound to the
 * model brings the rows, their order and the layout into line with it. A drag starts in beginDrag,
 * passes through the content widget's events into the shared State, and is closed by endDrag; a
 * drop moves the collection in the document, and the next refresh moves the rows. A merge is
 * planned first, waits as pending while the question is open, and is applied on the answer.
 */
#include "dataui/CollectionListView.h"

#include "data/UniqueName.h"
#include "dataui/ListReorderDropDelegate.h"
#include "model/MockupDocument.h"
#include "model/StringFunctions.h"
#include "platform/localized/Localized.h"
#include "sidebar/TreeRow.h"
#include "ui/ApplicationStyle.h"
#include "ui/Dialogs.h"
#include "ui/DragPicture.h"
#include "ui/ForegroundColor.h"
#include "ui/ModelBinding.h"
#include "ui/PanelScrollBar.h"
#include "ui/PanelText.h"
#include "ui/RowMotion.h"
#include "ui/ScrollHover.h"
#include "ui/SidebarEmptyCard.h"
#include "ui/TabularLabel.h"
#include "ui/TextStyle.h"
#include "ui/WindowFocus.h"
#include "ui/WindowTheme.h"

#include <QCursor>
#include <QDrag>
#include <QUuid>
#include <QDragEnterEvent>
#include <QEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

namespace tolvo {

// Gives the name to store for the typed text, or nothing when there is no change to make: blank
// text, the present name, or a name that is made unique by turning back into the present one.
std::optional<std::string> renamedCollectionName(const MockupDocument& document, const DataCollection& collection, std::string_view typed)
{
    const std::string trimmed = trimmingWhitespaceAndNewlines(typed);
    if (trimmed.empty() || trimmed == collection.name.get())
        return std::nullopt;
    // The collection's own name is free for it: "Screens 2" renamed "Screens" stays "Screens 2".
    std::unordered_set<std::string> taken;
    for (const auto& other : document.collections.get()) {
        if (other->id != collection.id)
            taken.insert(other->name.get());
    }
    std::string unique = uniqueName(trimmed, trimmed, taken);
    if (unique == collection.name.get())
        return std::nullopt;
    return unique;
}

// Lists the other collections in document order. The ids let a menu action look its target up
// again when chosen; an empty list means there is nothing to merge into.
std::vector<std::pair<UUID, std::string>> collectionMergeTargets(const MockupDocument& document, const UUID& sourceID)
{
    std::vector<std::pair<UUID, std::string>> targets;
    for (const auto& collection : document.collections.get()) {
        if (collection->id != sourceID)
            targets.emplace_back(collection->id, collection->name.get());
    }
    return targets;
}

// Both names are looked up when the question is asked, so a rename since the plan was made shows.
// The title is empty when either collection has gone.
std::string collectionMergeTitle(const MockupDocument& document, const CollectionMerge& plan)
{
    const auto source = document.collection(plan.sourceID);
    const auto target = document.collection(plan.targetID);
    if (!source || !target)
        return {};
    return localized("Merge “%1$@” into “%2$@”?", source->name.get(), target->name.get());
}

// Steps through the collections without wrapping round. With three of them and the second
// selected, a step of 1 gives index 2; from there another step of 1 gives 3, which is out of
// range, so the result is empty.
std::optional<UUID> adjacentCollection(const MockupDocument& document, int step)
{
    const auto& collections = document.collections.get();
    if (collections.empty() || step == 0)
        return std::nullopt;
    const std::optional<UUID> selected = document.selectedCollectionID.get();
    const auto at = std::find_if(collections.begin(), collections.end(), [&](const auto& each) { return each->id == selected; });
    // No selection, or one that matches no collection, enters the list from the side the step
    // comes from: down takes the first, up takes the last.
    if (at == collections.end())
        return (step > 0 ? collections.front() : collections.back())->id;
    // The index is signed, so a step up from 0 gives -1 and fails the range test instead of
    // wrapping to a huge number.
    const std::ptrdiff_t index = (at - collections.begin()) + step;
    if (index < 0 || index >= std::ptrdiff_t(collections.size()))
        return std::nullopt;
    return collections[std::size_t(index)]->id;
}

namespace {

// One starter serves all lists. While it is empty, beginDrag runs the drag itself.
CollectionListView::DragStarter& collectionListDragStarter()
{
    static CollectionListView::DragStarter starter;
    return starter;
}

} // namespace

void CollectionListView::setDragStarter(DragStarter starter) { collectionListDragStarter() = std::move(starter); }

// The rows' parent: it takes the list's own drags and draws the drop line.
class CollectionListContent : public QWidget {
public:
    explicit CollectionListContent(CollectionListView& list)
        : m_list(list)
    {
        // A widget refuses drops by default; without this the drag handlers below would not be
        // called.
        setAcceptDrops(true);
    }

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    CollectionListView& m_list;
};

struct CollectionListView::State {
    State(CollectionListView& view, MockupDocument& document)
        : view(view)
        , document(document)
    {
    }

    struct Row {
        // The row is a child of the content widget and the map merely points at it, so an entry
        // must leave the map when its row is deleted.
        TreeRow* row = nullptr;
        TabularLabel* count = nullptr;
    };

    CollectionListView& view;
    MockupDocument& document;
    CollectionListContent* content = nullptr;
    QVBoxLayout* layout = nullptr;
    SidebarEmptyCard* card = nullptr;
    // Kept so that key and focus handlers can refresh at once, before they look for a row.
    ModelBinding* binding = nullptr;
    // Rows are found here by id, while order holds the sequence last laid out. After a refresh
    // both cover the same collections, which is what lets rows.at() be used on the ids in order.
    std::unordered_map<UUID, Row> rows;
    std::vector<UUID> order;

    // Set from beginDrag to endDrag; the enter and move handlers ignore a drag while it is empty.
    std::optional<UUID> draggingID;
    // The gap the drop line marks: 0 lies above the first row, and the number of rows lies below
    // the last.
    std::optional<std::int64_t> dropSlot;
    // The merge being asked about. While it is set no other merge is planned.
    std::optional<CollectionMerge> pendingMerge;
    // Made anew for each list, so a drag of the same format from another list does not pass
    // isOwnDrag.
    QByteArray dragToken = QUuid::createUuid().toByteArray();
    // The row the pointer of a drag was last over.
    std::optional<std::int64_t> hoveredIndex;
    // A drop moved a collection: the rows glide to their new places on the next refresh.
    bool slidesNextRefresh = false;

    void refresh();
    Row makeRow(const UUID& id);
    void applyColors();
    std::optional<std::int64_t> rowIndexAt(int y) const;
    ListReorderDropDelegate delegate(std::int64_t index);
    bool isOwnDrag(const QMimeData* data) const;
    void dragPointer(QPoint position);
    void dragExited();
    bool drop(QPoint position);
    void showMergeQuestion();
};

CollectionListView::CollectionListView(MockupDocument& document, QWidget* parent)
    : QScrollArea(parent)
    , m(std::make_unique<State>(*this, document))
{
    setFrameShape(QFrame::NoFrame);
    stylePanelScrollBars(*this);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setWidgetResizable(true);
    setAccessibleName(localizedText("Collections"));
    viewport()->setAutoFillBackground(false);

    m->content = new CollectionListContent(*this);
    m->content->setAutoFillBackground(false);
    m->layout = new QVBoxLayout(m->content);
    m->layout->setContentsMargins(8, 6, 8, 6);
    m->layout->setSpacing(1);
    m->card = new SidebarEmptyCard("No collections yet", "Collections hold texts and images, like titles and screenshots, for your scenes to use.",
        "New Collection",
        [this] {
            // Read at the click, so the host may set the handler after the list is built.
            if (onNewCollection)
                onNewCollection();
        },
        new CollectionIllustration);
    m->layout->addWidget(m->card);
    // The stretch takes the spare height and so keeps a short list at the top.
    m->layout->addStretch(1);
    setWidget(m->content);
    followPointerWhileScrolling(*this);
    // Bound once the content, layout and card exist, since a refresh uses all three.
    m->binding = ModelBinding::bind(this, [this] { m->refresh(); });
    m->applyColors();
}

// Defined where State is a complete type, which the unique_ptr needs to delete it.
CollectionListView::~CollectionListView() = default;

// Null for a collection that has no row, which includes one added since the last refresh.
TreeRow* CollectionListView::row(const UUID& collectionID) const
{
    auto it = m->rows.find(collectionID);
    return it == m->rows.end() ? nullptr : it->second.row;
}

QWidget* CollectionListView::rowCount(const UUID& collectionID) const
{
    auto it = m->rows.find(collectionID);
    return it == m->rows.end() ? nullptr : it->second.count;
}

SidebarEmptyCard* CollectionListView::emptyCard() const { return m->card; }
QWidget* CollectionListView::content() const { return m->content; }
const std::optional<UUID>& CollectionListView::draggingID() const { return m->draggingID; }
const std::optional<std::int64_t>& CollectionListView::dropSlot() const { return m->dropSlot; }
const std::optional<CollectionMerge>& CollectionListView::pendingMerge() const { return m->pendingMerge; }
void CollectionListView::refreshNow() { m->binding->refreshNow(); }

void CollectionListView::changeEvent(QEvent* event)
{
    QScrollArea::changeEvent(event);
    // The count labels carry a colour of their own, so a new palette has to be applied to them by
    // hand.
    if (event->type() == QEvent::PaletteChange)
        m->applyColors();
}

// F2 renames and the Menu key or Shift+F10 opens the menu, both on the selected collection's row;
// Up and Down move the selection. Other keys, and arrows with a modifier, go to the scroll area.
void CollectionListView::keyPressEvent(QKeyEvent* event)
{
    // Number pad keys carry the keypad modifier, and on macOS the ordinary arrows do too. With it
    // masked off they pass the tests for no modifier.
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    const bool menuKey = (event->key() == Qt::Key_Menu && modifiers == Qt::NoModifier)
        || (event->key() == Qt::Key_F10 && modifiers == Qt::ShiftModifier);
    if ((event->key() == Qt::Key_F2 && modifiers == Qt::NoModifier) || menuKey) {
        // The keyboard's row is the selected collection's.
        event->accept();
        // A collection added or selected a moment ago may have no row yet, so the rows are brought
        // up to date before one is looked for.
        m->binding->refreshNow();
        const std::optional<UUID> selected = m->document.selectedCollectionID.get();
        TreeRow* current = selected ? row(*selected) : nullptr;
        if (!current)
            return;
        // Scrolled into view first, so that the menu or the name field opens where it can be seen.
        ensureWidgetVisible(current, 0, 0);
        if (menuKey)
            current->openContextMenu(QPoint(24, current->height()));
        else
            current->startRename();
        return;
    }
    const int step = event->key() == Qt::Key_Up ? -1 : event->key() == Qt::Key_Down ? 1 : 0;
    if (step == 0 || modifiers != Qt::NoModifier) {
        QScrollArea::keyPressEvent(event);
        return;
    }
    event->accept();
    // Noted ahead of the refresh, which asks about keyboard focus when it sets the focus rings.
    noteKeyboardFocus(this);
    m->binding->refreshNow();
    const std::optional<UUID> next = adjacentCollection(m->document, step);
    // Past either end there is no next collection, and the selection stays where it is.
    const auto collection = next ? m->document.collection(*next) : nullptr;
    if (!collection)
        return;
    m->document.selectCollection(*collection);
    if (TreeRow* shown = row(*next))
        ensureWidgetVisible(shown, 0, 0);
}

// The ring on the selected row depends on the focus of this view, so gaining or losing it
// refreshes the rows at once.
void CollectionListView::focusInEvent(QFocusEvent* event)
{
    QScrollArea::focusInEvent(event);
    m->binding->refreshNow();
}

void CollectionListView::focusOutEvent(QFocusEvent* event)
{
    QScrollArea::focusOutEvent(event);
    m->binding->refreshNow();
}

void CollectionListView::State::applyColors()
{
    for (auto& [id, row] : rows)
        setForegroundColor(row.count, WindowTheme::colors().tertiaryLabel);
}

// Builds a row without title, selection or count, which refresh fills in. The handlers hold the id
// and look the collection up when they run, so a row whose collection has gone does nothing.
CollectionListView::State::Row CollectionListView::State::makeRow(const UUID& id)
{
    Row made;
    made.row = new TreeRow(content);
    made.row->setSystemImage(QStringLiteral("tablecells"));
    made.row->setDepth(0);
    made.count = new TabularLabel;
    made.count->setFont(textStyleFont(TextStyle::caption));
    setForegroundColor(made.count, WindowTheme::colors().tertiaryLabel);
    made.row->setTrailing(made.count);

    made.row->onSelect = [this, id] {
        if (const auto collection = document.collection(id))
            document.selectCollection(*collection);
    };
    made.row->onRename = [this, id](const QString& text) {
        const auto collection = document.collection(id);
        if (!collection)
            return;
        if (const auto name = renamedCollectionName(document, *collection, text.toStdString()))
            collection->name.set(*name);
    };
    made.row->onDragStart = [this, id] { view.beginDrag(id); };
    made.row->menu = [this, id](QMenu& menu) {
        const auto collection = document.collection(id);
        if (!collection)
            return;
        // The view is the context object of the menu's connections: the captured State dies with
        // the view, and Qt then drops the connection.
        menu.addAction(localizedText("Duplicate"), &view, [this, id] {
            if (const auto source = document.collection(id))
                document.duplicateCollection(*source);
        });
        const auto targets = collectionMergeTargets(document, id);
        if (!targets.empty()) {
            QMenu* merge = menu.addMenu(localizedText("Merge Into"));
            // A QMenu does not show the tooltips of its actions unless told to.
            menu.setToolTipsVisible(true);
            merge->menuAction()->setToolTip(localizedText("Add this collection to another as modes, e.g. a language, matching rows by position"));
            for (const auto& [targetID, name] : targets) {
                // An ampersand in a menu text marks the next letter as a shortcut, so a name like
                // “Q&A” has to pass through mnemonicSafe.
                merge->addAction(mnemonicSafe(QString::fromStdString(name)), &view,
                    [this, id, targetID = targetID] { view.planMerge(id, targetID); });
            }
        }
        menu.addSeparator();
        markDestructive(menu.addAction(localizedText("Delete"), &view, [this, id] {
            // Deleting is left to the host; without a handler the action changes nothing.
            if (const auto doomed = document.collection(id); doomed && view.onDelete)
                view.onDelete(*doomed);
        }));
    };
    return made;
}

// Works in passes: rows of collections that went are dropped, each remaining collection gets a new
// row or updates the one it has, and the layout is redone if the order differs. Rows are reused,
// so a mere rename or change of count moves nothing.
void CollectionListView::State::refresh()
{
    const auto& collections = document.collections.get();
    const std::optional<UUID> selected = document.selectedCollectionID.get();
    std::vector<UUID> newOrder;
    newOrder.reserve(collections.size());
    for (const auto& collection : collections)
        newOrder.push_back(collection->id);

    // Rows of collections that went.
    for (auto it = rows.begin(); it != rows.end();) {
        if (std::find(newOrder.begin(), newOrder.end(), it->first) == newOrder.end()) {
            // deleteLater waits for the event loop, so the row is hidden to vanish at once.
            it->second.row->hide();
            it->second.row->deleteLater();
            // Erasing invalidates the iterator; the loop goes on from the one erase returns.
            it = rows.erase(it);
        } else {
            ++it;
        }
    }
    for (const auto& collection : collections) {
        auto it = rows.find(collection->id);
        if (it == rows.end())
            it = rows.emplace(collection->id, makeRow(collection->id)).first;
        TreeRow* row = it->second.row;
        row->setTitle(QString::fromStdString(collection->name.get()));
        row->setSelected(selected == collection->id);
        row->setFocusRing(showsKeyboardFocus(&view) && selected == collection->id);
        const auto count = std::int64_t(collection->rows.get().size());
        const QString countText = QString::fromStdString(formattedCount(count));
        // Going from 9 rows to 10 makes the label wider, so the row is laid out again, but not
        // when the text is the same.
        if (it->second.count->text() != countText) {
            it->second.count->setText(countText);
            row->relayout();
        }
        it->second.count->setAccessibleName(QString::fromStdString(localized("^[%lld row](inflect: true)", ShownCount(count))));
    }
    // Taken and cleared before the orders are compared, so a drop that changed nothing cannot make
    // a later, unrelated change glide.
    const bool slides = std::exchange(slidesNextRefresh, false);
    if (newOrder != order) {
        ListRowMotion motion;
        // Noted while the rows are still at their old places. Rows erased above are skipped, and
        // new ones are not in the old order.
        for (const UUID& id : order) {
            if (const auto kept = rows.find(id); kept != rows.end())
                motion.noteRow(kept->second.row);
        }
        std::vector<QWidget*> placed;
        for (const UUID& id : newOrder)
            placed.push_back(rows.at(id).row);
        // The rows go between the card and the closing stretch, in document order.
        for (const UUID& id : newOrder)
            layout->removeWidget(rows.at(id).row);
        // Index 0 is the card. With the rows all taken out first, three of them go in at 1, 2 and
        // 3, and the stretch ends up behind them.
        int position = 1;
        for (const UUID& id : newOrder) {
            layout->insertWidget(position++, rows.at(id).row);
            rows.at(id).row->show();
        }
        // newOrder is empty from here on, so what follows reads order.
        order = std::move(newOrder);
        // Set before the rows settle, as a visible card takes up room above them.
        card->setVisible(order.empty());
        motion.settle(*content, placed, slides);
    }
    // Needed when the order has not changed too: a list that starts empty compares equal to its
    // empty order and skips the block above.
    card->setVisible(order.empty());
    content->update();
}

// Finds the first row whose lower edge reaches y. A row 30 high at 6 has its bottom at 35 and a
// gap of 1 under it, so it is taken up to y 36. Above the first row counts as the first, and below
// the last as the last.
std::optional<std::int64_t> CollectionListView::State::rowIndexAt(int y) const
{
    if (order.empty())
        return std::nullopt;
    for (std::size_t i = 0; i < order.size(); ++i) {
        // A pointer in the gap under a row still counts as over that row.
        if (y <= rows.at(order[i]).row->geometry().bottom() + layout->spacing())
            return std::int64_t(i);
    }
    return std::int64_t(order.size() - 1);
}

// A delegate is made for a single call; what has to last between drag events, such as the slot and
// the hovered row, stays in State.
ListReorderDropDelegate CollectionListView::State::delegate(std::int64_t index)
{
    return ListReorderDropDelegate { index, CollectionListView::rowHeight, draggingID.has_value(), dropSlot, [this](std::int64_t slot) {
                                        if (draggingID) {
                                            // Set before the document changes, so that a refresh
                                            // brought on by the move already finds it.
                                            slidesNextRefresh = true;
                                            document.moveCollection(*draggingID, slot);
                                        }
                                    } };
}

bool CollectionListView::State::isOwnDrag(const QMimeData* data) const
{
    return data && data->hasFormat(CollectionListView::dragMimeType) && data->data(CollectionListView::dragMimeType) == dragToken;
}

// Turns pointer positions over the whole content into the entered, updated and exited calls of
// single rows.
void CollectionListView::State::dragPointer(QPoint position)
{
    const auto index = rowIndexAt(position.y());
    if (!index)
        return;
    // Measured from the top of the row: negative above the first row, and possibly more than the
    // row's height below the last.
    const double y = position.y() - rows.at(order[std::size_t(*index)]).row->y();
    if (hoveredIndex != index) {
        // The row being left is told first, so the row being entered has the last say on the drop
        // slot.
        if (hoveredIndex)
            delegate(*hoveredIndex).exited();
        delegate(*index).entered(y);
        hoveredIndex = index;
    } else {
        delegate(*index).updated(y);
    }
    content->update();
}

// The dragged id is kept, since the drag goes on outside the list and may come back; it then
// enters a row afresh.
void CollectionListView::State::dragExited()
{
    if (hoveredIndex)
        delegate(*hoveredIndex).exited();
    hoveredIndex.reset();
    content->update();
}

// The row is found anew from the drop's own position. The result is false when there are no rows
// or the delegate declines.
bool CollectionListView::State::drop(QPoint position)
{
    bool taken = false;
    if (const auto index = rowIndexAt(position.y()))
        taken = delegate(*index).performDrop(position.y() - rows.at(order[std::size_t(*index)]).row->y());
    return taken;
}

void CollectionListContent::dragEnterEvent(QDragEnterEvent* event)
{
    CollectionListView::State& m = *m_list.m;
    // The token shows that the drag came from this list, and the dragged id that it has not ended.
    if (!m.isOwnDrag(event->mimeData()) || !m.draggingID) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::MoveAction);
    event->accept();
    // Entering counts as a first move, so the drop line need not wait for the pointer to move
    // again.
    m.dragPointer(event->position().toPoint());
}

void CollectionListContent::dragMoveEvent(QDragMoveEvent* event)
{
    CollectionListView::State& m = *m_list.m;
    if (!m.isOwnDrag(event->mimeData()) || !m.draggingID) {
        event->ignore();
        return;
    }
    m.dragPointer(event->position().toPoint());
    event->setDropAction(Qt::MoveAction);
    event->accept();
}

void CollectionListContent::dragLeaveEvent(QDragLeaveEvent*) { m_list.m->dragExited(); }

void CollectionListContent::dropEvent(QDropEvent* event)
{
    CollectionListView::State& m = *m_list.m;
    // A foreign drag fails the first test, so drop() does not run and nothing is moved.
    const bool taken = m.isOwnDrag(event->mimeData()) && m.drop(event->position().toPoint());
    if (taken) {
        event->setDropAction(Qt::MoveAction);
        event->accept();
    } else {
        event->ignore();
    }
    // Whatever became of it, the drag is over: nothing it recorded may move on a later drop.
    m_list.endDrag();
}

QRectF CollectionListView::dropLine() const
{
    if (!m->dropSlot || m->order.empty())
        return {};
    // Rows may have gone since the slot was set: slot 5 with three rows left becomes 3, the line
    // below the last.
    const std::int64_t slot = std::clamp<std::int64_t>(*m->dropSlot, 0, std::int64_t(m->order.size()));
    const bool below = slot == std::int64_t(m->order.size());
    const QRect row = m->rows.at(m->order[std::size_t(below ? slot - 1 : slot)]).row->geometry();
    // bottom() is the last pixel inside the row, hence the first 1; the second steps into the gap.
    // A last row with its bottom at 97 gives y 99 and a line from 98 to 100. For the other slots
    // the line ends at the top edge of the row it precedes.
    const double y = below ? row.bottom() + 1 + 1 : row.top() - 1;
    return QRectF(row.left() + 4, y - 1, row.width() - 4, 2);
}

void CollectionListContent::paintEvent(QPaintEvent*)
{
    // Worked out at each paint, so whatever changes the slot must also call update() on the
    // content.
    const QRectF line = m_list.dropLine();
    if (line.isNull())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(WindowTheme::colors().accent);
    painter.drawRoundedRect(line, line.height() / 2, line.height() / 2);
}

void CollectionListView::beginDrag(const UUID& collectionID)
{
    if (!m->document.collection(collectionID))
        return;
    m->draggingID = collectionID;
    auto* data = new QMimeData;
    data->setText(QString::fromStdString(collectionID.toString()));
    data->setData(dragMimeType, m->dragToken);
    auto* drag = new QDrag(this);
    drag->setMimeData(data);
    if (TreeRow* dragged = row(collectionID)) {
        drag->setPixmap(dragPicture({ { dragged, dragged->rect() } }));
        const QPoint pointer = dragged->mapFromGlobal(QCursor::pos());
        // The pointer may have left the row by the time the drag starts, so the hot spot is held
        // inside the picture: x 230 on a row 200 wide becomes 199.
        drag->setHotSpot(QPoint(std::clamp(pointer.x(), 0, dragged->width() - 1), std::clamp(pointer.y(), 0, dragged->height() - 1)));
    }
    if (const DragStarter& starter = collectionListDragStarter()) {
        // Without a parent the drag is not deleted along with the view. This path returns with the
        // dragged id still set, so the drag events that follow can find it.
        drag->setParent(nullptr);
        starter(*this, drag);
        return;
    }
    // exec() runs events until the drag is over, and the view may be destroyed meanwhile.
    QPointer<CollectionListView> self(this);
    drag->exec(Qt::MoveAction);
    // This also clears up after a drag that was cancelled or dropped elsewhere. After a drop on
    // the list the state is clear already, and clearing it again does no harm.
    if (self)
        self->endDrag();
}

// Leaves slidesNextRefresh alone, since the refresh after a drop still needs it.
void CollectionListView::endDrag()
{
    m->draggingID.reset();
    m->dropSlot.reset();
    m->hoveredIndex.reset();
    m->content->update();
}

void CollectionListView::planMerge(const UUID& sourceID, const UUID& targetID)
{
    const auto source = m->document.collection(sourceID);
    const auto target = m->document.collection(targetID);
    // One merge at a time: a second plan would replace the one the open question is about.
    if (!source || !target || m->pendingMerge)
        return;
    std::optional<CollectionMerge> plan = m->document.planMerge(*source, *target);
    if (!plan)
        return;
    m->pendingMerge = std::move(plan);
    // Posted: the menu that chose the target is still closing.
    QTimer::singleShot(0, this, [this] { m->showMergeQuestion(); });
}

void CollectionListView::State::showMergeQuestion()
{
    if (!pendingMerge)
        return;
    MessageRequest request;
    request.icon = QMessageBox::Question;
    request.text = QString::fromStdString(collectionMergeTitle(document, *pendingMerge));
    request.informativeText = QString::fromStdString(pendingMerge->shownSummary());
    request.buttons = { { localizedText("Merge"), MessageButton::Role::normal }, { localizedText("Cancel"), MessageButton::Role::cancel } };
    // The answer may come after the view has gone, so the callback holds a guarded pointer.
    QPointer<CollectionListView> self(&view);
    Dialogs::shared().showMessage(view.window(), request, [self](MessageAnswer answer) {
        if (!self)
            return;
        // Taken out whatever the answer, and before the merge is applied, so the list is free to
        // plan another.
        std::optional<CollectionMerge> plan = std::move(self->m->pendingMerge);
        // An optional that was moved from still counts as holding a value; without this reset
        // planMerge would refuse every later merge.
        self->m->pendingMerge.reset();
        // The answer gives the button's place in the request, where Merge comes first; any other
        // answer drops the plan.
        if (answer.button == 0 && plan)
            self->m->document.applyMerge(*plan);
    });
}

} // namespace tolvo
