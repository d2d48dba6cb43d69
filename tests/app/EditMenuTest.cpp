#include "app/DocumentController.h"
#include "app/ProjectWindow.h"
#include "model/MockupDocument.h"
#include "model/MockupScene.h"
#include "platform/clock/ManualClock.h"
#include "platform/document/UndoManager.h"
#include "support/TestSupport.h"
#include "ui/EditCommandTarget.h"
#include "ui/ScriptedDialogs.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

using namespace tolvo;

namespace {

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
    fixture.controller.undoAction()->trigger();
    EXPECT_EQ(field->text(), QString());
    EXPECT_EQ(document->scenes.get()[0]->name.get(), "Renamed");

    field->clearFocus();
    delete field;
    fixture.controller.updateEditActions();
    EXPECT_TRUE(fixture.controller.undoAction()->isEnabled());
    fixture.controller.undoAction()->trigger();
    test::drainEvents();
    EXPECT_NE(fixture.window->document()->scenes.get()[0]->name.get(), "Renamed");
}
