/*
 * Moves scenes and layers of the tree by dragging their rows. begin() records the ids to move and
 * starts the drag; the event filter on the content then turns pointer positions into row indexes
 * and asks a drop delegate for that row. The delegate works on the shared m_dropTarget, from which
 * updateIndicators() draws the fill or the line. A drop comes back through perform(), which
 * changes the document, and end() clears what was recorded.
 */
#include "sidebar/SceneTreeDragDrop.h"

#include "model/MockupDocument.h"
#include "sidebar/SceneTreeMenus.h"
#include "sidebar/TreeRow.h"
#include "ui/DragPicture.h"
#include "ui/PanelPainting.h"
#include "ui/WindowTheme.h"

#include <QCursor>
#include <QDrag>
#include <QDropEvent>
#include <QMimeData>
#include <QPainter>

#include <algorithm>

namespace tolvo {

namespace {

// One starter for the whole program, shared by all trees. It is empty until set, and begin() then
// runs the platform's drag.
SceneTreeDragDrop::DragStarter& treeDragStarter()
{
    static SceneTreeDragDrop::DragStarter starter;
    return starter;
}

// A drag of many rows shows the first few.
constexpr std::size_t dragImageRowLimit = 6;

} // namespace

// The 2-point accent capsule of an insertion; takes no clicks.
class SceneTreeInsertionLine : public QWidget {
public:
    explicit SceneTreeInsertionLine(QWidget* parent)
        : QWidget(parent)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        hide();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillPath(continuousRoundedRect(rect(), height() / 2.0), WindowTheme::colors().accent);
    }
};

void SceneTreeDragDrop::setDragStarter(DragStarter starter)
{
    treeDragStarter() = std::move(starter);
}

// The outline holds references, so it follows the tree's entries, rows and collapsed scenes as
// they change. Those containers must outlive this object.
SceneTreeDragDrop::SceneTreeDragDrop(MockupDocument& document, QWidget* content, Outline outline)
    : QObject(content)
    , m_document(document)
    , m_content(content)
    , m_outline(outline)
    , m_line(new SceneTreeInsertionLine(content))
    , m_token(QByteArray::fromStdString(UUID().toString()))
{
    content->setAcceptDrops(true);
    content->installEventFilter(this);
}

SceneTreeDragDrop::~SceneTreeDragDrop() = default;

// Fills one of the two id lists and clears the other; dragImage() and perform() rely on that. An
// id that is neither a scene nor a layer starts no drag.
void SceneTreeDragDrop::begin(const UUID& rowID)
{
    if (auto scene = m_document.scene(rowID)) {
        m_draggingSceneIDs = sceneIDs(sceneTreeSceneTargets(m_document, *scene));
        m_draggingLayerIDs.clear();
    } else if (auto owner = m_document.sceneContainingLayer(rowID)) {
        const std::optional<SceneLayer> layer = owner->findLayer(rowID);
        if (!layer)
            return;
        m_draggingLayerIDs = layerIDs(sceneTreeLayerTargets(m_document, *layer));
        m_draggingSceneIDs.clear();
    } else {
        return;
    }
    auto* data = new QMimeData;
    // The drop does not read this text: what moves comes from the recorded lists, and the token
    // below tells whose drag it is.
    data->setText(QString::fromStdString(rowID.toString()));
    data->setData(mimeType, m_token);
    auto* drag = new QDrag(m_content);
    drag->setMimeData(data);
    QPoint hotSpot;
    drag->setPixmap(dragImage(rowID, hotSpot));
    drag->setHotSpot(hotSpot);
    // The starter now owns the drag, and it may still be going on, so the lists stay filled. A
    // drop clears them; otherwise end() has to be called.
    if (const DragStarter& starter = treeDragStarter()) {
        starter(drag);
        return;
    }
    // exec() runs its own event loop until the drag ends, and the tree may be destroyed in the
    // meantime.
    QPointer<SceneTreeDragDrop> self(this);
    drag->exec(Qt::MoveAction);
    if (self)
        self->end();
}

void SceneTreeDragDrop::end()
{
    m_draggingLayerIDs.clear();
    m_draggingSceneIDs.clear();
    m_dropTarget.reset();
    m_dragRow.reset();
    updateIndicators();
}

QPixmap SceneTreeDragDrop::dragImage(const UUID& rowID, QPoint& hotSpot) const
{
    const bool scenes = !m_draggingSceneIDs.empty();
    const std::vector<UUID>& ids = scenes ? m_draggingSceneIDs : m_draggingLayerIDs;
    std::vector<TreeRow*> rows;
    // Walks the outline, so the picture shows the rows from top to bottom whatever order the ids
    // were recorded in.
    for (const SceneTreeEntry& entry : m_outline.entries) {
        // Keeps scene rows when scenes are dragged and layer rows otherwise. Empty scene rows are
        // never part of the picture.
        if (entry.kind == SceneTreeEntry::Kind::emptyScene || (entry.kind == SceneTreeEntry::Kind::scene) != scenes)
            continue;
        if (std::find(ids.begin(), ids.end(), entry.id()) == ids.end())
            continue;
        const auto found = m_outline.rows.find(entry.id());
        if (found != m_outline.rows.end() && found->second->isVisible())
            rows.push_back(found->second);
        if (rows.size() == dragImageRowLimit)
            break;
    }
    // Holds the rows by reference, so a pressed row added below is in the picture too.
    const auto picture = [&rows] {
        std::vector<DraggedArea> areas;
        for (TreeRow* row : rows)
            areas.push_back({ row, row->rect() });
        return dragPicture(areas, SceneTreeLayout::rowSpacing);
    };
    // A pressed row without a widget leaves hotSpot as the caller set it.
    const auto pressed = m_outline.rows.find(rowID);
    if (pressed == m_outline.rows.end())
        return picture();
    TreeRow* row = pressed->second;
    // The pressed row may lie past the limit. It then goes first, making seven rows, so that the
    // pointer has a row to hold.
    if (std::find(rows.begin(), rows.end(), row) == rows.end())
        rows.insert(rows.begin(), row);
    // The picture hangs from the pointer where it holds the pressed row.
    const QPoint pointer = row->mapFromGlobal(QCursor::pos());
    const auto place = std::find(rows.begin(), rows.end(), row) - rows.begin();
    // Each row above the pressed one adds its height and one gap: the third row has place 2, so
    // two heights and two gaps come before the pointer's place in the row. Clamping keeps the spot
    // inside the row even if the pointer has already left it.
    hotSpot = QPoint(std::clamp(pointer.x(), 0, row->width() - 1),
        int(place) * (SceneTreeLayout::rowHeight + SceneTreeLayout::rowSpacing) + std::clamp(pointer.y(), 0, row->height() - 1));
    return picture();
}

bool SceneTreeDragDrop::isOwnDrag(const QMimeData* data) const
{
    // The format alone is not enough: another tree's drag carries it too, so the bytes must match
    // this tree's token.
    return data && data->hasFormat(mimeType) && data->data(mimeType) == m_token;
}

TreeDropDelegate::Row SceneTreeDragDrop::dropRow(const SceneTreeEntry& entry) const
{
    switch (entry.kind) {
    case SceneTreeEntry::Kind::scene:
        return TreeDropDelegate::Row::scene(entry.sceneID, entry.sceneIndex, !m_outline.collapsedScenes.contains(entry.sceneID));
    case SceneTreeEntry::Kind::emptyScene:
        return TreeDropDelegate::Row::emptyScene(entry.sceneID, entry.sceneIndex);
    case SceneTreeEntry::Kind::layer:
        return TreeDropDelegate::Row::layer(entry.layerID, entry.sceneIndex);
    }
    return {};
}

// Made anew for each event, so what lasts between events is kept in this object. The class itself
// only clears m_dropTarget; a new target comes from the delegate. The index must be within the
// outline, as at() throws otherwise.
TreeDropDelegate SceneTreeDragDrop::delegate(std::int64_t index)
{
    return TreeDropDelegate { dropRow(m_outline.entries.at(std::size_t(index))), m_draggingLayerIDs, m_draggingSceneIDs, m_dropTarget,
        [this](const TreeDropTarget& target) { perform(target); } };
}

bool SceneTreeDragDrop::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_content)
        return false;
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto* move = static_cast<QDragMoveEvent*>(event);
        const bool dragging = !m_draggingLayerIDs.empty() || !m_draggingSceneIDs.empty();
        // An enter also needs recorded ids, so a drag whose lists were already cleared is refused.
        // Returning true keeps the content from handling the event itself.
        if (!isOwnDrag(move->mimeData()) || (event->type() == QEvent::DragEnter && !dragging)) {
            move->ignore();
            return true;
        }
        pointerAt(move->position().toPoint());
        move->setDropAction(Qt::MoveAction);
        move->accept();
        return true;
    }
    case QEvent::DragLeave:
        exited();
        return true;
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        // A foreign drag stops at the first test and never reaches a delegate.
        const bool accepted = isOwnDrag(drop->mimeData()) && dropAt(drop->position().toPoint());
        if (accepted) {
            drop->setDropAction(Qt::MoveAction);
            drop->accept();
        } else {
            drop->ignore();
        }
        // Whatever became of it, the drag is over: nothing it recorded may move on a later drop.
        end();
        return true;
    }
    default:
        return false;
    }
}

void SceneTreeDragDrop::pointerAt(QPoint position)
{
    const auto count = std::int64_t(m_outline.entries.size());
    const std::optional<std::int64_t> index = SceneTreeLayout::rowAt(position.y(), count);
    if (index != m_dragRow) {
        // The outline may have become shorter since the last move, so the old index is checked
        // before use. The old row hears first, as both delegates work on the same m_dropTarget.
        if (m_dragRow && *m_dragRow < count)
            delegate(*m_dragRow).exited();
        m_dragRow = index;
        // Delegates get the height within their row: with the row's top at 60, a pointer at 67
        // gives 7.
        if (index)
            delegate(*index).entered(position.y() - SceneTreeLayout::rowTop(*index));
    } else if (index) {
        delegate(*index).updated(position.y() - SceneTreeLayout::rowTop(*index));
    }
    updateIndicators();
}

void SceneTreeDragDrop::exited()
{
    if (m_dragRow && *m_dragRow < std::int64_t(m_outline.entries.size()))
        delegate(*m_dragRow).exited();
    m_dragRow.reset();
    updateIndicators();
}

// The row is looked up again from the drop position, not taken from m_dragRow. A position on no
// row moves nothing and returns false.
bool SceneTreeDragDrop::dropAt(QPoint position)
{
    bool accepted = false;
    if (const auto index = SceneTreeLayout::rowAt(position.y(), std::int64_t(m_outline.entries.size())))
        accepted = delegate(*index).performDrop(position.y() - SceneTreeLayout::rowTop(*index));
    m_dropTarget.reset();
    return accepted;
}

void SceneTreeDragDrop::perform(const TreeDropTarget& target)
{
    switch (target.kind) {
    case TreeDropTarget::Kind::layer:
        m_document.moveLayers(m_draggingLayerIDs, target.placement, target.id);
        break;
    case TreeDropTarget::Kind::scene:
        // The scene may be gone by now. Nothing moves then, but the lists are still cleared and
        // onDropped still runs.
        if (auto scene = m_document.scene(target.id))
            m_document.moveLayersToScene(m_draggingLayerIDs, *scene);
        break;
    case TreeDropTarget::Kind::sceneSlot:
        m_document.moveScenes(m_draggingSceneIDs, target.slot);
        break;
    }
    // Cleared before the callback, so onDropped finds no drag in progress.
    m_draggingLayerIDs.clear();
    m_draggingSceneIDs.clear();
    if (onDropped)
        onDropped();
}

QRectF SceneTreeDragDrop::insertionLine() const
{
    // isVisible() is also false while the content is hidden, so the result is null then too.
    return m_line->isVisible() ? QRectF(m_line->geometry()) : QRectF();
}

void SceneTreeDragDrop::updateIndicators()
{
    const std::optional<TreeDropTarget>& target = m_dropTarget;
    // Every row is set, not just the target, so the fill of the previous target goes away.
    for (const auto& [id, row] : m_outline.rows)
        row->setDropTarget(target && target->kind == TreeDropTarget::Kind::scene && target->id == id);
    const std::vector<SceneTreeEntry>& outline = m_outline.entries;
    QRect line;
    const int left = SceneTreeLayout::horizontalPadding;
    const int rowWidth = m_content->width() - 2 * SceneTreeLayout::horizontalPadding;
    // A slot is the scene index to insert before. With scenes 0 to 2, slot 1 draws above the row
    // of scene 1, and slot 3 matches no scene and draws under the last row of the outline, even if
    // that is a layer. Any other slot draws nothing.
    if (target && target->kind == TreeDropTarget::Kind::sceneSlot) {
        const auto sceneRow = std::find_if(outline.begin(), outline.end(), [&](const SceneTreeEntry& entry) {
            return entry.kind == SceneTreeEntry::Kind::scene && entry.sceneIndex == target->slot;
        });
        if (sceneRow != outline.end()) {
            const int top = SceneTreeLayout::rowTop(sceneRow - outline.begin());
            // The shift by 1 centres the line on the row's edge: for a top of 40 it starts at 39
            // and covers 39 and 40.
            line = QRect(left + 4, top - 2, rowWidth - 4, 2).translated(0, 1);
        } else if (!outline.empty() && target->slot == outline.back().sceneIndex + 1) {
            const int bottom = SceneTreeLayout::rowTop(std::int64_t(outline.size()) - 1) + SceneTreeLayout::rowHeight;
            line = QRect(left + 4, bottom - 2, rowWidth - 4, 2).translated(0, 1);
        }
    } else if (target && target->kind == TreeDropTarget::Kind::layer) {
        const auto layerRow = std::find_if(outline.begin(), outline.end(), [&](const SceneTreeEntry& entry) {
            return entry.kind == SceneTreeEntry::Kind::layer && entry.layerID == target->id;
        });
        if (layerRow != outline.end()) {
            const int top = SceneTreeLayout::rowTop(layerRow - outline.begin());
            // Unlike a scene's line, this one stays inside the row, on its first or last 2 points.
            const int y = target->placement == LayerDropPlacement::above ? top : top + SceneTreeLayout::rowHeight - 2;
            // Starts 16 further in than a scene's line, which sets the two kinds of drop apart.
            line = QRect(left + 20, y, rowWidth - 20, 2);
        }
    }
    if (line.isNull()) {
        m_line->hide();
    } else {
        m_line->setGeometry(line);
        m_line->show();
        // Rows are siblings of the line, and those made after it would otherwise cover it.
        m_line->raise();
    }
}

} // namespace tolvo
