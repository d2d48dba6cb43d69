#include "app/DocumentController.h"
#include "app/ProjectWindow.h"
#include "canvas/ArtboardTitleBar.h"
#include "canvas/ArtboardView.h"
#include "canvas/CanvasView.h"
#include "data/DocumentModes.h"
#include "export/ExportFixture.h"
#include "export/ui/ExportPickerSheet.h"
#include "export/ui/ExportProgressSheet.h"
#include "export/ui/ExportSheetHost.h"
#include "export/ui/SceneExportController.h"
#include "model/MockupDocument.h"
#include "persistence/DocumentSnapshot.h"
#include "persistence/TolvoFile.h"
#include "persistence/TolvoPackage.h"
#include "platform/document/FileWrapper.h"
#include "platform/document/PackageWriter.h"
#include "ui/ScriptedDialogs.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace tolvo;
using namespace tolvo::test;
namespace fs = std::filesystem;

namespace {

class EditorOnXServer : public GPUTest {};

// A saved project of one 120 × 160 scene of a flat colour in two modes, "EN" and "DE".
fs::path writeTwoModeProject(const fs::path& folder)
{
    MockupDocument document(MockupDocument::SceneList { smallScene("Hero", { 120, 160 }, { 0.9f, 0.3f, 0.1f }) });
    document.modes->renameMode(document.modes->baseMode().id, "EN");
    document.addMode("DE", std::nullopt, UUID());
    const fs::path path = folder / "Launch.tolvo";
    writePackage(TolvoPackage::fromDocument(document).makeFileWrapper(), path);
    return path;
}

} // namespace

// The editor's main road on a real X server: open a project, select a scene with a click, add a
// text, copy and paste it, export through the picker and the folder, quit, and find every change
// in the project when it is read again.
TEST_F(EditorOnXServer, AddCopyPasteExportQuitAndReopen)
{
    ASSERT_EQ(QGuiApplication::platformName(), "xcb");
    TemporaryDirectory temp;
    ScriptedDialogs dialogs;
    const fs::path path = writeTwoModeProject(temp.path());
    const fs::path folder = temp.path() / "Out";
    fs::create_directories(folder);

    DocumentController documents;
    bool quit = false;
    documents.setQuitHandler([&] { quit = true; });
    QPointer<ProjectWindow> window = documents.openDocument(path);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    const std::shared_ptr<MockupDocument> document = window->document();
    MockupScene& scene = *document->scenes.get()[0];
    const UUID sceneID = scene.id;
    document->select(std::nullopt, std::nullopt);
    drainEvents();

    ArtboardView* artboard = window->canvas()->artboard(sceneID);
    ASSERT_TRUE(artboard);
    ArtboardTitleBar* title = artboard->titleBar();
    QTest::mouseClick(title, Qt::LeftButton, {}, QPoint(8, title->height() / 2));
    drainEvents();
    EXPECT_EQ(document->selectedSceneID.get(), sceneID);

    QTest::keyClick(window, Qt::Key_T, Qt::ControlModifier | Qt::ShiftModifier);
    drainEvents();
    ASSERT_EQ(scene.layers().size(), 2u);
    const UUID added = scene.layers().back().id();
    EXPECT_EQ(document->selectedLayerID.get(), added);

    QTest::keyClick(window, Qt::Key_C, Qt::ControlModifier);
    drainEvents();
    QTest::keyClick(window, Qt::Key_V, Qt::ControlModifier);
    drainEvents();
    ASSERT_EQ(scene.layers().size(), 3u);
    EXPECT_NE(scene.layers().back().id(), added);

    QTest::keyClick(window, Qt::Key_E, Qt::ControlModifier | Qt::ShiftModifier);
    drainEvents();
    ExportPickerSheet* picker = window->exportSheets().picker();
    ASSERT_TRUE(picker);
    ASSERT_TRUE(QTest::qWaitForWindowActive(picker));
    QTest::keyClick(picker, Qt::Key_Return);
    drainEvents();
    ASSERT_TRUE(dialogs.hasPending());
    dialogs.answerPath(QString::fromStdString(folder.string()));
    drainEvents();
    const std::shared_ptr<ExportSession> session = window->exportController().session.peek();
    ASSERT_TRUE(session);
    ASSERT_TRUE(spinUntil([&] { return session->outcome.peek().has_value(); }, 60000));
    EXPECT_EQ(session->outcome.peek(), ExportSession::Outcome::finished());
    ExportProgressSheet* progress = window->exportSheets().progressSheet();
    ASSERT_TRUE(progress);
    QTest::mouseClick(progress->doneButton(), Qt::LeftButton);
    drainEvents();
    EXPECT_FALSE(window->exportController().session.peek());

    // The active mode's folder holds the scene, as the scene shows in that mode.
    EXPECT_EQ(filesIn(folder), (std::vector<std::string> { "EN/Hero.png" }));
    const QImage picture = decodedFile(folder / "EN" / "Hero.png");
    ASSERT_EQ(picture.size(), QSize(120, 160));
    // The scene's orange background fills the corner.
    const QColor corner = picture.pixelColor(2, 2);
    EXPECT_GT(corner.red(), 200);
    EXPECT_LT(corner.blue(), 110);
    EXPECT_GT(corner.red() - corner.green(), 60);
    EXPECT_GT(corner.green(), corner.blue());

    const DocumentRecord expected = makeRecord(*document);
    documents.quit();
    ASSERT_TRUE(spinUntil([&] { return quit && window.isNull(); }));

    TolvoFile reopened(ReadConfiguration { FileWrapper::read(path), path });
    EXPECT_EQ(makeRecord(*reopened.document()), expected);
}
