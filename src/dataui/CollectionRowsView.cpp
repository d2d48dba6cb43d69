/*
 * Shows a collection's rows in a table and keeps its selection, sizes and row movement in step
 * with the model and the document. Changes come in through refresh(), which reads the model, sizes
 * columns and then rows, shows the document's selection and last lets moved rows glide to their
 * places. A choice made in the table goes out through selectionChanged() to the document;
 * m_showingModel and m_shownSelection keep the two directions from echoing each other. Long text
 * out of view is measured later, in batches driven by a timer. Key and drag events are handed to
 * two helper objects.
 */
#include "dataui/CollectionRowsView.h"

#include "data/DataCollection.h"
#include "dataui/CollectionColumnHeader.h"
#include "dataui/CollectionRowActions.h"
#include "dataui/CollectionRowsDragDrop.h"
#include "dataui/CollectionRowsKeys.h"
#include "dataui/CollectionTableDelegate.h"
#include "dataui/CollectionTableLayout.h"
#include "dataui/CollectionTableModel.h"
#include "dataui/CollectionTableText.h"
#include "dataui/DataImageCell.h"
#include "model/MockupDocument.h"
#include "ui/PanelPainting.h"
#include "ui/PanelScrollBar.h"
#include "ui/PanelText.h"
#include "ui/TabularDigits.h"
#include "ui/TextStyle.h"
#include "ui/WindowTheme.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QScrollBar>
#include <QTimer>
#include <QVariantAnimation>

#include <algorithm>
#include <cmath>

namespace tolvo {

namespace {

// Rows measured per turn of the event loop while rows out of view wait for their height.
constexpr std::size_t rowsSizedPerTurn = 100;

} // namespace

// The event overrides use m_keys and m_dragDrop without a null check, so both are built before the
// body runs.
CollectionRowsView::CollectionRowsView(CollectionTableModel& model, QWidget* parent)
    : QTableView(parent)
    , m_model(model)
    , m_delegate(new CollectionTableDelegate(model, this))
    , m_dragDrop(std::make_unique<CollectionRowsDragDrop>(*this))
    , m_keys(std::make_unique<CollectionRowsKeys>(*this))
{
    setObjectName("collectionRows");
    setModel(&model);
    setItemDelegate(m_delegate);
    setFrameShape(QFrame::NoFrame);
    stylePanelScrollBars(*this);
    viewport()->setAutoFillBackground(false);
    setAutoFillBackground(false);
    setShowGrid(false);
    setAlternatingRowColors(false);
    setWordWrap(true);
    // selectionChanged() collects its ids with selectedRows(), which lists a row only when all its
    // cells are selected.
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed
        | QAbstractItemView::AnyKeyPressed);
    setTabKeyNavigation(true);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    // sizePendingRows() adds a height in pixels to the scroll bar's value, which is right only
    // while the bar counts pixels and not rows.
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setDragEnabled(true);
    setAcceptDrops(true);
    setDragDropMode(QAbstractItemView::DragDrop);
    setDefaultDropAction(Qt::MoveAction);
    // The line that marks the gap is painted in paintEvent() instead.
    setDropIndicatorShown(false);
    setFont(textStyleFont(TextStyle::body));
    verticalHeader()->hide();
    // Fixed stops the user from resizing rows; resizeSection() in the height code still works.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setMinimumSectionSize(1);
    // This replaces the table's header, so the pointer below is fetched afterwards.
    setHorizontalHeader(new CollectionColumnHeader(this));
    QHeaderView* header = horizontalHeader();
    header->setHighlightSections(false);
    header->setSectionsClickable(false);
    header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // This minimum holds for every column; the wider bound of the fields is kept by the
    // sectionResized handler below.
    header->setMinimumSectionSize(CollectionTableLayout::numberColumnMinimumWidth);
    header->setStretchLastSection(true);
    header->setFont(textStyleFont(TextStyle::callout, QFont::Medium));
    updateSelectionColors();
    connect(header, &QHeaderView::sectionResized, this, [this](int column, int, int size) {
        // The row-number column and the fields keep to their bounds.
        const bool numbers = column == CollectionTableModel::numberColumn;
        // The bounds of the number column follow m_numberTextWidth, so that has to be up to date
        // before the column is resized from code.
        const int least = numbers ? CollectionTableLayout::numberColumnLeastWidth(m_numberTextWidth) : CollectionTableLayout::fieldColumnMinimumWidth;
        const int most = numbers ? CollectionTableLayout::numberColumnMostWidth(m_numberTextWidth) : QWIDGETSIZE_MAX;
        if (size < least || size > most) {
            // Resizing here emits sectionResized again. The nested call finds a size within the
            // bounds and does the rest, so this one returns.
            horizontalHeader()->resizeSection(column, std::clamp(size, least, most));
            return;
        }
        // The width of a long text column decides where its text wraps, so a change can alter the
        // height of any row.
        if (const DataField* field = m_model.field(column); field && field->type == DataFieldType::longText)
            updateRowHeights(true);
    });
}

CollectionRowsView::~CollectionRowsView()
{
    // Whatever the teardown does to the selection is no choice of the user's.
    m_showingModel = true;
}

std::optional<std::size_t> CollectionRowsView::dropGap() const { return m_dragDrop->dropGap(); }

// The order matters. Old places are read before the model changes, widths are set before heights
// because wrapping depends on them, and the glide comes last because it needs final places and
// because a scroll in showSelection() would stop it.
void CollectionRowsView::refresh()
{
    stopGlide();
    const std::unordered_map<UUID, int> before = rowPlacesForGlide();
    // Rows that go during the model's refresh can change the table's selection; the flag keeps
    // selectionChanged() from writing that to the document as a choice of the user's.
    m_showingModel = true;
    m_model.refresh();
    m_showingModel = false;
    updateColumnWidths();
    updateRowHeights();
    showSelection(m_model.document().selectedRowIDs.get());
    m_keys->refreshed();
    if (m_model.movedRows() && !before.empty())
        startGlide(before);
}

// Maps the id of each row in view to its top edge in the viewport. An empty map tells refresh()
// not to glide, as when animations are off, the table is hidden or a cell is being edited. Ids are
// the keys because row numbers change with the move.
std::unordered_map<UUID, int> CollectionRowsView::rowPlacesForGlide() const
{
    std::unordered_map<UUID, int> places;
    if (!panelAnimationsEnabled() || !isVisible() || state() == EditingState)
        return places;
    const std::vector<UUID>& ids = m_model.rowIDs();
    // rowAt() gives -1 when no row lies at the top edge, as in an empty table. A first row that is
    // partly scrolled out has a negative y.
    const int first = rowAt(0);
    if (first < 0)
        return places;
    for (int row = first; row < int(ids.size()); ++row) {
        const int y = rowViewportPosition(row);
        if (y >= viewport()->height())
            break;
        places.emplace(ids[std::size_t(row)], y);
    }
    return places;
}

// Compares each row's place now with its place in `before`. A row that stood at 120 and now stands
// at 60 gets `from` 60, so it starts 60 pixels below its place and moves up. Row heights must be
// final, since places and strips are taken from them.
void CollectionRowsView::startGlide(const std::unordered_map<UUID, int>& before)
{
    RowGlide glide;
    const std::vector<UUID>& ids = m_model.rowIDs();
    bool moves = false;
    const int first = std::max(0, rowAt(0));
    for (int row = first; row < int(ids.size()); ++row) {
        const int y = rowViewportPosition(row);
        if (y >= viewport()->height())
            break;
        const auto found = before.find(ids[std::size_t(row)]);
        // A row that comes from out of view stands at its place at once.
        const int from = found != before.end() ? found->second - y : 0;
        moves = moves || from != 0;
        glide.strips.push_back({ row, QRect(0, y, viewport()->width(), rowHeight(row)), from });
    }
    // Without a row that changed place in view, no picture is drawn and m_glide stays empty.
    if (!moves)
        return;
    // The rows that travel furthest (the ones the user moved) are drawn over the others.
    std::stable_sort(glide.strips.begin(), glide.strips.end(), [](const RowGlide::Strip& a, const RowGlide::Strip& b) {
        // Later strips cover earlier ones, so the order is ascending by distance in either
        // direction; rows with equal distance keep their table order.
        return std::abs(a.from) < std::abs(b.from);
    });
    // The rows as they stand after the move, drawn once; each frame of the glide moves strips of it.
    const qreal ratio = viewport()->devicePixelRatioF();
    // The picture is in device pixels: a viewport of 400 by 300 at ratio 2 needs 800 by 600.
    // Setting the ratio on the image lets the painting go on in viewport coordinates.
    glide.frame = QImage(viewport()->size() * ratio, QImage::Format_ARGB32_Premultiplied);
    glide.frame.setDevicePixelRatio(ratio);
    glide.frame.fill(Qt::transparent);
    // While the flag is set, paintEvent() draws the real rows and not the strips of a glide.
    m_drawingGlideFrame = true;
    // Empty render flags leave out the window background and child widgets, so the strips stay
    // transparent around what the table itself paints.
    viewport()->render(&glide.frame, QPoint(), QRegion(), QWidget::RenderFlags());
    m_drawingGlideFrame = false;
    m_glide = std::move(glide);
    // One animation object serves all glides, so its connections are made once.
    if (!m_glideProgress) {
        m_glideProgress = new QVariantAnimation(this);
        m_glideProgress->setStartValue(0.0);
        m_glideProgress->setEndValue(1.0);
        m_glideProgress->setDuration(springDurationMs);
        m_glideProgress->setEasingCurve(QEasingCurve::OutCubic);
        connect(m_glideProgress, &QVariantAnimation::valueChanged, viewport(), qOverload<>(&QWidget::update));
        connect(m_glideProgress, &QVariantAnimation::finished, this, [this] {
            m_glide.reset();
            viewport()->update();
        });
    }
    // stop() does not emit finished, so the glide stored just above survives, and start() then
    // runs from the beginning.
    m_glideProgress->stop();
    m_glideProgress->start();
    viewport()->update();
}

// Rows stand at their places at once afterwards. The glide is cleared by hand because a stopped
// animation does not emit finished.
void CollectionRowsView::stopGlide()
{
    if (!m_glide)
        return;
    m_glide.reset();
    if (m_glideProgress)
        m_glideProgress->stop();
    viewport()->update();
}

// Falls from `from` to 0 as progress goes from 0 to 1: with `from` 60 and progress 0.25 it is 60 ×
// 0.75 = 45 pixels.
int CollectionRowsView::RowGlide::Strip::offset(double progress) const { return int(std::lround(from * (1.0 - progress))); }

std::optional<int> CollectionRowsView::glideOffset(int row) const
{
    if (!m_glide)
        return std::nullopt;
    const double progress = m_glideProgress->currentValue().toDouble();
    for (const RowGlide::Strip& strip : m_glide->strips) {
        if (strip.row == row)
            return strip.offset(progress);
    }
    // A glide is under way but this row has no strip in it, so it counts as standing at its place.
    return 0;
}

void CollectionRowsView::scrollContentsBy(int dx, int dy)
{
    // The strips hold viewport positions from before the scroll, so the picture would no longer
    // match the rows.
    stopGlide();
    QTableView::scrollContentsBy(dx, dy);
}

void CollectionRowsView::resizeEvent(QResizeEvent* event)
{
    // The picture has the size of the old viewport.
    stopGlide();
    QTableView::resizeEvent(event);
}

// Gives a default width to fields not seen at the last call and leaves the others as they are, so
// widths set by the user survive a refresh. A field that goes and later returns is sized as new.
void CollectionRowsView::updateColumnWidths()
{
    const std::vector<DataField>& fields = m_model.fields();
    // Measured as the numbers are drawn: every digit as wide as the widest.
    static const TabularDigits digits(textStyleFont(TextStyle::body));
    // Set before any setColumnWidth() call, since the sectionResized handler clamps the number
    // column with it. An empty table is measured as if it had one row.
    m_numberTextWidth
        = int(std::ceil(digits.width(QString::fromStdString(collectionRowNumber(std::max<std::size_t>(1, m_model.rowIDs().size()))))));
    const int numberWidth = CollectionTableLayout::numberColumnWidthFor(m_numberTextWidth);
    // The number column grows when the numbers need more room but is not narrowed here when rows
    // go, except while no field has been sized yet.
    if (horizontalHeader()->sectionSize(CollectionTableModel::numberColumn) < numberWidth || m_sizedFields.empty())
        setColumnWidth(CollectionTableModel::numberColumn, numberWidth);
    std::vector<UUID> sized;
    sized.reserve(fields.size());
    for (std::size_t i = 0; i < fields.size(); ++i) {
        sized.push_back(fields[i].id);
        // Field i stands in column i + 1, after the row numbers.
        if (std::find(m_sizedFields.begin(), m_sizedFields.end(), fields[i].id) == m_sizedFields.end())
            setColumnWidth(int(i) + 1, CollectionTableLayout::fieldColumnWidth(fields[i].type));
    }
    m_sizedFields = std::move(sized);
}

// The height follows the long text cell with the most lines, and is at least one line. Reads
// m_hasImageField, which updateRowHeights() sets first.
int CollectionRowsView::measuredRowHeight(int row, const std::vector<int>& longColumns) const
{
    const QFont font = textStyleFont(TextStyle::body);
    int lines = 1;
    for (int column : longColumns) {
        const QModelIndex cell = m_model.index(row, column);
        QString text = cell.data(Qt::DisplayRole).toString();
        // An empty cell shows its placeholder, which may wrap too, so that is what gets measured.
        if (text.isEmpty())
            text = cell.data(CollectionTableModel::placeholderRole).toString();
        const int width = columnWidth(column) - 2 * CollectionTableLayout::cellHorizontalPadding;
        lines = std::max(lines, CollectionTableLayout::longTextLines(font, text, width));
    }
    return CollectionTableLayout::rowHeight(m_hasImageField, lines, QFontMetrics(font).lineSpacing());
}

void CollectionRowsView::updateRowHeights(bool all)
{
    const std::vector<DataField>& fields = m_model.fields();
    m_hasImageField = std::any_of(fields.begin(), fields.end(), [](const DataField& f) { return f.type == DataFieldType::image; });
    const QFontMetrics metrics(textStyleFont(TextStyle::body));
    const int base = CollectionTableLayout::rowHeight(m_hasImageField, 1, metrics.lineSpacing());
    QHeaderView* header = verticalHeader();
    // The one-line height changed, for instance because the first image field came or the last one
    // went, so rows the model does not report as changed need a new height as well.
    if (base != m_defaultRowHeight) {
        m_defaultRowHeight = base;
        header->setDefaultSectionSize(base);
        all = true;
    }
    const std::vector<int> longColumns = longTextColumns();
    const std::vector<UUID>& ids = m_model.rowIDs();
    std::vector<int> rows;
    if (all) {
        rows.resize(ids.size());
        for (std::size_t row = 0; row < ids.size(); ++row)
            rows[row] = int(row);
        // Each row is sized or queued again below, so the old queue has nothing to add.
        m_pendingHeights.clear();
    } else {
        rows = m_model.changedRows();
    }
    // Without long text every row has the one-line height, so nothing needs measuring and nothing
    // may stay queued.
    if (longColumns.empty()) {
        m_pendingHeights.clear();
        for (int row : rows) {
            if (header->sectionSize(row) != base)
                header->resizeSection(row, base);
        }
        return;
    }
    // Rows in view (and a screen below) are measured now; the others follow, so a mode switch
    // of a long table draws its first picture without measuring every row, and rows above the
    // view resize where the view can make up for it.
    const int screen = std::max(1, viewport()->height());
    const int first = std::max(0, rowAt(0));
    // With a viewport 600 pixels high this asks for the row at 1200. The answer is -1 when the
    // rows end above that, and then the range runs to the last row.
    const int lastInView = rowAt(2 * screen);
    const int last = lastInView < 0 ? int(ids.size()) - 1 : lastInView;
    for (int row : rows) {
        if (row >= first && row <= last) {
            // The row may still be queued from an earlier change; measuring it now settles that.
            m_pendingHeights.erase(ids[std::size_t(row)]);
            const int height = measuredRowHeight(row, longColumns);
            if (header->sectionSize(row) != height)
                header->resizeSection(row, height);
        } else {
            m_pendingHeights.insert(ids[std::size_t(row)]);
        }
    }
    if (!m_pendingHeights.empty()) {
        if (!m_pendingTimer) {
            m_pendingTimer = new QTimer(this);
            m_pendingTimer->setSingleShot(true);
            // An interval of 0 fires once the waiting events are handled, so input and painting
            // get their turn between batches.
            m_pendingTimer->setInterval(0);
            connect(m_pendingTimer, &QTimer::timeout, this, &CollectionRowsView::sizePendingRows);
        }
        m_pendingTimer->start();
    }
}

std::vector<int> CollectionRowsView::longTextColumns() const
{
    std::vector<int> columns;
    const std::vector<DataField>& fields = m_model.fields();
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (fields[i].type == DataFieldType::longText)
            columns.push_back(int(i) + 1);
    }
    return columns;
}

// Measures up to rowsSizedPerTurn queued rows, searching from the top of the table each time, and
// starts the timer again while some are left. The queue holds ids, so it stays right when rows
// move between two turns.
void CollectionRowsView::sizePendingRows()
{
    const std::vector<int> longColumns = longTextColumns();
    const std::vector<UUID>& ids = m_model.rowIDs();
    QHeaderView* header = verticalHeader();
    // Read before any resizing, because a changed height above the view also changes which row
    // lies at the top edge.
    const int top = rowAt(0);
    int shiftAbove = 0;
    std::size_t sized = 0;
    std::size_t row = 0;
    for (; row < ids.size() && sized < rowsSizedPerTurn && !m_pendingHeights.empty(); ++row) {
        if (!m_pendingHeights.erase(ids[row]))
            continue;
        ++sized;
        const int height = longColumns.empty() ? m_defaultRowHeight : measuredRowHeight(int(row), longColumns);
        const int before = header->sectionSize(int(row));
        if (before == height)
            continue;
        header->resizeSection(int(row), height);
        // Three rows above the view that grow from 40 to 60 pixels add up to 60, by which the
        // scroll bar then moves down.
        if (top >= 0 && int(row) < top)
            shiftAbove += height - before;
    }
    // Rows resized above the view leave the rows in view where they were.
    if (shiftAbove != 0) {
        // Brings the scroll bar's range up to date first; otherwise the new value could be cut off
        // at the old maximum.
        updateGeometries();
        verticalScrollBar()->setValue(verticalScrollBar()->value() + shiftAbove);
    }
    // What is left after a pass over every row names rows gone meanwhile.
    if (row == ids.size())
        m_pendingHeights.clear();
    if (!m_pendingHeights.empty())
        m_pendingTimer->start();
}

// Shows the document's selection in the table. An unchanged set returns at once, so a refresh for
// another reason neither scrolls nor moves the current cell.
void CollectionRowsView::showSelection(const std::unordered_set<UUID>& rowIDs)
{
    if (rowIDs == m_shownSelection)
        return;
    std::vector<int> rows;
    rows.reserve(rowIDs.size());
    for (const UUID& id : rowIDs) {
        if (const std::optional<int> row = m_model.row(id))
            rows.push_back(*row);
    }
    std::sort(rows.begin(), rows.end());
    QItemSelection selection;
    const int lastColumn = m_model.columnCount() - 1;
    // Neighbouring rows are joined into one range: rows 2, 3, 4 and 7 become 2 to 4 and 7. This
    // needs the sorted order from above.
    for (std::size_t i = 0; i < rows.size();) {
        std::size_t j = i;
        while (j + 1 < rows.size() && rows[j + 1] == rows[j] + 1)
            ++j;
        selection.select(m_model.index(rows[i], 0), m_model.index(rows[j], lastColumn));
        i = j + 1;
    }
    // Keeps selectionChanged() from reporting this selection back to the document.
    m_showingModel = true;
    selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
    if (rows.size() == 1) {
        // A row selected elsewhere comes into view; an open cell editor stays where it is.
        const QModelIndex current = currentIndex();
        // The current column is kept when it is a field's; the number column takes no keys, so the
        // first column of the key rules stands in for it.
        const bool chosen = current.isValid() && current.column() != CollectionTableModel::numberColumn;
        const QModelIndex shown = m_model.index(rows.front(), chosen ? current.column() : m_keys->firstColumn());
        // NoUpdate moves the current cell without touching the selection just made.
        if (state() != EditingState)
            selectionModel()->setCurrentIndex(shown, QItemSelectionModel::NoUpdate);
        scrollTo(shown);
    }
    m_showingModel = false;
    m_shownSelection = rowIDs;
}

// Writes the user's selection to the document as row ids. The base is called first in every case,
// so the table repaints its rows even when the change came from the model.
void CollectionRowsView::selectionChanged(const QItemSelection& selected, const QItemSelection& deselected)
{
    QTableView::selectionChanged(selected, deselected);
    if (m_showingModel)
        return;
    std::unordered_set<UUID> ids;
    for (const QModelIndex& index : selectionModel()->selectedRows()) {
        if (const std::optional<UUID> id = m_model.rowID(index.row()))
            ids.insert(*id);
    }
    // Only a selection that differs from the one shown is the user's choice.
    if (ids == m_shownSelection)
        return;
    // Stored before the document is told, so a refresh that follows finds the same set in
    // showSelection() and leaves the table alone.
    m_shownSelection = ids;
    m_model.document().selectedRowIDs.set(std::move(ids));
}

void CollectionRowsView::changeEvent(QEvent* event)
{
    QTableView::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        updateSelectionColors();
}

// setPalette() causes another PaletteChange and so another call from changeEvent(); the early
// return for colours already in place ends that loop.
void CollectionRowsView::updateSelectionColors()
{
    const ThemeColors& c = WindowTheme::colors();
    const QColor tint = withOpacity(c.accent, 0.18);
    QPalette colors = palette();
    if (colors.color(QPalette::Highlight) == tint && colors.color(QPalette::HighlightedText) == c.label)
        return;
    // Both groups get the same colours, so selected rows look alike whether or not the window is
    // active.
    for (QPalette::ColorGroup group : { QPalette::Active, QPalette::Inactive }) {
        colors.setColor(group, QPalette::Highlight, tint);
        colors.setColor(group, QPalette::HighlightedText, c.label);
    }
    setPalette(colors);
}

bool CollectionRowsView::isImageCell(const QModelIndex& index) const
{
    const DataField* field = m_model.field(index.column());
    return field && field->type == DataFieldType::image;
}

void CollectionRowsView::keyPressEvent(QKeyEvent* event)
{
    if (!m_keys->keyPress(*event))
        QTableView::keyPressEvent(event);
}

void CollectionRowsView::mousePressEvent(QMouseEvent* event)
{
    // A right click leaves the selection as it is: the menu applies to it or to the clicked row.
    if (event->button() == Qt::RightButton) {
        event->accept();
        return;
    }
    m_pressPosition = event->position().toPoint();
    const QModelIndex index = indexAt(m_pressPosition);
    // A persistent index follows its cell if rows move between press and release, and turns
    // invalid if the row goes.
    m_pressedImageCell = event->button() == Qt::LeftButton && isImageCell(index) ? QPersistentModelIndex(index) : QPersistentModelIndex();
    QTableView::mousePressEvent(event);
    // Runs after the base, which is what makes the clicked cell current.
    m_keys->keepOffRowNumbers();
}

// Asks for a file only when the left button was pressed and released on the same image cell
// without a modifier, since clicks with Ctrl or Shift extend the selection. The remembered cell is
// cleared on every release.
void CollectionRowsView::mouseReleaseEvent(QMouseEvent* event)
{
    QTableView::mouseReleaseEvent(event);
    const QModelIndex index = indexAt(event->position().toPoint());
    const QPersistentModelIndex pressed = std::exchange(m_pressedImageCell, QPersistentModelIndex());
    if (event->button() != Qt::LeftButton || !pressed.isValid() || pressed != index || event->modifiers() != Qt::NoModifier)
        return;
    const std::optional<UUID> row = m_model.rowID(index.row());
    const DataField* field = m_model.field(index.column());
    if (row && field && onBrowseImage)
        onBrowseImage(*row, field->id);
}

void CollectionRowsView::contextMenuEvent(QContextMenuEvent* event)
{
    const QModelIndex index = indexAt(event->pos());
    const std::optional<UUID> row = m_model.rowID(index.row());
    if (!index.isValid() || !row)
        return;
    if (isImageCell(index)) {
        DataImageCell cell;
        cell.asset = m_model.asset(index);
        // isImageCell() has just found this column's field, so the pointer is not null here. The
        // id is copied for use in the actions.
        const UUID fieldID = m_model.field(index.column())->id;
        cell.onBrowse = [this, rowID = *row, fieldID] {
            if (onBrowseImage)
                onBrowseImage(rowID, fieldID);
        };
        cell.onClear = [document = &m_model.document(), collection = &m_model.collection(), rowID = *row, fieldID] {
            clearCellImage(*document, *collection, rowID, fieldID);
        };
        cell.showMenu(this, event->globalPos());
        return;
    }
    showRowMenu(*row, event->globalPos());
}

// Duplicate and the two moves act on the clicked row alone, while remove takes all targets, which
// are fixed when the menu opens.
void CollectionRowsView::showRowMenu(const UUID& rowID, const QPoint& globalPosition)
{
    MockupDocument& document = m_model.document();
    const std::unordered_set<UUID> targets = rowMenuTargets(rowID, document.selectedRowIDs.get());
    const std::vector<CollectionRowMenuItem> items = collectionRowMenu(targets.size());
    if (items.empty())
        return;
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // The collection is held while the menu is open; its operations ignore rows gone meanwhile.
    std::shared_ptr<DataCollection> collection = document.collection(m_model.collection().id);
    if (!collection)
        return;
    for (const CollectionRowMenuItem& item : items) {
        if (item.action == CollectionRowMenuItem::Action::separator) {
            menu->addSeparator();
            continue;
        }
        QAction* action = menu->addAction(mnemonicSafe(QString::fromStdString(item.title)));
        if (item.isDestructive)
            action->setProperty("destructive", true);
        // popup() returns before anything is chosen, so the ids, the targets and the collection's
        // shared pointer are captured by value.
        connect(action, &QAction::triggered, menu, [this, &document, collection, targets, rowID, kind = item.action] {
            switch (kind) {
            case CollectionRowMenuItem::Action::duplicate:
                duplicateCollectionRow(document, *collection, rowID);
                break;
            case CollectionRowMenuItem::Action::moveUp:
                collection->moveRow(rowID, -1);
                break;
            case CollectionRowMenuItem::Action::moveDown:
                collection->moveRow(rowID, 1);
                break;
            case CollectionRowMenuItem::Action::remove:
                deleteRows(targets);
                break;
            case CollectionRowMenuItem::Action::separator:
                break;
            }
        });
    }
    menu->popup(globalPosition);
}

// The drag is started from where the button went down, not from where the pointer is by now.
void CollectionRowsView::startDrag(Qt::DropActions) { m_dragDrop->startRowDrag(m_pressPosition); }

void CollectionRowsView::dragEnterEvent(QDragEnterEvent* event) { m_dragDrop->enter(*event); }

void CollectionRowsView::dragMoveEvent(QDragMoveEvent* event)
{
    // The base scrolls the rows while the pointer is near an edge.
    QTableView::dragMoveEvent(event);
    m_dragDrop->move(*event);
}

void CollectionRowsView::dragLeaveEvent(QDragLeaveEvent* event)
{
    QTableView::dragLeaveEvent(event);
    m_dragDrop->leave();
}

// The base is not called, so Qt does not hand the dropped data to the model itself.
void CollectionRowsView::dropEvent(QDropEvent* event) { m_dragDrop->drop(*event); }

void CollectionRowsView::paintEvent(QPaintEvent* event)
{
    if (m_glide && !m_drawingGlideFrame) {
        QPainter painter(viewport());
        const qreal ratio = m_glide->frame.devicePixelRatio();
        const double progress = m_glideProgress->currentValue().toDouble();
        for (const RowGlide::Strip& strip : m_glide->strips) {
            // drawImage() takes the source in image pixels: at ratio 2 a strip at y 60 with height
            // 30 is read from 120 with height 60. The target stays in viewport coordinates.
            const QRectF source(strip.place.left() * ratio, strip.place.top() * ratio, strip.place.width() * ratio, strip.place.height() * ratio);
            painter.drawImage(QRectF(strip.place.translated(0, strip.offset(progress))), m_glide->frame, source);
        }
        return;
    }
    QTableView::paintEvent(event);
    // Created after the base has finished, because the base opens its own painter on the viewport
    // and two cannot be active on it at once. The outline and the drop line therefore lie over the
    // cells.
    QPainter painter(viewport());
    m_keys->paintMarkedCell(painter);
    if (m_dragDrop->dropGap())
        m_dragDrop->paintDropLine(painter);
}

void CollectionRowsView::rowsAboutToBeRemoved(const QModelIndex& parent, int start, int end)
{
    // Comes before the base, which may move the current cell off the rows that go; the key rules
    // need to see where it was.
    m_keys->rowsAboutToGo(start, end);
    QTableView::rowsAboutToBeRemoved(parent, start, end);
}

void CollectionRowsView::deleteRows(const std::unordered_set<UUID>& rowIDs)
{
    // Announced before the deletion, so the key rules already know whose doing it is when the rows
    // go.
    m_keys->tableDeletes(!rowIDs.empty());
    MockupDocument& document = m_model.document();
    deleteCollectionRows(document, m_model.collection(), rowIDs);
}

void CollectionRowsView::focusInEvent(QFocusEvent* event)
{
    QTableView::focusInEvent(event);
    // The base may have made a cell current on its own, so the key rules come second and have the
    // last word.
    m_keys->focusIn();
}

QModelIndex CollectionRowsView::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers)
{
    return m_keys->moveCursor(cursorAction, modifiers);
}

bool CollectionRowsView::focusNextPrevChild(bool next) { return m_keys->focusNextPrevChild(next); }

bool CollectionRowsView::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event)
{
    // The base returns false when no editing started, and then the key rules hear nothing.
    if (!QTableView::edit(index, trigger, event))
        return false;
    m_keys->editorOpened(index);
    return true;
}

bool CollectionRowsView::eventFilter(QObject* watched, QEvent* event)
{
    // An event the key rules take does not reach the base's own handling of editors.
    return m_keys->filterEditorEvent(watched, event) || QTableView::eventFilter(watched, event);
}

void CollectionRowsView::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) { m_keys->closeEditor(editor, hint); }

} // namespace tolvo
