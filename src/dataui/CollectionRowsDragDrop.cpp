/*
 * Carries out both directions of the table's drag and drop. A leaving drag holds the row ids as
 * lines of text, and the same text is read back when it is dropped. Entering, moving and dropping
 * all go through track(), which keeps what the drag points at: the gap for rows, or the delegate's
 * targeted cell for files, with the other one cleared. The painting of the drop line reads that
 * gap. end() clears both after a leave, a drop or the platform drag's return, so the target has to
 * be read before it runs.
 */
#include "dataui/CollectionRowsDragDrop.h"

#include "data/DataCollection.h"
#include "dataui/CollectionRowActions.h"
#include "dataui/CollectionRowsView.h"
#include "dataui/CollectionTableDelegate.h"
#include "dataui/CollectionTableModel.h"
#include "dataui/DataImageCell.h"
#include "model/MockupDocument.h"
#include "ui/DragPicture.h"
#include "ui/WindowTheme.h"

#include <QDrag>
#include <QDropEvent>
#include <QMimeData>
#include <QPainter>
#include <QPointer>

#include <algorithm>

namespace tolvo {

namespace {

// The dragged rows in view the drag's picture shows at most, and how wide it is at most.
constexpr std::size_t rowsPictured = 5;
constexpr int pictureWidth = 560;

// One starter shared by all the tables. It is empty until set, and startRowDrag() takes an empty
// one to mean the platform's drag.
CollectionRowsDragDrop::DragStarter& rowsDragStarter()
{
    static CollectionRowsDragDrop::DragStarter starter;
    return starter;
}

std::vector<std::string> droppedLines(const QString& text)
{
    std::vector<std::string> lines;
    for (const QString& line : text.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        lines.push_back(line.trimmed().toStdString());
    return lines;
}

} // namespace

// Doubling the offset avoids rounding half a row. With a height of 26, offset 12 in row 3 gives
// gap 3 (24 < 26) and offset 13 gives gap 4. A negative row counts as row 0.
std::size_t rowDropGap(int row, int offsetInRow, int rowHeight)
{
    return std::size_t(std::max(0, row)) + (offsetInRow * 2 < rowHeight ? 0 : 1);
}

void CollectionRowsDragDrop::setDragStarter(DragStarter starter) { rowsDragStarter() = std::move(starter); }

CollectionRowsDragDrop::CollectionRowsDragDrop(CollectionRowsView& view)
    : m_view(view)
{
}

void CollectionRowsDragDrop::startRowDrag(QPoint pointer)
{
    CollectionTableModel& model = m_view.tableModel();
    // The pressed row is the table's current one; the pointer serves only to place the picture.
    const int pressed = m_view.currentIndex().row();
    const std::optional<UUID> pressedRow = model.rowID(pressed);
    if (!pressedRow)
        return;
    // The selection moves together when the dragged row is part of it.
    const std::unordered_set<UUID>& selection = model.document().selectedRowIDs.get();
    QStringList ids;
    std::vector<int> rows;
    // Walking the table's order, not the unordered selection, puts the ids in row order and keeps
    // `rows` ascending, which the binary search below relies on.
    const std::vector<UUID>& order = model.rowIDs();
    for (std::size_t row = 0; row < order.size(); ++row) {
        if (selection.contains(*pressedRow) ? selection.contains(order[row]) : order[row] == *pressedRow) {
            ids << QString::fromStdString(order[row].toString());
            rows.push_back(int(row));
        }
    }
    auto* data = new QMimeData;
    data->setText(ids.join(QLatin1Char('\n')));

    // The picture: the dragged rows in view as they stand, around the pointer.
    QWidget* viewport = m_view.viewport();
    // Rows scrolled out of view leave the picture only; their ids are already in the drag's data.
    std::erase_if(rows, [&](int row) {
        const int y = m_view.rowViewportPosition(row);
        return y + m_view.rowHeight(row) <= 0 || y >= viewport->height();
    });
    if (rows.size() > rowsPictured) {
        // Those around the pressed row.
        const std::ptrdiff_t pressedAt = std::lower_bound(rows.begin(), rows.end(), pressed) - rows.begin();
        const std::ptrdiff_t last = std::ptrdiff_t(rows.size() - rowsPictured);
        // Two rows before the pressed one where possible, shifted to stay within the list. With 9
        // rows in view and the pressed one at 7, last is 4 and 5 is cut to 4, so 4 to 8 are shown.
        const std::ptrdiff_t first = std::clamp<std::ptrdiff_t>(pressedAt - std::ptrdiff_t(rowsPictured / 2), 0, last);
        rows = std::vector<int>(rows.begin() + first, rows.begin() + first + std::ptrdiff_t(rowsPictured));
    }
    const int width = std::min(viewport->width(), pictureWidth);
    // Centred on the pointer but kept inside the viewport: at a viewport width of 800 and pointer
    // x of 700, 420 is cut to 240.
    const int left = std::clamp(pointer.x() - width / 2, 0, std::max(0, viewport->width() - width));
    std::vector<DraggedArea> areas;
    // Counted down the pictured rows rather than the viewport, so rows left out between them add
    // nothing. With rows 26 high, a press 10 below the top of the third pictured row gives 26 + 26
    // + 10 = 62.
    int hotSpotY = 0;
    bool passedPressed = false;
    for (int row : rows) {
        const QRect area = QRect(left, m_view.rowViewportPosition(row), width, m_view.rowHeight(row)).intersected(viewport->rect());
        if (row == pressed) {
            hotSpotY += pointer.y() - area.top();
            passedPressed = true;
        } else if (!passedPressed) {
            hotSpotY += area.height();
        }
        areas.push_back({ viewport, area });
    }

    auto* drag = new QDrag(&m_view);
    drag->setMimeData(data);
    drag->setPixmap(dragPicture(areas));
    drag->setHotSpot(QPoint(pointer.x() - left, hotSpotY));
    if (const DragStarter& starter = rowsDragStarter()) {
        // Without a parent the drag no longer goes when the table does; it is the starter's from
        // here on, and end() is not called.
        drag->setParent(nullptr);
        starter(m_view, drag);
        return;
    }
    // exec() returns only when the drag is over, and the table may have been destroyed by then;
    // end() works on the table, so it must not run in that case.
    QPointer<CollectionRowsView> view(&m_view);
    drag->exec(Qt::MoveAction);
    if (view)
        end();
}

bool CollectionRowsDragDrop::takesFiles() const
{
    // Without a row there is no cell to drop on, even when an image field exists.
    const std::vector<DataField>& fields = m_view.tableModel().fields();
    return !m_view.tableModel().rowIDs().empty()
        && std::any_of(fields.begin(), fields.end(), [](const DataField& field) { return field.type == DataFieldType::image; });
}

bool CollectionRowsDragDrop::track(const QMimeData& data, QPoint position)
{
    CollectionTableDelegate& delegate = m_view.tableDelegate();
    // Files are tested first because their data can count as text too, and would then be followed
    // as a row drag.
    if (DataImageCell::accepts(data)) {
        const QModelIndex index = m_view.indexAt(position);
        // Away from an image cell the target is invalid, which both takes the tint away and
        // refuses a drop there.
        const QPersistentModelIndex target = m_view.isImageCell(index) ? QPersistentModelIndex(index) : QPersistentModelIndex();
        if (delegate.targetedCell() != target) {
            delegate.setTargetedCell(target);
            m_view.viewport()->update();
        }
        m_dropGap.reset();
        return target.isValid();
    }
    delegate.setTargetedCell({});
    if (!data.hasText())
        return false;
    const int row = m_view.rowAt(position.y());
    // rowAt() gives -1 where there is no row: above the viewport that means gap 0, below the last
    // row the gap after it, such as 4 in a table of 4 rows.
    const std::size_t gap = row < 0 ? (position.y() < 0 ? 0 : m_view.tableModel().rowIDs().size())
                                     : rowDropGap(row, position.y() - m_view.rowViewportPosition(row), m_view.rowHeight(row));
    // An unset gap differs from every number, so the first position of a drag is drawn too; after
    // that only a change of gap repaints.
    if (m_dropGap != gap) {
        m_dropGap = gap;
        m_view.viewport()->update();
    }
    return true;
}

void CollectionRowsDragDrop::enter(QDragEnterEvent& event)
{
    const QMimeData* data = event.mimeData();
    const bool files = data && DataImageCell::accepts(*data);
    // A file entering away from an image cell is taken all the same: it may be on its way to one.
    const bool taken = files ? takesFiles() : data && track(*data, event.position().toPoint());
    if (!taken) {
        event.ignore();
        return;
    }
    // Tints the cell if the file enters right on one. The result is left aside, since the drag has
    // been taken already; text was tracked above.
    if (files)
        track(*data, event.position().toPoint());
    m_view.setState(CollectionRowsView::DraggingState);
    event.setDropAction(files ? Qt::CopyAction : Qt::MoveAction);
    event.accept();
}

void CollectionRowsDragDrop::move(QDragMoveEvent& event)
{
    const QMimeData* data = event.mimeData();
    // Refusing a move only rules out a drop at this spot; further moves still arrive and can be
    // accepted.
    if (data && track(*data, event.position().toPoint())) {
        event.setDropAction(DataImageCell::accepts(*data) ? Qt::CopyAction : Qt::MoveAction);
        event.accept();
    } else {
        event.ignore();
    }
}

void CollectionRowsDragDrop::leave() { end(); }

void CollectionRowsDragDrop::drop(QDropEvent& event)
{
    const QMimeData* data = event.mimeData();
    const QPoint position = event.position().toPoint();
    CollectionTableModel& model = m_view.tableModel();
    bool accepted = false;
    // Tracked once more at the drop's own position, so the gap or cell used is the one under the
    // pointer now and not that of the last move.
    if (data && track(*data, position)) {
        if (DataImageCell::accepts(*data)) {
            const QModelIndex index = m_view.indexAt(position);
            const std::optional<UUID> row = model.rowID(index.row());
            DataImageCell cell;
            // Captures locals by reference, which holds because the cell lives only in this block
            // and is used at once. The row and field come from the index that track() has just
            // found to be an image cell.
            cell.onDrop = [&](const std::string& path) {
                if (row && m_view.onDropImage)
                    m_view.onDropImage(*row, model.field(index.column())->id, path);
            };
            accepted = cell.drop(*data);
            event.setDropAction(Qt::CopyAction);
        } else if (m_dropGap) {
            accepted = dropCollectionRows(model.document(), model.collection(), *m_dropGap, droppedLines(data->text()));
            event.setDropAction(Qt::MoveAction);
        }
    }
    // Only now, as it resets the gap that the row drop has just used.
    end();
    if (accepted)
        event.accept();
    else
        event.ignore();
}

// Can run twice for one drag: a row dropped on its own table ends it in drop() and again when
// exec() returns.
void CollectionRowsDragDrop::end()
{
    m_dropGap.reset();
    m_view.tableDelegate().setTargetedCell({});
    m_view.stopAutoScroll();
    m_view.setState(CollectionRowsView::NoState);
    m_view.viewport()->update();
}

void CollectionRowsDragDrop::paintDropLine(QPainter& painter) const
{
    if (!m_dropGap)
        return;
    const int count = int(m_view.tableModel().rowIDs().size());
    int y = 0;
    if (count > 0) {
        // The gap is capped in case the table has lost rows since it was set. The gap after the
        // last row has no row to start at, so the line takes that row's bottom edge: with 3
        // unscrolled rows of 26, gap 3 is at 52 + 26 = 78.
        const int row = int(std::min<std::size_t>(*m_dropGap, std::size_t(count)));
        y = row < count ? m_view.rowViewportPosition(row) : m_view.rowViewportPosition(count - 1) + m_view.rowHeight(count - 1);
    }
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(WindowTheme::colors().accent);
    // Two pixels high and centred on the edge, so it covers one pixel of the row on either side.
    painter.drawRoundedRect(QRectF(2, y - 1, m_view.viewport()->width() - 4, 2), 1, 1);
    painter.restore();
}

} // namespace tolvo
