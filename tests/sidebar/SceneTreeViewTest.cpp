#include "SceneTreeFixture.h"
#include "sidebar/SidebarView.h"
#include "sidebar/TreeDropRules.h"
#include "sidebar/TreeToggleButton.h"
#include "support/TabWalk.h"
#include "ui/ApplicationStyle.h"
#include "ui/PanelPainting.h"
#include "ui/RowMotion.h"
#include "ui/TextStyle.h"
#include "ui/WindowFocus.h"
#include "ui/WindowTheme.h"

#include <QContextMenuEvent>
#include <QPainter>
#include <QPropertyAnimation>
#include <QLineEdit>
#include <QPointer>
#include <QScrollBar>
#include <QWheelEvent>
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
    EXPECT_EQ(f.dragged->mimeData()->text().toStdString(), f.bodyID.toString());
    EXPECT_EQ(f.tree->dragDrop().draggingLayerIDs(), std::vector<UUID> { f.bodyID });
    ASSERT_TRUE(f.dragOver({ f.inRow(f.outroID, 3), f.inRow(f.scene(1).id, 20) }));
    ASSERT_TRUE(f.tree->dragDrop().dropTarget());
    EXPECT_EQ(*f.tree->dragDrop().dropTarget(), TreeDropTarget::scene(f.scene(1).id));
    EXPECT_TRUE(f.row(f.scene(1).id)->isDropTarget());
    EXPECT_TRUE(f.drop(f.inRow(f.scene(1).id, 20)));
    EXPECT_EQ(f.stack(1), (std::vector<UUID> { f.middleDeviceID, f.bodyID }));
    EXPECT_EQ(f.stack(0), (std::vector<UUID> { f.deviceID, f.outroID }));
    EXPECT_EQ(f.document->selectedLayerIDs.peek(), std::unordered_set<UUID> { f.bodyID });
    EXPECT_FALSE(f.tree->dragDrop().dropTarget());
    EXPECT_TRUE(f.tree->dragDrop().draggingLayerIDs().empty());
    EXPECT_FALSE(f.row(f.scene(1).id)->isDropTarget());
    EXPECT_EQ(f.undoSteps(), 1u);
}

// The row of a moved layer is kept by its id; what it does must find the layer in its new scene.
TEST(SceneTreeView, ALayerMovedToAnotherSceneKeepsAWorkingRow)
{
    SceneTreeFixture f;
    const UUID middle = f.scene(1).id;
    f.startDrag(f.bodyID);
    ASSERT_TRUE(f.dragOver({ f.inRow(middle, 20) }));
    ASSERT_TRUE(f.drop(f.inRow(middle, 20)));
    ASSERT_EQ(f.stack(1), (std::vector<UUID> { f.middleDeviceID, f.bodyID }));

    f.click(f.outroID);
    f.click(f.bodyID);
    EXPECT_EQ(f.document->selectedSceneID.peek(), std::optional<UUID>(middle));
    EXPECT_EQ(f.document->selectedLayerIDs.peek(), std::unordered_set<UUID> { f.bodyID });

    TreeRow* row = f.row(f.bodyID);
    QTest::mouseDClick(row, Qt::LeftButton, {}, QPoint(90, 13));
    ASSERT_TRUE(row->isRenaming());
    row->renameField()->selectAll();
    QTest::keyClicks(row->renameField(), "Moved");
    QTest::keyClick(row->renameField(), Qt::Key_Return);
    f.settle();
    EXPECT_EQ(f.layer(f.bodyID).model().customName.peek(), std::optional<std::string>("Moved"));

    f.hover(f.bodyID);
    QTest::mouseClick(f.trailing(f.bodyID)->lockToggle(), Qt::LeftButton, {}, QPoint(10, 10));
    QTest::mouseClick(f.trailing(f.bodyID)->visibilityToggle(), Qt::LeftButton, {}, QPoint(10, 10));
    f.settle();
    EXPECT_TRUE(f.layer(f.bodyID).model().isLocked.peek());
    EXPECT_FALSE(f.layer(f.bodyID).model().isVisible.peek());

    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(90, 13), f.row(f.bodyID)->mapToGlobal(QPoint(90, 13)));
    QApplication::sendEvent(f.row(f.bodyID), &event);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_TRUE(menu);
    QAction* duplicate = nullptr;
    for (QAction* action : menu->actions()) {
        if (action->text() == "Duplicate")
            duplicate = action;
    }
    ASSERT_TRUE(duplicate);
    menu->close();
    duplicate->trigger();
    f.settle();
    EXPECT_EQ(f.stack(1).size(), 3u);
    EXPECT_EQ(f.stack(0), (std::vector<UUID> { f.deviceID, f.outroID }));
}

TEST(SceneTreeView, LayerDropLinesAndARefusedDropOnTheDraggedLayer)
{
    SceneTreeFixture f;
    f.startDrag(f.deviceID);
    ASSERT_TRUE(f.dragOver({ f.inRow(f.outroID, 3) }));
    EXPECT_EQ(*f.tree->dragDrop().dropTarget(), TreeDropTarget::layer(f.outroID, LayerDropPlacement::above));
    const QRect outro = f.row(f.outroID)->geometry();
    EXPECT_EQ(f.tree->dragDrop().insertionLine(), QRectF(outro.left() + 20, outro.top(), outro.width() - 20, 2));
    QDragMoveEvent lower(f.inRow(f.outroID, 13), Qt::MoveAction, f.dragged->mimeData(), Qt::LeftButton, {});
    QApplication::sendEvent(f.tree->content(), &lower);
    EXPECT_EQ(*f.tree->dragDrop().dropTarget(), TreeDropTarget::layer(f.outroID, LayerDropPlacement::below));
    EXPECT_EQ(f.tree->dragDrop().insertionLine(), QRectF(outro.left() + 20, outro.bottom() - 1, outro.width() - 20, 2));
    // Over the dragged layer itself there is no target, and a drop there moves nothing.
    QDragMoveEvent self(f.inRow(f.deviceID, 5), Qt::MoveAction, f.dragged->mimeData(), Qt::LeftButton, {});
    QApplication::sendEvent(f.tree->content(), &self);
    EXPECT_FALSE(f.tree->dragDrop().dropTarget());
    EXPECT_FALSE(f.drop(f.inRow(f.deviceID, 5)));
    EXPECT_EQ(f.stack(0), (std::vector<UUID> { f.deviceID, f.bodyID, f.outroID }));
    EXPECT_TRUE(f.tree->dragDrop().draggingLayerIDs().empty());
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
    EXPECT_EQ(f.tree->dragDrop().draggingSceneIDs(), std::vector<UUID> { f.scene(2).id });
    // Over the lower half of the last scene's empty row: the end of the list.
    ASSERT_TRUE(f.dragOver({ f.inEmptyRow(f.scene(2).id, 20) }));
    EXPECT_EQ(*f.tree->dragDrop().dropTarget(), TreeDropTarget::sceneSlot(3));
    const QRect empty = f.tree->emptyRow(f.scene(2).id)->geometry();
    EXPECT_EQ(f.tree->dragDrop().insertionLine(), QRectF(empty.left() + 4, empty.bottom(), empty.width() - 4, 2));
    QDragMoveEvent top(f.inRow(f.scene(0).id, 4), Qt::MoveAction, f.dragged->mimeData(), Qt::LeftButton, {});
    QApplication::sendEvent(f.tree->content(), &top);
    EXPECT_EQ(*f.tree->dragDrop().dropTarget(), TreeDropTarget::sceneSlot(0));
    EXPECT_TRUE(f.drop(f.inRow(f.scene(0).id, 4)));
    EXPECT_EQ(f.sceneNames(), (std::vector<std::string> { "Empty", "Intro", "Middle" }));
    EXPECT_EQ(f.undoSteps(), 1u);
}

TEST(SceneTreeView, OnlyItsOwnDragsAreAcceptedAndAnEndedDragLeavesNothingBehind)
{
    SceneTreeFixture f;
    f.startDrag(f.bodyID);
    // The drag ended outside the tree.
    f.tree->dragDrop().end();
    EXPECT_TRUE(f.tree->dragDrop().draggingLayerIDs().empty());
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
    EXPECT_TRUE(f.tree->dragDrop().draggingLayerIDs().empty());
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

// However long the shown mode's name, the layer menu stays narrow: it grows with the name's first
// characters only.
TEST(SceneTreeView, ALongModeNameKeepsTheLayerMenuNarrow)
{
    SceneTreeFixture f;
    const UUID mode = f.document->addMode("DE", std::nullopt, UUID()).id;
    f.document->modes->selectMode(mode);
    f.document->applyActiveMode();
    const auto menuWidth = [&](const std::string& name) {
        f.document->modes->renameMode(mode, name);
        f.settle();
        QMenu* menu = f.row(f.deviceID)->openContextMenu(QPoint(10, 10));
        EXPECT_TRUE(menu);
        if (!menu)
            return 0;
        EXPECT_TRUE(menu->actions().value(1) && menu->actions()[1]->text().startsWith("Customize for ")) << name;
        const int width = menu->width();
        menu->close();
        return width;
    };
    std::string words = "Deutsch";
    while (words.size() < 300)
        words += " for customers in Switzerland and Austria";
    EXPECT_EQ(menuWidth(words.substr(0, 60)), menuWidth(words.substr(0, 300)));
    for (const std::string& name : { std::string("DE"), std::string("Deutsch (Schweiz)"), words, std::string(300, 'W') })
        EXPECT_LE(menuWidth(name), 480) << name;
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

// A rename is committed by any click outside its field, before the click acts; the field never
// keeps the keyboard, so a later Return renames nothing.
TEST(SceneTreeView, AClickOutsideTheRenameFieldCommitsIt)
{
    struct Case {
        const char* name;
        std::function<QWidget*(SceneTreeFixture&)> target;
        QPoint at;
    };
    const std::vector<Case> cases {
        { "another row", [](SceneTreeFixture& f) -> QWidget* { return f.row(f.scene(1).id); }, QPoint(90, 13) },
        { "a layer row", [](SceneTreeFixture& f) -> QWidget* { return f.row(f.middleDeviceID); }, QPoint(90, 13) },
        { "the empty scene row", [](SceneTreeFixture& f) -> QWidget* { return f.tree->emptyRow(f.scene(2).id); }, QPoint(90, 13) },
        { "the space under the rows", [](SceneTreeFixture& f) -> QWidget* { return f.tree->viewport(); }, QPoint(90, 460) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SceneTreeFixture f;
        f.tree->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(f.tree.get()));
        TreeRow* intro = f.row(f.scene(0).id);
        QTest::mouseDClick(intro, Qt::LeftButton, {}, QPoint(90, 13));
        QLineEdit* field = intro->renameField();
        ASSERT_TRUE(field && field->hasFocus());
        field->selectAll();
        QTest::keyClicks(field, "Welcome");
        QTest::mouseClick(c.target(f), Qt::LeftButton, {}, c.at);
        f.settle();
        EXPECT_EQ(f.scene(0).name.peek(), "Welcome");
        EXPECT_FALSE(intro->isRenaming());
        EXPECT_FALSE(field->hasFocus());
        if (QWidget* focus = QApplication::focusWidget())
            QTest::keyClick(focus, Qt::Key_Return);
        f.settle();
        EXPECT_EQ(f.sceneNames(), (std::vector<std::string> { "Welcome", "Middle", "Empty" }));
        EXPECT_EQ(f.undoSteps(), 1u);
    }
}

// In the window's sidebar, where other controls take the keyboard too: Return and Escape end a
// rename and leave the keys with the tree, whose current row is the renamed one.
TEST(SceneTreeView, AfterAKeyboardRenameUpAndDownStillMoveInTheTree)
{
    SceneTreeFixture f;
    SidebarView sidebar(*f.document, f.exporter, EditorMode::scenes);
    sidebar.resize(280, 520);
    sidebar.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&sidebar));
    sidebar.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&sidebar));
    SceneTreeView* tree = sidebar.sceneTree();
    tree->setFocus(Qt::TabFocusReason);
    f.settle();
    ASSERT_EQ(tree->currentRowID(), f.scene(0).id);
    QTest::keyClick(tree, Qt::Key_Down);
    QTest::keyClick(tree, Qt::Key_F2);
    QLineEdit* field = tree->row(f.outroID)->renameField();
    ASSERT_TRUE(field && field->hasFocus());
    QTest::keyClicks(field, "Title");
    QTest::keyClick(field, Qt::Key_Return);
    f.settle();
    EXPECT_EQ(f.layer(f.outroID).model().customName.peek(), std::optional<std::string>("Title"));
    EXPECT_TRUE(tree->hasFocus());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    EXPECT_EQ(tree->currentRowID(), f.bodyID);

    QTest::keyClick(tree, Qt::Key_F2);
    field = tree->row(f.bodyID)->renameField();
    ASSERT_TRUE(field && field->hasFocus());
    QTest::keyClick(field, Qt::Key_Escape);
    EXPECT_TRUE(tree->hasFocus());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
    EXPECT_EQ(tree->currentRowID(), f.outroID);

    // A double click renames another row; Return leaves the tree at that row.
    QTest::mouseDClick(tree->row(f.deviceID), Qt::LeftButton, {}, QPoint(90, 13));
    field = tree->row(f.deviceID)->renameField();
    ASSERT_TRUE(field && field->hasFocus());
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_TRUE(tree->hasFocus());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    EXPECT_EQ(tree->currentRowID(), f.scene(1).id);
}

// A row that goes while the keyboard is on it (deleted from its menu, taken away by an undo,
// folded into its scene) leaves the keyboard on its neighbour: the row that took its place in its
// scene (the next scene, for a scene), else the row before it. The next key acts from there.
TEST(SceneTreeView, TheKeyboardRowStaysOnTheNeighbourOfARowThatWent)
{
    struct Case {
        const char* name;
        // Down presses from the top row to the row that goes.
        int downs;
        // Makes the keyboard's row go, by keys and clicks in the tree.
        std::function<void(SceneTreeFixture&)> act;
        int key;
        // The keyboard's row after the key, named by the fixture.
        std::function<UUID(SceneTreeFixture&)> after;
    };
    const auto chooseInMenu = [](SceneTreeFixture& f, const QString& title) {
        QTest::keyClick(f.tree.get(), Qt::Key_Menu);
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_TRUE(menu);
        QAction* action = sceneTreeMenuAction(menu, title);
        ASSERT_TRUE(action) << title.toStdString();
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
        f.settle();
        // The offscreen platform hands the window its keys back only when asked.
        f.tree->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(f.tree.get()));
    };
    const Case cases[] = {
        { "a layer deleted", 2, [&](SceneTreeFixture& f) { chooseInMenu(f, "Delete"); }, Qt::Key_Space,
            [](SceneTreeFixture& f) { return f.deviceID; } },
        { "the bottom layer of a scene deleted", 3, [&](SceneTreeFixture& f) { chooseInMenu(f, "Delete"); }, Qt::Key_Space,
            [](SceneTreeFixture& f) { return f.bodyID; } },
        { "a scene deleted", 4, [&](SceneTreeFixture& f) { chooseInMenu(f, "Delete Scene"); }, Qt::Key_Space,
            [](SceneTreeFixture& f) { return f.scene(1).id; } },
        { "a layer undone", 0,
            [&](SceneTreeFixture& f) {
                chooseInMenu(f, "Add Text");
                QTest::keyClick(f.tree.get(), Qt::Key_Down);
                ASSERT_EQ(f.tree->currentRowID(), f.stack(0).back());
                QTest::keyClick(f.tree.get(), Qt::Key_Z, Qt::ControlModifier);
                f.settle();
                ASSERT_EQ(f.stack(0).size(), 3u);
            },
            Qt::Key_Down, [](SceneTreeFixture& f) { return f.bodyID; } },
        { "a scene folded away", 2,
            [](SceneTreeFixture& f) {
                QTest::mouseClick(f.row(f.scene(0).id)->chevron(), Qt::LeftButton);
                f.settle();
                ASSERT_TRUE(f.tree->isCollapsed(f.scene(0).id));
            },
            Qt::Key_Down, [](SceneTreeFixture& f) { return f.scene(1).id; } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SceneTreeFixture f;
        // The window's Undo, as the Edit menu gives it.
        QAction undo(f.tree.get());
        undo.setShortcut(QKeySequence::Undo);
        QObject::connect(&undo, &QAction::triggered, [&f] { f.undo->undo(); });
        f.tree->addAction(&undo);
        f.tree->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(f.tree.get()));
        f.tree->setFocus(Qt::TabFocusReason);
        f.settle();
        for (int i = 0; i < c.downs; ++i)
            QTest::keyClick(f.tree.get(), Qt::Key_Down);
        const std::optional<UUID> before = f.tree->currentRowID();
        c.act(f);
        ASSERT_TRUE(f.tree->hasFocus());
        if (c.downs > 0)
            ASSERT_FALSE(f.tree->row(*before) && f.tree->row(*before)->isVisible()) << "the row did not go";
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(c.key));
        f.settle();
        EXPECT_TRUE(f.tree->hasFocus());
        EXPECT_EQ(f.tree->currentRowID(), c.after(f));
        if (c.key == Qt::Key_Space) {
            const UUID selected = f.document->selectedLayerID.peek() ? *f.document->selectedLayerID.peek() : *f.document->selectedSceneID.peek();
            EXPECT_EQ(selected, c.after(f));
        }
    }
}

// Rows that a wheel scroll moves under a resting pointer, or away from it, show it at once (rows
// in view before and after the scroll hear nothing from the platform until the pointer moves).
TEST(SceneTreeView, AfterAWheelScrollTheRowUnderThePointerIsTheHoveredOne)
{
    SceneTreeFixture f;
    f.tree->resize(280, 150);
    f.settle();
    QPointer<TreeRow> before = f.row(f.bodyID);
    QCursor::setPos(before->mapToGlobal(QPoint(90, 13)));
    drainEvents();
    ASSERT_TRUE(before->isHovered());
    ASSERT_TRUE(f.trailing(f.bodyID)->lockToggle()->isShown());

    const QPoint at = f.tree->viewport()->mapFromGlobal(QCursor::pos());
    QWheelEvent wheel(at, QCursor::pos(), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(f.tree->viewport(), &wheel);
    drainEvents();
    ASSERT_GT(f.tree->verticalScrollBar()->value(), 0);
    TreeRow* under = nullptr;
    for (TreeRow* row : f.tree->content()->findChildren<TreeRow*>()) {
        if (row->isVisible() && row->rect().contains(row->mapFromGlobal(QCursor::pos())))
            under = row;
    }
    ASSERT_TRUE(under && before);
    ASSERT_NE(under, before);
    EXPECT_FALSE(before->isHovered());
    EXPECT_FALSE(f.trailing(f.bodyID)->lockToggle()->isShown());
    EXPECT_TRUE(under->isHovered());
    QCursor::setPos(QPoint(5000, 5000));
}

// A drag carries a picture of the rows it moves, in the tree's order, hanging from the pointer
// where it holds the pressed row.
TEST(SceneTreeView, ADragCarriesAPictureOfTheDraggedRows)
{
    SceneTreeFixture f;
    f.click(f.outroID);
    f.click(f.bodyID, Qt::ControlModifier);
    f.startDrag(f.bodyID);
    ASSERT_TRUE(f.dragged);
    const int width = f.row(f.bodyID)->width();
    const QImage picture = f.dragged->pixmap().toImage();
    ASSERT_EQ(picture.size(), QSize(width, 2 * 26 + 1));
    // Outro lies above Body in the tree: the pointer holds the lower row.
    EXPECT_GE(f.dragged->hotSpot().y(), 27);
    EXPECT_LT(f.dragged->hotSpot().y(), 53);
    // Over the window, each row looks as the tree draws it (the card's rounded, outlined edge
    // aside; a translucent fill lies over the card rather than the sidebar's own colour).
    QImage seen(picture.size(), QImage::Format_ARGB32_Premultiplied);
    seen.fill(WindowTheme::windowBackground());
    QPainter(&seen).drawImage(0, 0, picture);
    const QRect inside = QRect(QPoint(0, 0), picture.size()).adjusted(6, 6, -6, -6);
    const auto near = [](QRgb a, QRgb b) {
        return std::abs(qRed(a) - qRed(b)) <= 10 && std::abs(qGreen(a) - qGreen(b)) <= 10 && std::abs(qBlue(a) - qBlue(b)) <= 10;
    };
    for (const auto& [id, top] : { std::pair { f.outroID, 0 }, std::pair { f.bodyID, 27 } }) {
        const QImage row = f.row(id)->grab().toImage();
        int drawn = 0;
        int alike = 0;
        for (int y = 0; y < row.height(); ++y) {
            for (int x = 0; x < row.width(); ++x) {
                if (qAlpha(row.pixel(x, y)) == 255 && inside.contains(x, top + y)) {
                    ++drawn;
                    alike += near(seen.pixel(x, top + y), row.pixel(x, y)) ? 1 : 0;
                }
            }
        }
        EXPECT_GT(drawn, 20);
        // Glyph edges may be smoothed a little otherwise on the see-through card.
        EXPECT_GT(alike, drawn * 97 / 100);
    }
    EXPECT_GT(qAlpha(picture.pixel(width - 40, 13)), 230);

    f.startDrag(f.scene(2).id);
    EXPECT_EQ(f.dragged->pixmap().toImage().size(), QSize(width, 26));
}

// A badge that comes to a layer row takes room from its name: the name is cut again with "…" at
// once, not only at the next resize of the sidebar.
TEST(SceneTreeView, ANameIsCutAgainWhenItsRowGainsABadge)
{
    SceneTreeFixture f;
    const QString name = "Mit Freunden teilen, damit alle es sehen";
    f.document->renameLayer(f.bodyID, f.scene(0), name.toStdString());
    f.settle();
    TreeRow* row = f.row(f.bodyID);
    ASSERT_TRUE(f.trailing(f.bodyID)->visibleBadges().empty());
    // What the window shows (its backing store), and the tree painted afresh.
    auto shown = [&] { return f.tree->screen()->grabWindow(f.tree->winId()).toImage().convertToFormat(QImage::Format_RGB32); };
    auto painted = [&] { return f.tree->grab().toImage().convertToFormat(QImage::Format_RGB32); };
    ASSERT_EQ(shown(), painted());

    const UUID german = f.document->addMode("Deutsch", std::nullopt, UUID()).id;
    f.scene(0).forkLayer(f.bodyID, german);
    f.settle();
    ASSERT_EQ(f.trailing(f.bodyID)->visibleBadges().size(), 1u);
    const QFontMetrics metrics(textStyleFont(TextStyle::body));
    ASSERT_GT(metrics.horizontalAdvance(name), row->titleRect().width());
    EXPECT_EQ(row->titleRect().right() + 1 + 4, f.trailing(f.bodyID)->x());
    EXPECT_TRUE(QTest::qWaitFor([&] { return shown() == painted(); }));

    // The badge goes again and gives the name its room back.
    f.scene(0).removeFork(f.bodyID, german);
    f.settle();
    ASSERT_TRUE(f.trailing(f.bodyID)->visibleBadges().empty());
    EXPECT_TRUE(QTest::qWaitFor([&] { return shown() == painted(); }));
}

namespace {

// The fixture's document in a shown sidebar, the window a person types into.
struct ShownSidebar {
    explicit ShownSidebar(SceneTreeFixture& f)
        : sidebar(*f.document, f.exporter, EditorMode::scenes)
    {
        sidebar.resize(280, 520);
        sidebar.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&sidebar));
        sidebar.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&sidebar));
        f.settle();
    }
    SceneTreeView& tree() { return *sidebar.sceneTree(); }
    // The rows whose focus ring shows.
    std::vector<TreeRow*> ringedRows()
    {
        std::vector<TreeRow*> ringed;
        for (TreeRow* row : tree().content()->findChildren<TreeRow*>()) {
            if (row->isVisible() && row->showsFocusRing())
                ringed.push_back(row);
        }
        return ringed;
    }

    SidebarView sidebar;
};

} // namespace

// A rename hands the keys back to the tree as they came to it: after F2 in a tree reached by Tab
// its row shows the ring again; after a double click nothing is ringed, even where the tree had
// the keys from Tab before, until the arrows move the keyboard's row.
TEST(SceneTreeView, ARenameGivesTheKeysBackAsTheyCame)
{
    const struct {
        const char* name;
        bool treeHasKeysFromTab;
        bool byDoubleClick;
        int endKey;
    } cases[] = {
        { "F2, Return", true, false, Qt::Key_Return },
        { "F2, Escape", true, false, Qt::Key_Escape },
        { "double click, Return", false, true, Qt::Key_Return },
        { "double click, Escape", false, true, Qt::Key_Escape },
        { "double click in a tree reached by Tab, Return", true, true, Qt::Key_Return },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SceneTreeFixture f;
        ShownSidebar shown(f);
        SceneTreeView& tree = shown.tree();
        if (c.treeHasKeysFromTab) {
            tree.setFocus(Qt::TabFocusReason);
            f.settle();
            ASSERT_EQ(shown.ringedRows(), std::vector<TreeRow*> { tree.row(f.scene(0).id) });
        }
        TreeRow* renamed = tree.row(f.outroID);
        if (c.byDoubleClick) {
            QTest::mouseDClick(renamed, Qt::LeftButton, {}, QPoint(90, 13));
        } else {
            QTest::keyClick(&tree, Qt::Key_Down);
            QTest::keyClick(&tree, Qt::Key_F2);
        }
        ASSERT_TRUE(renamed->renameField()->hasFocus());
        QTest::keyClick(renamed->renameField(), Qt::Key(c.endKey));
        f.settle();
        ASSERT_TRUE(tree.hasFocus());
        EXPECT_EQ(tree.currentRowID(), f.outroID);
        const bool ringed = !c.byDoubleClick;
        EXPECT_EQ(showsKeyboardFocus(&tree), ringed);
        EXPECT_EQ(shown.ringedRows(), ringed ? std::vector<TreeRow*> { renamed } : std::vector<TreeRow*> {});

        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        f.settle();
        EXPECT_TRUE(showsKeyboardFocus(&tree));
        EXPECT_EQ(shown.ringedRows(), std::vector<TreeRow*> { tree.row(f.bodyID) });
    }
}

// A hovered scene row's controls are walked as they are drawn: the add menu, the lock, the eye;
// Shift+Tab goes back the same way.
TEST(SceneTreeView, ASceneRowsHoverControlsAreWalkedAsDrawn)
{
    SceneTreeFixture f;
    ShownSidebar shown(f);
    TreeRow* row = shown.tree().row(f.scene(1).id);
    ASSERT_TRUE(row);
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), row->mapToGlobal(QPointF(5, 5)));
    QApplication::sendEvent(row, &enter);
    f.settle();
    auto* trailing = static_cast<TreeRowTrailing*>(row->trailing());
    const std::vector<QWidget*> drawn { trailing->addMenu(), trailing->lockToggle(), trailing->visibilityToggle() };
    EXPECT_EQ(tabStopsInReadingOrder(row), drawn);
    EXPECT_EQ(widgetNames(tabWalk(row, drawn.front())), widgetNames(drawn));
    EXPECT_EQ(widgetNames(tabWalk(row, drawn.back(), true)), widgetNames({ drawn.rbegin(), drawn.rend() }));
}
