#pragma once

#include "platform/uuid/UUID.h"
#include "sidebar/SceneTreeOutline.h"
#include "sidebar/TreeDropRules.h"

#include <QObject>
#include <QPixmap>
#include <QPointer>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

class QDrag;
class QMimeData;
class QWidget;

namespace tolvo {

class MockupDocument;
class SceneTreeInsertionLine;
class TreeRow;

// The scene tree's drags and drops, over the widget its rows lie in (an event filter on it, as the
// canvas's capture is on the application). A drag started on a row records what it moves (the
// row's targets) and carries a picture of the dragged rows; while one of the tree's own drags is
// over the rows, the drop rules of the row under the pointer publish where it would land, shown
// as the scene row's fill or an insertion line; a drop moves the recorded scenes or layers
// through the document. Drags from anywhere else are refused, and however a drag ends, nothing
// it recorded is left behind.
class SceneTreeDragDrop : public QObject {
    Q_OBJECT

public:
    // How a drag leaves the tree: the platform's drag by default, ending the drag when it returns.
    // Tests take the drag (and its ownership) instead and deliver the drag events themselves.
    using DragStarter = std::function<void(QDrag* drag)>;
    static void setDragStarter(DragStarter starter);
    // The MIME type that marks a drag as one of this tree's own.
    static constexpr char mimeType[] = "application/x-dev.fernhollow.tolvo.scene-tree";

    // What the tree shows, which it keeps: the outline, the rows made for it by id, and the
    // collapsed scenes.
    struct Outline {
        const std::vector<SceneTreeEntry>& entries;
        const std::unordered_map<UUID, TreeRow*>& rows;
        const std::unordered_set<UUID>& collapsedScenes;
    };

    SceneTreeDragDrop(MockupDocument& document, QWidget* content, Outline outline);
    ~SceneTreeDragDrop() override;

    // Starts dragging a row, as a press and a move on it do.
    void begin(const UUID& rowID);
    // Forgets the drag: its lists and its target.
    void end();

    const std::vector<UUID>& draggingLayerIDs() const { return m_draggingLayerIDs; }
    const std::vector<UUID>& draggingSceneIDs() const { return m_draggingSceneIDs; }
    const std::optional<TreeDropTarget>& dropTarget() const { return m_dropTarget; }
    // Where the insertion line is drawn in the content, or a null rectangle.
    QRectF insertionLine() const;
    // Draws the shown target on the rows as they are placed now.
    void updateIndicators();

    // A drop moved scenes or layers (or the document refused it).
    std::function<void()> onDropped;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool isOwnDrag(const QMimeData* data) const;
    TreeDropDelegate::Row dropRow(const SceneTreeEntry& entry) const;
    TreeDropDelegate delegate(std::int64_t index);
    void pointerAt(QPoint position);
    void exited();
    bool dropAt(QPoint position);
    void perform(const TreeDropTarget& target);
    QPixmap dragImage(const UUID& rowID, QPoint& hotSpot) const;

    MockupDocument& m_document;
    QPointer<QWidget> m_content;
    Outline m_outline;
    SceneTreeInsertionLine* m_line;
    std::vector<UUID> m_draggingLayerIDs;
    std::vector<UUID> m_draggingSceneIDs;
    std::optional<TreeDropTarget> m_dropTarget;
    // The row under the pointer of a drag.
    std::optional<std::int64_t> m_dragRow;
    // Marks this tree's own drags.
    const QByteArray m_token;
};

} // namespace tolvo
