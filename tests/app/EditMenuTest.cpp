/*
 * Checks where the Edit menu's commands go: to the widget with the focus, or to the project's undo
 * history. Each test opens a new project, puts the focus on a widget and waits until Qt reports it
 * there, because the commands depend on the focus. updateEditActions is called before the enabled
 * states are read, and the actions are then triggered or their keys pressed. The manual clock is
 * moved on by a second after an edit so that it has settled before undo is tried.
 */
#include "app/DocumentController.h"
#include "app/ProjectWindow.h"
#include "inspector/InspectorView.h"
#include "inspector/SceneSizeSection.h"
#include "model/SceneSize.h"
#include "model/MockupDocument.h"
#include "model/MockupScene.h"
#include "platform/clock/ManualClock.h"
#include "platform/document/UndoManager.h"
#include "support/TestSupport.h"
#include "ui/EditCommandTarget.h"
#include "ui/PanelNumberField.h"
#include "ui/ScriptedDialogs.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

using namespace tolvo;

namespace {

// Accepts copy and nothing else, and records each command that reaches it, so a test can tell a
// command that was held back from one that was delivered.
class RecordingTarget : public QWidget, public EditCommandTarget {
public:
    explicit RecordingTarget(QWidget* parent) : QWidget(parent) { setFocusPolicy(Qt::StrongFocus); }
    bool canPerformEditCommand(EditCommand command) const override { return command == EditCommand::copy; }
    void performEditCommand(EditCommand command) override { performed.push_back(command); }
    std::vector<EditCommand> performed;
};

struct EditMenuFixture {
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    ScriptedDialogs dialogs;
    DocumentController controller { clock };
    ProjectWindow* window = controller.newDocument();
    EditMenuFixture() { controller.setQuitHandler([] {}); }
    // The window is deleted in the destructor's body, before the members are destroyed, so its
    // controller, dialogs and clock still exist at that point.
    ~EditMenuFixture() { delete window; }
};

} // namespace

TEST(EditMenu, ItsItemsActOnTheFocusWidgetAndFollowItsAnswers)
{
    EditMenuFixture fixture;
    auto* target = new RecordingTarget(fixture.window);
    target->show();
    QApplication::setActiveWindow(fixture.window);
    target->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == target; }));

    fixture.controller.updateEditActions();
    EXPECT_TRUE(fixture.controller.copyAction()->isEnabled());
    EXPECT_FALSE(fixture.controller.pasteAction()->isEnabled());
    EXPECT_FALSE(fixture.controller.selectAllAction()->isEnabled());
    fixture.controller.copyAction()->trigger();
    // Paste is switched on by force although the target refuses it. The recorded list must still
    // hold copy alone, so being enabled is not enough: the target's answer counts at the moment of
    // the trigger too.
    fixture.controller.pasteAction()->setEnabled(true);
    fixture.controller.pasteAction()->trigger();
    EXPECT_EQ(target->performed, std::vector<EditCommand> { EditCommand::copy });
}

TEST(EditMenu, UndoStepsBackThroughTheProjectUnlessATextFieldHasTheFocus)
{
    EditMenuFixture fixture;
    const std::shared_ptr<MockupDocument> document = fixture.window->document();
    document->scenes.get()[0]->name.set("Renamed");
    test::drainEvents();
    // Lets the rename settle as a step of the project before the text field gets edits of its own,
    // so that there are two separate things undo could act on.
    fixture.clock->advance(std::chrono::seconds(1));
    test::drainEvents();

    auto* field = new QLineEdit(fixture.window);
    field->show();
    QApplication::setActiveWindow(fixture.window);
    field->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == field; }));
    QTest::keyClicks(field, "ab");
    fixture.controller.updateEditActions();
    EXPECT_TRUE(fixture.controller.undoAction()->isEnabled());
    // QLineEdit joins letters typed in a row into one step, so a single undo removes both. The
    // scene's name stays "Renamed", which shows that the project's history was not touched.
    fixture.controller.undoAction()->trigger();
    EXPECT_EQ(field->text(), QString());
    EXPECT_EQ(document->scenes.get()[0]->name.get(), "Renamed");

    field->clearFocus();
    // With the field gone the focus is no longer in a text field, and the same action now takes
    // back the rename.
    delete field;
    fixture.controller.updateEditActions();
    EXPECT_TRUE(fixture.controller.undoAction()->isEnabled());
    fixture.controller.undoAction()->trigger();
    test::drainEvents();
    EXPECT_NE(fixture.window->document()->scenes.get()[0]->name.get(), "Renamed");
}

TEST(EditMenu, AFieldWithNothingOfItsOwnToUndoLeavesUndoToTheProject)
{
    EditMenuFixture fixture;
    const std::shared_ptr<MockupDocument> document = fixture.window->document();
    const UUID sceneID = document->scenes.get()[0]->id;
    // The scene has to be selected, or the inspector has no size section to look up below.
    document->select(sceneID, std::nullopt);
    QApplication::setActiveWindow(fixture.window);
    test::drainEvents();
    auto* inspector = static_cast<InspectorView*>(fixture.window->findChild<QWidget*>("inspectorView"));
    ASSERT_TRUE(inspector);
    auto* size = inspector->sectionAs<SceneSizeSection>(InspectorSectionKind::sceneSize);
    ASSERT_TRUE(size);
    const SceneSize before = document->scene(sceneID)->size.get();

    // A width typed and committed with Return: the field keeps the focus.
    QLineEdit* width = size->widthField()->lineEdit();
    width->setFocus(Qt::MouseFocusReason);
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == width; }));
    width->selectAll();
    QTest::keyClicks(width, "1000");
    QTest::keyClick(width, Qt::Key_Return);
    test::drainEvents();
    fixture.clock->advance(std::chrono::seconds(1));
    test::drainEvents();
    ASSERT_EQ(document->scene(sceneID)->size.get().width, 1000);
    ASSERT_TRUE(width->hasFocus());

    fixture.controller.updateEditActions();
    EXPECT_TRUE(fixture.controller.undoAction()->isEnabled());
    // The key reaches the field first. The typing was committed with Return, so the field has
    // nothing left to take back and the project's width is undone, with the field's text following
    // it.
    QTest::keyClick(width, Qt::Key_Z, Qt::ControlModifier);
    test::drainEvents();
    EXPECT_EQ(document->scene(sceneID)->size.get(), before);
    EXPECT_EQ(width->text(), QString::number(before.width));

    // Redo from the menu, then typing that has not been committed is the field's to undo.
    fixture.controller.updateEditActions();
    EXPECT_TRUE(fixture.controller.redoAction()->isEnabled());
    fixture.controller.redoAction()->trigger();
    test::drainEvents();
    EXPECT_EQ(document->scene(sceneID)->size.get().width, 1000);
    // End puts the cursor behind "1000", so the added "0" makes "10000" without committing it.
    // Undo then removes that digit alone: the model stays at 1000 and does not fall back to the
    // width from before.
    QTest::keyClick(width, Qt::Key_End);
    QTest::keyClicks(width, "0");
    QTest::keyClick(width, Qt::Key_Z, Qt::ControlModifier);
    test::drainEvents();
    EXPECT_EQ(width->text(), "1000");
    EXPECT_EQ(document->scene(sceneID)->size.get().width, 1000);
}
