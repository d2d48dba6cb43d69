#include "app/DocumentController.h"
#include "app/ProjectFixtures.h"
#include "app/ProjectWindow.h"
#include "export/ExportFixture.h"
#include "export/ui/ExportSheetHost.h"
#include "export/ui/SceneExportController.h"
#include "model/MockupDocument.h"
#include "persistence/TolvoPackage.h"
#include "platform/document/PackageWriter.h"
#include "ui/ScriptedDialogs.h"

#include <QTest>

#include <gtest/gtest.h>

using namespace tolvo;
using namespace tolvo::test;
namespace fs = std::filesystem;
using Outcome = ExportSession::Outcome;

namespace {

class SceneExportControllerTest : public GPUTest {};

std::shared_ptr<MockupDocument> documentOf(std::initializer_list<const char*> names)
{
    MockupDocument::SceneList scenes;
    for (const char* name : names)
        scenes.push_back(smallScene(name));
    return std::make_shared<MockupDocument>(std::move(scenes));
}

bool endsWell(const ExportSession& session)
{
    return spinUntil([&] { return session.outcome.peek().has_value(); }, 60000);
}

} // namespace

TEST_F(SceneExportControllerTest, ExportsTheChosenScenesInDocumentOrderIntoAFolderOutsideProjects)
{
    TemporaryDirectory temp;
    ScriptedDialogs dialogs;
    auto document = documentOf({ "A", "B", "C" });
    const auto& scenes = document->scenes.peek();
    SceneExportController controller;

    controller.requestExport({ scenes[1], scenes[0] });
    ASSERT_TRUE(controller.request.peek());
    EXPECT_EQ(controller.request.peek()->sceneIDs, (std::unordered_set<UUID> { scenes[0]->id, scenes[1]->id }));

    // No chosen scene left: nothing happens, the request stays.
    controller.chooseFolderAndExport({ UUID() }, {}, document);
    EXPECT_TRUE(controller.request.peek());

    controller.chooseFolderAndExport({ scenes[1]->id, scenes[0]->id }, {}, document);
    EXPECT_FALSE(controller.request.peek());
    EXPECT_FALSE(dialogs.hasPending()) << "the folder dialog opens on a later turn";
    drainEvents();
    ASSERT_TRUE(dialogs.hasPending());
    EXPECT_EQ(dialogs.pending().kind, ScriptedDialogs::Kind::chooseFolder);
    EXPECT_EQ(dialogs.pending().title, "Export Scenes");
    EXPECT_EQ(dialogs.pending().suggested, "Export");
    EXPECT_EQ(dialogs.pending().message, "Choose a folder for 2 PNG files. Files with the same names are replaced.");

    // A folder inside a project package is refused, and the dialog comes again.
    const fs::path project = writeProject(temp.path(), "Launch");
    dialogs.answerPath(QString::fromStdString((project / "Assets").string()));
    ASSERT_TRUE(dialogs.hasPending());
    EXPECT_EQ(dialogs.pending().kind, ScriptedDialogs::Kind::message);
    EXPECT_EQ(dialogs.pending().messageRequest.text, "Choose a folder outside a Tolvo project.");
    dialogs.answerMessage({ 0 });
    drainEvents();
    ASSERT_TRUE(dialogs.hasPending());
    EXPECT_EQ(dialogs.pending().kind, ScriptedDialogs::Kind::chooseFolder);
    const fs::path folder = temp.path() / "Out";
    fs::create_directories(folder);
    dialogs.answerPath(QString::fromStdString(folder.string()));
    EXPECT_FALSE(controller.session.peek()) << "the session is published on a later turn";
    drainEvents();
    const std::shared_ptr<ExportSession> session = controller.session.peek();
    ASSERT_TRUE(session);
    ASSERT_EQ(session->items.peek().size(), 2u);
    EXPECT_EQ(session->items.peek()[0].path, "A.png");
    EXPECT_EQ(session->items.peek()[1].path, "B.png");
    ASSERT_TRUE(endsWell(*session));
    EXPECT_EQ(session->outcome.peek(), Outcome::finished());
    EXPECT_EQ(filesIn(folder), (std::vector<std::string> { "A.png", "B.png" }));
    EXPECT_EQ(session->files.peek(), (std::vector<fs::path> { folder / "A.png", folder / "B.png" }));
    expectFileShowsScene(folder / "A.png", *scenes[0], ExportScale::x1);
    expectFileShowsScene(folder / "B.png", *scenes[1], ExportScale::x1);
    EXPECT_TRUE(fs::is_empty(project / "Assets"));

    // While the ended export's sheet is open, a new request is ignored.
    controller.requestExport({ scenes[2] });
    EXPECT_FALSE(controller.request.peek());
    controller.dismissSession();
    EXPECT_FALSE(controller.session.peek());
    controller.requestExport({ scenes[2] });
    EXPECT_TRUE(controller.request.peek());
}

TEST_F(SceneExportControllerTest, PerModeExportPlansEachModeFolderAndCancellingTheDialogDoesNothing)
{
    TemporaryDirectory temp;
    ScriptedDialogs dialogs;
    auto document = documentOf({ "Home", "Home" });
    const UUID english, german, french;
    document->modes->restore({ DataMode { english, "English" }, DataMode { german, "German" }, DataMode { french, "French" } }, english);
    SceneExportController controller;
    std::unordered_set<UUID> ids;
    for (const auto& scene : document->scenes.peek())
        ids.insert(scene->id);

    controller.chooseFolderAndExport(ids, { german }, document);
    drainEvents();
    ASSERT_TRUE(dialogs.hasPending());
    EXPECT_EQ(dialogs.pending().message, "Choose a folder for 2 PNG files, in 1 folder: German. Files with the same names are replaced.");
    dialogs.answerPath(std::nullopt);
    drainEvents();
    EXPECT_FALSE(controller.session.peek());
    EXPECT_FALSE(dialogs.hasPending());

    controller.chooseFolderAndExport(ids, { english, german }, document);
    drainEvents();
    dialogs.answerPath(QString::fromStdString(temp.path().string()));
    drainEvents();
    const std::shared_ptr<ExportSession> session = controller.session.peek();
    ASSERT_TRUE(session);
    std::vector<std::string> paths;
    for (const auto& item : session->items.peek())
        paths.push_back(item.path + " " + item.modeName.value_or("-"));
    EXPECT_EQ(paths, (std::vector<std::string> { "English/Home.png English", "English/Home 2.png English", "German/Home.png German", "German/Home 2.png German" }));
    ASSERT_TRUE(endsWell(*session));
    EXPECT_EQ(filesIn(temp.path()), (std::vector<std::string> { "English/Home 2.png", "English/Home.png", "German/Home 2.png", "German/Home.png" }));
    // Both modes show the same unlinked scenes.
    const auto& scenes = document->scenes.peek();
    for (const char* mode : { "English", "German" }) {
        expectFileShowsScene(temp.path() / mode / "Home.png", *scenes[0], ExportScale::x1);
        expectFileShowsScene(temp.path() / mode / "Home 2.png", *scenes[1], ExportScale::x1);
    }
    EXPECT_EQ(document->modes->activeModeID.peek(), english) << "the open document never changes mode";
}

TEST_F(SceneExportControllerTest, ClosingTheWindowStopsTheExportAndKeepsWholeFiles)
{
    TemporaryDirectory temp;
    ScriptedDialogs dialogs;
    MockupDocument::SceneList scenes;
    for (int i = 0; i < 6; ++i)
        scenes.push_back(smallScene("S" + std::to_string(i), { 320, 480 }));
    const fs::path path = temp.path() / "Many.tolvo";
    MockupDocument many(scenes);
    writePackage(TolvoPackage::fromDocument(many).makeFileWrapper(), path);
    const fs::path folder = temp.path() / "Out";
    fs::create_directories(folder);

    DocumentController documents;
    QPointer<ProjectWindow> window = documents.openDocument(path);
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    // Escape closes the picker; the next Ctrl+Shift+E opens it again.
    QTest::keyClick(window, Qt::Key_E, Qt::ControlModifier | Qt::ShiftModifier);
    drainEvents();
    QPointer<ExportPickerSheet> cancelled = window->exportSheets().picker();
    ASSERT_TRUE(cancelled);
    ASSERT_TRUE(QTest::qWaitForWindowActive(cancelled));
    QTest::keyClick(cancelled, Qt::Key_Escape);
    drainEvents();
    EXPECT_FALSE(window->exportController().request.peek());
    EXPECT_TRUE(cancelled.isNull());
    // The offscreen platform has no window manager to hand the focus back.
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    QTest::keyClick(window, Qt::Key_E, Qt::ControlModifier | Qt::ShiftModifier);
    drainEvents();
    ExportPickerSheet* picker = window->exportSheets().picker();
    ASSERT_TRUE(picker);
    ASSERT_TRUE(QTest::qWaitForWindowActive(picker));
    QTest::keyClick(picker, Qt::Key_Return);
    drainEvents();
    EXPECT_FALSE(window->exportSheets().picker());
    ASSERT_TRUE(dialogs.hasPending());
    EXPECT_EQ(dialogs.pending().message, "Choose a folder for 6 PNG files. Files with the same names are replaced.");
    dialogs.answerPath(QString::fromStdString(folder.string()));
    drainEvents();
    const std::shared_ptr<ExportSession> session = window->exportController().session.peek();
    ASSERT_TRUE(session);
    ASSERT_TRUE(window->exportSheets().progressSheet());
    ASSERT_TRUE(spinUntil([&] { return session->completedCount() >= 1; }, 60000));

    window->setCloseGuard(nullptr);
    window->close();
    ASSERT_TRUE(endsWell(*session));
    EXPECT_EQ(session->outcome.peek(), Outcome::cancelled());
    const std::vector<std::string> written = filesIn(folder);
    EXPECT_LT(written.size(), 6u);
    for (const std::string& name : written) {
        const QImage image = decodedFile(folder / name);
        EXPECT_EQ(image.size(), QSize(320, 480)) << name;
    }
}
