#pragma once

#include "ui/EditCommandTarget.h"

#include <QScrollArea>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QMimeData;

namespace tolvo {

class EmptySceneRow;
class MockupDocument;
class SceneExportController;
class TreeRow;
struct TreeDropTarget;
class UUID;

// The sidebar's outline of the project: every scene in document order, each followed (while
// expanded) by its layers topmost first. Rows select with Ctrl- and Shift-clicks, rename in place,
// lock and hide, carry the add menu, badges and context menus, and are dragged to reorder scenes
// and move layers. Rows are made only for the part of the outline in view and are kept by id, so
// an edit updates its row in place. The tree takes the keyboard focus from Tab only; then Up and
// Down move the current row, Space selects it, F2 renames it and the menu key opens its menu.
// While focused it answers the Edit menu's cut, copy, paste and select all for the layers.
class SceneTreeView : public QScrollArea, public EditCommandTarget {
    Q_OBJECT

public:
    // How a drag leaves the tree: the platform's drag by default, ending the drag when it
    // returns. Tests take the data instead and deliver the drag events themselves.
    using DragStarter = std::function<void(SceneTreeView& tree, QMimeData* data)>;
    static void setDragStarter(DragStarter starter);
    // The MIME type that marks a drag as one of this tree's own.
    static constexpr char dragMimeType[] = "application/x-dev.fernhollow.tolvo.scene-tree";

    SceneTreeView(MockupDocument& document, SceneExportController& exporter, QWidget* parent = nullptr);
    ~SceneTreeView() override;

    MockupDocument& document() const;

    // The row of a scene or layer while it is in view, else null.
    TreeRow* row(const UUID& id) const;
    EmptySceneRow* emptyRow(const UUID& sceneID) const;
    // The widget the rows lie in, which takes the drops.
    QWidget* content() const;
    // How many rows the outline has (in view or not), and how many are made.
    int outlineRowCount() const;
    int madeRowCount() const;

    bool isCollapsed(const UUID& sceneID) const;
    void setCollapsed(const UUID& sceneID, bool collapsed);

    const std::vector<UUID>& draggingLayerIDs() const;
    const std::vector<UUID>& draggingSceneIDs() const;
    // The drop target shown, or null.
    const TreeDropTarget* dropTarget() const;
    // Where the insertion line is drawn in the content, or a null rectangle.
    QRectF insertionLine() const;
    // Starts dragging a row as a press and move on it does.
    void beginDrag(const UUID& rowID);
    // Forgets the drag: its lists and its target.
    void endDrag();

    // The keyboard's current row.
    std::optional<UUID> currentRowID() const;

    // The rows follow the sidebar's width; the outline asks for none of its own.
    QSize sizeHint() const override { return { 240, 400 }; }

    // Builds and places the rows now, as a model change would on the next turn.
    void refreshNow();

    bool canPerformEditCommand(EditCommand command) const override;
    void performEditCommand(EditCommand command) override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    friend class SceneTreeContent;
    struct State;
    std::unique_ptr<State> m;
};

} // namespace tolvo
