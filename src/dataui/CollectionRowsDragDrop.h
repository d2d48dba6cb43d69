#pragma once

#include <QPoint>

#include <cstddef>
#include <functional>
#include <optional>

class QDrag;
class QDragEnterEvent;
class QDragMoveEvent;
class QDropEvent;
class QMimeData;
class QPainter;

namespace tolvo {

class CollectionRowsView;

// The gap a row drop at `offsetInRow` points into (0 is before the first row): the upper half of
// a row means before it, the rest after it.
std::size_t rowDropGap(int row, int offsetInRow, int rowHeight);

// The collection table's drag and drop: rows leave as a drag that shows them and land in the gap
// the pointer points at (drawn as a line), and files land on image cells. A file drag is taken
// wherever it enters a table that has an image field, since Qt sends nothing further to a widget
// that refused the entering drag; it is then followed from cell to cell, and only an image cell
// is tinted and takes the file. Every trace of a drag goes however the drag ends.
class CollectionRowsDragDrop {
public:
    // How a drag of rows leaves the table: the platform's drag unless a test takes the drag (and
    // with it the data and the picture) and delivers the drag events itself.
    using DragStarter = std::function<void(CollectionRowsView& view, QDrag* drag)>;
    static void setDragStarter(DragStarter starter);

    explicit CollectionRowsDragDrop(CollectionRowsView& view);

    // Drags the row under the pointer, with the selection when the row is part of it.
    void startRowDrag(QPoint pointer);

    void enter(QDragEnterEvent& event);
    void move(QDragMoveEvent& event);
    void leave();
    void drop(QDropEvent& event);

    // The gap an ongoing row drag points at.
    std::optional<std::size_t> dropGap() const { return m_dropGap; }
    // Draws the line of the gap a row drag points at, if any.
    void paintDropLine(QPainter& painter) const;

private:
    bool takesFiles() const;
    // Follows a drag to `position`; whether a drop there would be taken.
    bool track(const QMimeData& data, QPoint position);
    void end();

    CollectionRowsView& m_view;
    std::optional<std::size_t> m_dropGap;
};

} // namespace tolvo
