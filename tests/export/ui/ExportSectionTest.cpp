/*
 * These tests run the export section through a whole export: a click or Ctrl+E starts a render,
 * the event loop spins until it ends, and a save dialog then waits for an answer. ScriptedDialogs
 * holds that dialog so the test can inspect it and answer with a path or with nothing. The result
 * ends up in message(), a text with a flag that is true for errors, and in the written file.
 */
#include "export/ExportFixture.h"
#include "export/ui/ExportSection.h"
#include "ui/PanelIconButton.h"
#include "ui/ScriptedDialogs.h"

#include <QLabel>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace tolvo;
using namespace tolvo::test;
namespace fs = std::filesystem;

namespace {

class ExportSectionTest : public GPUTest {};

struct ShownSection {
    QWidget window;
    // Adding the section to the layout makes the window its parent, so the window deletes it and
    // this pointer is valid only as long as the window.
    ExportSection* section;

    explicit ShownSection(std::shared_ptr<MockupScene> scene)
    {
        auto* layout = new QVBoxLayout(&window);
        section = new ExportSection(std::move(scene), ExportScale::x1);
        layout->addWidget(section);
        window.resize(280, 240);
        window.show();
        // Keyboard shortcuts reach only an active window, and Ctrl+E is sent to this one.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    }
};

} // namespace

TEST_F(ExportSectionTest, CtrlERendersAndSavesUnderTheCleanedName)
{
    TemporaryDirectory temp;
    ScriptedDialogs dialogs;
    const auto scene = smallScene("Launch/Home");
    ShownSection shown(scene);
    ExportSection* section = shown.section;
    EXPECT_EQ(section->sizeLabel()->text(), "48 × 64 px · 1×");

    QTest::keyClick(&shown.window, Qt::Key_E, Qt::ControlModifier);
    // Rendering has begun by the time the key event returns, so the button is disabled before any
    // other input can arrive.
    EXPECT_TRUE(section->isRendering());
    EXPECT_FALSE(section->exportButton()->isEnabled());
    // A second Ctrl+E while it renders does nothing.
    QTest::keyClick(&shown.window, Qt::Key_E, Qt::ControlModifier);
    // ASSERT, because pending() is read next and needs a dialog to be there.
    ASSERT_TRUE(spinUntil([&] { return dialogs.hasPending(); }, 60000));
    EXPECT_FALSE(section->isRendering());
    EXPECT_EQ(dialogs.pending().kind, ScriptedDialogs::Kind::saveFile);
    // The slash in the scene's name becomes a dash, so it can't be taken for a folder.
    EXPECT_EQ(fs::path(dialogs.pending().suggested.toStdString()).filename(), "Launch-Home.png");

    // Answered without an extension; the file is still written as Home.png.
    dialogs.answerPath(QString::fromStdString((temp.path() / "Home").string()));
    EXPECT_FALSE(dialogs.hasPending());
    EXPECT_EQ(section->message(), std::make_optional(std::pair<std::string, bool>("Saved Home.png", false)));
    EXPECT_EQ(section->messageLabel()->text(), "Saved Home.png");
    expectFileShowsScene(temp.path() / "Home.png", *scene, ExportScale::x1);

    // A failed write shows why, and the next export clears it at once.
    QTest::mouseClick(section->exportButton(), Qt::LeftButton);
    EXPECT_FALSE(section->message());
    ASSERT_TRUE(spinUntil([&] { return dialogs.hasPending(); }, 60000));
    // The folder "Missing" was never created, so the write has to fail.
    dialogs.answerPath(QString::fromStdString((temp.path() / "Missing" / "Home.png").string()));
    // The optional is dereferenced on the next line, so an empty one must end the test here.
    ASSERT_TRUE(section->message());
    EXPECT_TRUE(section->message()->second);
    EXPECT_FALSE(section->messageLabel()->text().isEmpty());

    // Cancelling the save dialog leaves no message.
    QTest::mouseClick(section->exportButton(), Qt::LeftButton);
    ASSERT_TRUE(spinUntil([&] { return dialogs.hasPending(); }, 60000));
    dialogs.answerPath(std::nullopt);
    EXPECT_FALSE(section->message());
}

TEST_F(ExportSectionTest, TheDialogProposesTheRenderedScenesNameAndAddsTheSuffixItself)
{
    ScriptedDialogs dialogs;
    ShownSection shown(smallScene("Home"));
    QTest::mouseClick(shown.section->exportButton(), Qt::LeftButton);
    // The scene has to change in the middle of a render, or the check on the proposed name would
    // show nothing.
    ASSERT_TRUE(shown.section->isRendering());
    // Another scene is selected while the first one renders.
    shown.section->setScene(smallScene("Details"));
    ASSERT_TRUE(spinUntil([&] { return dialogs.hasPending(); }, 60000));
    // The name belongs to the scene whose render was started, not to the one selected now.
    EXPECT_EQ(fs::path(dialogs.pending().suggested.toStdString()).filename(), "Home.png");
    EXPECT_EQ(dialogs.pending().defaultSuffix, "png");
    dialogs.answerPath(std::nullopt);
}

TEST_F(ExportSectionTest, ARenderFailureShowsItsMessage)
{
    ScriptedDialogs dialogs;
    ShownSection shown(smallScene("Huge", { 20000, 64 }));
    QTest::mouseClick(shown.section->exportButton(), Qt::LeftButton);
    // No dialog comes after a failed render, so the wait is for the end of rendering instead.
    ASSERT_TRUE(spinUntil([&] { return !shown.section->isRendering(); }, 60000));
    EXPECT_FALSE(dialogs.hasPending());
    ASSERT_TRUE(shown.section->message());
    EXPECT_TRUE(shown.section->message()->second);
    // The message has to name the width that could not be rendered.
    EXPECT_NE(shown.section->message()->first.find("20000"), std::string::npos) << shown.section->message()->first;
}
