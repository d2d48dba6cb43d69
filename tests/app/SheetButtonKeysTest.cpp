#include "ProjectFixtures.h"
#include "ProjectWindowDriving.h"
#include "export/ui/ExportPickerSheet.h"
#include "export/ui/ExportSheetHost.h"
#include "export/ui/SceneExportController.h"
#include "support/TabWalk.h"
#include "ui/ScriptedDialogs.h"

#include <QApplication>
#include <QCheckBox>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace tolvo;
using namespace tolvo::test;

// The export sheet by keys: Shift+Tab to Cancel and Return closes the sheet and asks for no
// folder; opened again, Return with the keys on a scene's check box asks for the folder.
TEST(SheetButtonKeys, ReturnOnTheExportSheetsCancelClosesItWithoutAskingForAFolder)
{
    TemporaryDirectory temp;
    ScriptedDialogs dialogs;
    DocumentController controller;
    QPointer<ProjectWindow> window = openActiveProjectWindow(controller, writeProject(temp.path(), "Launch"));
    ASSERT_TRUE(window);
    const auto openPicker = [&]() -> ExportPickerSheet* {
        QTest::keyClick(window, Qt::Key_E, Qt::ControlModifier | Qt::ShiftModifier);
        drainEvents();
        ExportPickerSheet* picker = window->exportSheets().picker();
        return picker && QTest::qWaitForWindowActive(picker) ? picker : nullptr;
    };

    ExportPickerSheet* picker = openPicker();
    ASSERT_TRUE(picker);
    ASSERT_TRUE(tabUntil(picker->cancelButton(), [&] { pressAtFocus(picker, Qt::Key_Backtab, Qt::ShiftModifier); }));
    pressAtFocus(picker, Qt::Key_Return);
    drainEvents();
    EXPECT_FALSE(window->exportSheets().picker());
    EXPECT_FALSE(window->exportController().request.peek());
    EXPECT_FALSE(dialogs.hasPending()) << "no folder is asked for";

    ASSERT_TRUE(reactivateProjectWindow(*window));
    picker = openPicker();
    ASSERT_TRUE(picker);
    ASSERT_FALSE(picker->sceneBoxes().empty());
    ASSERT_TRUE(tabUntil(picker->sceneBoxes()[0], [&] { pressAtFocus(picker, Qt::Key_Tab); }));
    pressAtFocus(picker, Qt::Key_Return);
    drainEvents();
    EXPECT_FALSE(window->exportSheets().picker());
    ASSERT_TRUE(dialogs.hasPending());
    EXPECT_EQ(dialogs.pending().kind, ScriptedDialogs::Kind::chooseFolder);
    dialogs.answerPath(std::nullopt);
    drainEvents();
    window->setCloseGuard(nullptr);
    window->close();
}
