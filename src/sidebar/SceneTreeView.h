#pragma once

#include "ui/EditCommandTarget.h"

#include <QScrollArea>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace tolvo {

class EmptySceneRow;
class MockupDocument;
class SceneExportController;
class SceneTreeDragDrop;
class TreeRow;
class UUID;

// The sidebar's outline of the project: every scene in document order, each followed (while
// expanded) by its layers topmost first. Rows select with Ctrl- and Shift-clicks, rename in place,
// lock and hide, carry the add menu, badges and context menus, and are dragged to reorder scenes
// and move layers. Rows are made only for the part of the outline in view and are kept by id, so
// an edit updates its row in place. The tree takes the keyboard focus from Tab only; then Up and
// Down move the current row, Space selects it, F2 renames it and the menu key opens its menu; a
// click on a row makes it the current row, and after a rename the keyboard is the tree's again.
// While focused it answers the Edit menu's cut, copy, paste and select all for the layers.
class SceneTreeView : public QScrollArea, public EditCommandTarget {
    Q_OBJECT

public:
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

    // The drags of rows and the drops on them.
    SceneTreeDragDrop& dragDrop() const;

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
    struct State;
    std::unique_ptr<State> m;
};

} // namespace tolvo
