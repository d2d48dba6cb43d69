#include "SceneTreeFixture.h"
#include "sidebar/TreeDropRules.h"
#include "sidebar/TreeToggleButton.h"
#include "ui/ApplicationStyle.h"
#include "ui/PanelPainting.h"
#include "ui/RowMotion.h"

#include <QContextMenuEvent>
#include <QPropertyAnimation>
#include <QLineEdit>
#include <gtest/gtest.h>

using namespace tolvo;
using namespace tolvo::test;

namespace {

std::string deviceTitle(SceneTreeFixture& f)
{
    return f.layer(f.deviceID).model().displayName();
}

} // namespace

TEST(SceneTreeView, ListsScenesWithTheirLayersTopmostFirstAndCollapses)
{
    SceneTreeFixture f;
    const std::string device = deviceTitle(f);
    EXPECT_EQ(f.shownRows(), (std::vector<std::string> { "Intro", "Outro", "Body", device, "Middle", device, "Empty", "—" }));
    EXPECT_EQ(f.tree->emptyRow(f.scene(2).id)->text(), "Empty scene");
    EXPECT_EQ(f.row(f.bodyID)->systemImage(), "textformat");
    EXPECT_EQ(f.row(f.deviceID)->systemImage(), "iphone");
    EXPECT_EQ(f.row(f.scene(0).id)->systemImage(), "number");
    EXPECT_EQ(f.row(f.bodyID)->depth(), 1);

    QTest::mouseClick(f.row(f.scene(2).id)->chevron(), Qt::LeftButton, {}, QPoint(7, 13));
    QTest::mouseClick(f.row(f.scene(0).id)->chevron(), Qt::LeftButton, {}, QPoint(7, 13));
    f.settle();
    EXPECT_EQ(f.shownRows(), (std::vector<std::string> { "Intro", "Middle", device, "Empty" }));
    EXPECT_TRUE(f.row(f.scene(2).id)->isExpandable());
    EXPECT_FALSE(f.row(f.scene(2).id)->isExpanded());
    EXPECT_EQ(f.undoSteps(), 0u);
}

TEST(SceneTreeView, SelectingALayerElsewhereOpensItsScene)
{
    SceneTreeFixture f;
    f.tree->setCollapsed(f.scene(1).id, true);
    f.tree->setCollapsed(f.scene(0).id, true);
    // A selection change that keeps the selected layer (none) opens nothing.
    f.document->select(f.scene(2).id, std::nullopt);
    f.settle();
    EXPECT_TRUE(f.tree->isCollapsed(f.scene(1).id));
    f.document->selectLayer(f.layer(f.middleDeviceID), f.scene(1));
    f.settle();
    EXPECT_FALSE(f.tree->isCollapsed(f.scene(1).id));
    EXPECT_TRUE(f.tree->isCollapsed(f.scene(0).id));
    EXPECT_TRUE(f.row(f.middleDeviceID)->isSelected());
}

TEST(SceneTreeView, PlainCtrlAndShiftClicks)
{
    SceneTreeFixture f;
    f.click(f.bodyID);
    EXPECT_EQ(f.document->selectedLayerIDs.peek(), std::unordered_set<UUID> { f.bodyID });
    EXPECT_TRUE(f.row(f.bodyID)->isSelected());
    // A plain click on the scene of the selected layer leaves the scene selected and no layer.
    f.click(f.scene(0).id);
    EXPECT_TRUE(f.document->selectedLayerIDs.peek().empty());
    EXPECT_TRUE(f.row(f.scene(0).id)->isSelected());
    EXPECT_FALSE(f.row(f.bodyID)->isSelected());

    f.click(f.scene(2).id, Qt::ShiftModifier);
    EXPECT_EQ(f.document->selectedSceneIDs.peek().size(), 3u);
    // Ctrl wins over Shift: the scene is toggled off.
    f.click(f.scene(1).id, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(f.document->selectedSceneIDs.peek(), (std::unordered_set<UUID> { f.scene(0).id, f.scene(2).id }));
    EXPECT_FALSE(f.row(f.scene(1).id)->isSelected());

    f.click(f.outroID);
    f.click(f.deviceID, Qt::ShiftModifier);
    EXPECT_EQ(f.document->selectedLayerIDs.peek(), (std::unordered_set<UUID> { f.outroID, f.bodyID, f.deviceID }));
    f.click(f.bodyID, Qt::ControlModifier);
    EXPECT_EQ(f.document->selectedLayerIDs.peek(), (std::unordered_set<UUID> { f.outroID, f.deviceID }));
    EXPECT_EQ(f.undoSteps(), 0u);
}

TEST(SceneTreeView, RenamesSceneTrimmedAndIgnoresBlankNames)
{
    SceneTreeFixture f;
    TreeRow* intro = f.row(f.scene(0).id);
    QTest::mouseDClick(intro, Qt::LeftButton, {}, QPoint(90, 13));
    ASSERT_TRUE(intro->isRenaming());
    intro->renameField()->setText("  Welcome \n");
    QTest::keyClick(intro->renameField(), Qt::Key_Return);
    EXPECT_EQ(f.scene(0).name.peek(), "Welcome");
    EXPECT_EQ(f.undoSteps(), 1u);

    intro->startRename();
    intro->renameField()->setText("   ");
    QTest::keyClick(intro->renameField(), Qt::Key_Return);
    EXPECT_EQ(f.scene(0).name.peek(), "Welcome");
    EXPECT_EQ(f.undoSteps(), 1u);
}

TEST(SceneTreeView, KeyboardMovesTheCurrentRowSelectsAndRenamesWithF2)
{
    SceneTreeFixture f;
    f.tree->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(f.tree.get()));
    f.tree->setFocus(Qt::TabFocusReason);
    f.settle();
    ASSERT_TRUE(f.tree->hasFocus());
    EXPECT_EQ(f.tree->currentRowID(), f.scene(0).id);
    QTest::keyClick(f.tree.get(), Qt::Key_Down);
    QTest::keyClick(f.tree.get(), Qt::Key_Down);
    EXPECT_EQ(f.tree->currentRowID(), f.bodyID);
    QTest::keyClick(f.tree.get(), Qt::Key_Space);
    f.settle();
    EXPECT_EQ(f.document->selectedLayerIDs.peek(), std::unordered_set<UUID> { f.bodyID });
    QTest::keyClick(f.tree.get(), Qt::Key_F2);
    QLineEdit* field = f.row(f.bodyID)->renameField();
    ASSERT_TRUE(field && field->hasFocus());
    field->setText(" Headline ");
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_EQ(f.layer(f.bodyID).model().customName.peek(), std::optional<std::string>("Headline"));
    EXPECT_EQ(f.undoSteps(), 1u);
    // A click on a row never takes the focus, so it stays with whoever had it.
    EXPECT_EQ(f.tree->focusPolicy(), Qt::TabFocus);
    EXPECT_EQ(f.row(f.bodyID)->focusPolicy(), Qt::NoFocus);
}

TEST(SceneTreeView, TogglesActOnTheRowsTargets)
{
    SceneTreeFixture f;
    // Two selected scenes, one hidden: the eye of the visible one hides both.
    f.scene(1).isVisible.set(false);
    f.document->select(f.scene(0).id, std::nullopt);
    f.document->toggleSceneSelection(f.scene(1));
    f.settle();
    EXPECT_EQ(f.undoSteps(), 1u);
    EXPECT_TRUE(f.row(f.scene(1).id)->isDimmed());
    TreeToggleButton* eye = f.trailing(f.scene(0).id)->visibilityToggle();
    EXPECT_FALSE(eye->isShown());
    f.hover(f.scene(0).id);
    ASSERT_TRUE(eye->isShown());
    EXPECT_EQ(eye->label(), "Hide");
    QTest::mouseClick(eye, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_FALSE(f.scene(0).isVisible.peek());
    EXPECT_FALSE(f.scene(1).isVisible.peek());
    EXPECT_EQ(f.undoSteps(), 2u);
    EXPECT_TRUE(f.row(f.scene(0).id)->isDimmed());
    EXPECT_EQ(f.trailing(f.scene(0).id)->visibilityToggle()->label(), "Show");

    // An unselected layer's lock locks that layer alone, and a locked layer is not dimmed.
    f.click(f.outroID);
    f.hover(f.bodyID);
    QTest::mouseClick(f.trailing(f.bodyID)->lockToggle(), Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_TRUE(f.layer(f.bodyID).model().isLocked.peek());
    EXPECT_FALSE(f.layer(f.outroID).model().isLocked.peek());
    EXPECT_EQ(f.undoSteps(), 3u);
    EXPECT_FALSE(f.row(f.bodyID)->isDimmed());
    TreeToggleButton* lock = f.trailing(f.bodyID)->lockToggle();
    EXPECT_TRUE(lock->isActive());
    EXPECT_EQ(lock->label(), "Unlock");
    EXPECT_EQ(lock->systemImage(), "lock.fill");
}

TEST(SceneTreeView, DraggingALayerOntoAnotherSceneMovesItOnTop)
{
    SceneTreeFixture f;
    f.startDrag(f.bodyID);
    ASSERT_TRUE(f.dragged);
    EXPECT_EQ(f.dragged->text().toStdString(), f.bodyID.toString());
    EXPECT_EQ(f.tree->draggingLayerIDs(), std::vector<UUID> { f.bodyID });
    ASSERT_TRUE(f.dragOver({ f.inRow(f.outroID, 3), f.inRow(f.scene(1).id, 20) }));
    ASSERT_TRUE(f.tree->dropTarget());
    EXPECT_EQ(*f.tree->dropTarget(), TreeDropTarget::scene(f.scene(1).id));
    EXPECT_TRUE(f.row(f.scene(1).id)->isDropTarget());
    EXPECT_TRUE(f.drop(f.inRow(f.scene(1).id, 20)));
    EXPECT_EQ(f.stack(1), (std::vector<UUID> { f.middleDeviceID, f.bodyID }));
    EXPECT_EQ(f.stack(0), (std::vector<UUID> { f.deviceID, f.outroID }));
    EXPECT_EQ(f.document->selectedLayerIDs.peek(), std::unordered_set<UUID> { f.bodyID });
    EXPECT_FALSE(f.tree->dropTarget());
    EXPECT_TRUE(f.tree->draggingLayerIDs().empty());
    EXPECT_FALSE(f.row(f.scene(1).id)->isDropTarget());
    EXPECT_EQ(f.undoSteps(), 1u);
}

TEST(SceneTreeView, LayerDropLinesAndARefusedDropOnTheDraggedLayer)
{
    SceneTreeFixture f;
    f.startDrag(f.deviceID);
    ASSERT_TRUE(f.dragOver({ f.inRow(f.outroID, 3) }));
    EXPECT_EQ(*f.tree->dropTarget(), TreeDropTarget::layer(f.outroID, LayerDropPlacement::above));
    const QRect outro = f.row(f.outroID)->geometry();
    EXPECT_EQ(f.tree->insertionLine(), QRectF(outro.left() + 20, outro.top(), outro.width() - 20, 2));
    QDragMoveEvent lower(f.inRow(f.outroID, 13), Qt::MoveAction, f.dragged.get(), Qt::LeftButton, {});
    QApplication::sendEvent(f.tree->content(), &lower);
    EXPECT_EQ(*f.tree->dropTarget(), TreeDropTarget::layer(f.outroID, LayerDropPlacement::below));
    EXPECT_EQ(f.tree->insertionLine(), QRectF(outro.left() + 20, outro.bottom() - 1, outro.width() - 20, 2));
    // Over the dragged layer itself there is no target, and a drop there moves nothing.
    QDragMoveEvent self(f.inRow(f.deviceID, 5), Qt::MoveAction, f.dragged.get(), Qt::LeftButton, {});
    QApplication::sendEvent(f.tree->content(), &self);
    EXPECT_FALSE(f.tree->dropTarget());
    EXPECT_FALSE(f.drop(f.inRow(f.deviceID, 5)));
    EXPECT_EQ(f.stack(0), (std::vector<UUID> { f.deviceID, f.bodyID, f.outroID }));
    EXPECT_TRUE(f.tree->draggingLayerIDs().empty());
    EXPECT_EQ(f.undoSteps(), 0u);

    // Moved below "Outro": the top of the stack is the device, then Outro (the drop is next to it).
    f.startDrag(f.deviceID);
    ASSERT_TRUE(f.dragOver({ f.inRow(f.outroID, 2) }));
    EXPECT_TRUE(f.drop(f.inRow(f.outroID, 2)));
    EXPECT_EQ(f.stack(0), (std::vector<UUID> { f.bodyID, f.outroID, f.deviceID }));
    EXPECT_EQ(f.undoSteps(), 1u);
}

TEST(SceneTreeView, DraggingTheLastSceneToTheTop)
{
    SceneTreeFixture f;
    f.startDrag(f.scene(2).id);
    EXPECT_EQ(f.tree->draggingSceneIDs(), std::vector<UUID> { f.scene(2).id });
    // Over the lower half of the last scene's empty row: the end of the list.
    ASSERT_TRUE(f.dragOver({ f.inEmptyRow(f.scene(2).id, 20) }));
    EXPECT_EQ(*f.tree->dropTarget(), TreeDropTarget::sceneSlot(3));
    const QRect empty = f.tree->emptyRow(f.scene(2).id)->geometry();
    EXPECT_EQ(f.tree->insertionLine(), QRectF(empty.left() + 4, empty.bottom(), empty.width() - 4, 2));
    QDragMoveEvent top(f.inRow(f.scene(0).id, 4), Qt::MoveAction, f.dragged.get(), Qt::LeftButton, {});
    QApplication::sendEvent(f.tree->content(), &top);
    EXPECT_EQ(*f.tree->dropTarget(), TreeDropTarget::sceneSlot(0));
    EXPECT_TRUE(f.drop(f.inRow(f.scene(0).id, 4)));
    EXPECT_EQ(f.sceneNames(), (std::vector<std::string> { "Empty", "Intro", "Middle" }));
    EXPECT_EQ(f.undoSteps(), 1u);
}

TEST(SceneTreeView, OnlyItsOwnDragsAreAcceptedAndAnEndedDragLeavesNothingBehind)
{
    SceneTreeFixture f;
    f.startDrag(f.bodyID);
    // The drag ended outside the tree.
    f.tree->endDrag();
    EXPECT_TRUE(f.tree->draggingLayerIDs().empty());
    EXPECT_FALSE(f.dragOver({ f.inRow(f.scene(1).id, 5) }));
    EXPECT_FALSE(f.drop(f.inRow(f.scene(1).id, 5)));

    // Text dragged from another application is refused even while a drag of the tree's own runs.
    f.startDrag(f.bodyID);
    QMimeData foreign;
    foreign.setText(QString::fromStdString(f.bodyID.toString()));
    EXPECT_FALSE(f.dragOver({ f.inRow(f.scene(1).id, 5) }, &foreign));
    EXPECT_FALSE(f.drop(f.inRow(f.scene(1).id, 5), &foreign));
    EXPECT_EQ(f.stack(0).size(), 3u);
    EXPECT_EQ(f.undoSteps(), 0u);
}

TEST(SceneTreeView, ARowDeletedByAnAssistantDuringItsRenameOrDrag)
{
    SceneTreeFixture f;
    f.row(f.bodyID)->startRename();
    QLineEdit* field = f.row(f.bodyID)->renameField();
    field->setText("Gone");
    f.document->deleteLayers({ f.layer(f.bodyID) });
    // The field still has the keyboard when the layer goes; committing renames nothing.
    if (f.row(f.bodyID))
        QTest::keyClick(f.row(f.bodyID)->renameField(), Qt::Key_Return);
    f.settle();
    EXPECT_FALSE(f.row(f.bodyID));
    EXPECT_EQ(f.stack(0), (std::vector<UUID> { f.deviceID, f.outroID }));

    f.startDrag(f.outroID);
    ASSERT_TRUE(f.dragOver({ f.inRow(f.scene(1).id, 5) }));
    f.document->deleteLayers({ f.layer(f.outroID) });
    f.settle();
    f.drop(f.inRow(f.scene(1).id, 5));
    EXPECT_EQ(f.stack(1), std::vector<UUID> { f.middleDeviceID });
    EXPECT_TRUE(f.tree->draggingLayerIDs().empty());
}

namespace {

QAction* sceneTreeMenuAction(QMenu* menu, const QString& title)
{
    for (QAction* action : menu->actions()) {
        if (action->text() == title)
            return action;
    }
    return nullptr;
}

} // namespace

TEST(SceneTreeView, RowMenusAndTheAddMenuActThroughRealMenus)
{
    SceneTreeFixture f;
    // The context menu opens on a right click, with "Rename" first.
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(90, 13), f.row(f.scene(1).id)->mapToGlobal(QPoint(90, 13)));
    QApplication::sendEvent(f.row(f.scene(1).id), &event);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_TRUE(menu);
    EXPECT_EQ(menu->actions().front()->text(), "Rename");
    QAction* duplicate = sceneTreeMenuAction(menu, "Duplicate Scene");
    ASSERT_TRUE(duplicate);
    menu->close();
    duplicate->trigger();
    EXPECT_EQ(f.sceneNames().size(), 4u);
    EXPECT_EQ(f.undoSteps(), 1u);

    menu = f.row(f.outroID)->openContextMenu(QPoint(10, 10));
    QAction* remove = sceneTreeMenuAction(menu, "Delete");
    ASSERT_TRUE(remove);
    EXPECT_TRUE(isDestructive(remove));
    menu->close();
    remove->trigger();
    EXPECT_EQ(f.stack(0), (std::vector<UUID> { f.deviceID, f.bodyID }));
    EXPECT_EQ(f.undoSteps(), 2u);

    // The plus of a collapsed scene: invisible until hovered, then it adds and opens the scene.
    f.tree->setCollapsed(f.scene(0).id, true);
    SceneAddMenuButton* plus = f.trailing(f.scene(0).id)->addMenu();
    EXPECT_FALSE(plus->isShown());
    EXPECT_TRUE(plus->testAttribute(Qt::WA_TransparentForMouseEvents));
    EXPECT_EQ(plus->accessibleName(), "Add Layer");
    f.hover(f.scene(0).id);
    ASSERT_TRUE(plus->isShown());
    QTest::mouseClick(plus, Qt::LeftButton, {}, QPoint(10, 10));
    menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_TRUE(menu);
    QAction* addText = sceneTreeMenuAction(menu, "Add Text");
    ASSERT_TRUE(addText);
    menu->close();
    addText->trigger();
    f.settle();
    EXPECT_EQ(f.stack(0).size(), 3u);
    EXPECT_FALSE(f.tree->isCollapsed(f.scene(0).id));
    EXPECT_EQ(f.document->selectedLayerIDs.peek(), std::unordered_set<UUID> { f.stack(0).back() });
    EXPECT_EQ(f.undoSteps(), 3u);
}

TEST(SceneTreeView, EditCommandsActOnTheSelectedLayers)
{
    SceneTreeFixture f;
    f.click(f.bodyID);
    EXPECT_TRUE(f.tree->canPerformEditCommand(EditCommand::copy));
    EXPECT_TRUE(f.tree->canPerformEditCommand(EditCommand::cut));
    f.tree->performEditCommand(EditCommand::selectAll);
    EXPECT_EQ(f.document->selectedLayerIDs.peek().size(), 3u);
    f.tree->performEditCommand(EditCommand::copy);
    ASSERT_TRUE(f.tree->canPerformEditCommand(EditCommand::paste));
    f.tree->performEditCommand(EditCommand::paste);
    EXPECT_EQ(f.stack(0).size(), 6u);
    EXPECT_EQ(f.undoSteps(), 1u);
}

TEST(SceneTreeView, RowsInViewSlideToTheirNewPlacesAfterADrop)
{
    SceneTreeFixture f;
    const UUID intro = f.scene(0).id;
    const QRect before = f.row(intro)->geometry();
    setPanelAnimationsEnabled(true);
    f.startDrag(f.scene(2).id);
    ASSERT_TRUE(f.dragOver({ f.inRow(intro, 4) }));
    EXPECT_TRUE(f.drop(f.inRow(intro, 4)));
    drainEvents();
    setPanelAnimationsEnabled(false);
    TreeRow* row = f.row(intro);
    auto* slide = row->findChild<QPropertyAnimation*>(rowSlideName);
    ASSERT_TRUE(slide);
    EXPECT_EQ(slide->state(), QAbstractAnimation::Running);
    EXPECT_EQ(slide->startValue().toRect(), before);
    const QRect after = slide->endValue().toRect();
    EXPECT_GT(after.top(), before.top());
    EXPECT_TRUE(spinUntil([&] { return row->geometry() == after; }));

    // Without animations rows stand in their places at once.
    f.startDrag(intro);
    ASSERT_TRUE(f.dragOver({ f.inRow(f.scene(0).id, 4) }));
    EXPECT_TRUE(f.drop(f.inRow(f.scene(0).id, 4)));
    drainEvents();
    EXPECT_EQ(f.row(intro)->geometry(), before);
}
