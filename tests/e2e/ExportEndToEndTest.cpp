#include "app/AppDelegate.h"
#include "app/DocumentController.h"
#include "app/ProjectWindow.h"
#include "export/SceneExporter.h"
#include "export/ui/ExportSheetHost.h"
#include "export/ui/SceneExportController.h"
#include "model/LinkedDocumentFixture.h"
#include "persistence/TolvoPackage.h"
#include "platform/document/PackageWriter.h"
#include "support/GPUTest.h"
#include "support/TestSupport.h"
#include "ui/ScriptedDialogs.h"

#include <QCheckBox>
#include <QImage>
#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

using namespace tolvo;
namespace fs = std::filesystem;

namespace {

class ExportEndToEnd : public test::GPUTest {};

// Two small scenes whose first headline reads "Hello" in EN and "Hallo" in DE; EN is active.
fs::path writeTwoModeProject(const fs::path& folder)
{
    test::LinkedDocument d;
    const SceneBackground backgrounds[] = { SceneBackground::color({ 0.9f, 0.3f, 0.2f }), SceneBackground::color({ 0.1f, 0.4f, 0.8f }) };
    for (int i = 0; i < 2; ++i) {
        d.scene(i).size.set({ 120, 160 });
        d.scene(i).background.set(backgrounds[i]);
        d.text(i, 1).center.set({ 60, 40 });
    }
    d.setText("Hello", d.first, d.title, d.en);
    d.setText("Hallo", d.first, d.title, d.de);
    d.text(0, 0).center.set({ 60, 80 });
    d.text(0, 0).link.set(d.link(d.title, d.first.id));
    d.document->applyLinks();
    const fs::path path = folder / "Store.tolvo";
    writePackage(TolvoPackage::fromDocument(*d.document).makeFileWrapper(), path);
    return path;
}

// The scene as the open document shows it now, as an image.
QImage rendered(const MockupScene& scene)
{
    std::optional<OffscreenImage> image;
    SceneExporter::renderPixels(scene, ExportScale::x1).start([&](std::function<OffscreenImage()> result) { image = result(); });
    EXPECT_TRUE(test::spinUntil([&] { return image.has_value(); }, 60000));
    if (!image)
        return {};
    return QImage(image->bytes.data(), image->width, image->height, QImage::Format_RGB32).copy();
}

QImage decoded(const fs::path& path)
{
    return QImage(QString::fromStdString(path.string()), "PNG").convertToFormat(QImage::Format_RGB32);
}

} // namespace

// The application's own windows, keys and clicks: a project with two modes exported in both.
TEST_F(ExportEndToEnd, ExportsEveryModeOfATwoModeProjectByKeysAndClicks)
{
    test::TemporaryDirectory temp;
    const fs::path project = writeTwoModeProject(temp.path());
    const fs::path folder = temp.path() / "Shots";
    fs::create_directories(folder);
    ScriptedDialogs dialogs;
    AppDelegate delegate;
    delegate.documentController().setQuitHandler([] {});
    ASSERT_EQ(delegate.openProjects({ project }).size(), 1u);
    QPointer<ProjectWindow> window = delegate.documentController().documents()[0];
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));

    QTest::keyClick(window, Qt::Key_E, Qt::ControlModifier | Qt::ShiftModifier);
    test::drainEvents();
    ExportPickerSheet* picker = window->exportSheets().picker();
    ASSERT_TRUE(picker);
    ASSERT_TRUE(QTest::qWaitForWindowActive(picker));
    ASSERT_EQ(picker->modeBoxes().size(), 2u);
    EXPECT_TRUE(picker->modeBoxes()[0]->isChecked()) << "the active mode starts chosen";
    QCheckBox* german = picker->modeBoxes()[1];
    QTest::mouseClick(german, Qt::LeftButton, {}, QPoint(8, german->height() / 2));
    EXPECT_EQ(picker->summaryLabel()->text(), "4 PNG files in 2 folders");
    QTest::keyClick(picker, Qt::Key_Return);
    test::drainEvents();
    EXPECT_FALSE(window->exportSheets().picker());

    ASSERT_TRUE(dialogs.hasPending());
    EXPECT_EQ(dialogs.pending().message, "Choose a folder for 4 PNG files, in 2 folders: EN and DE. Files with the same names are replaced.");
    dialogs.answerPath(QString::fromStdString(folder.string()));
    test::drainEvents();
    const std::shared_ptr<ExportSession> session = window->exportController().session.peek();
    ASSERT_TRUE(session);
    ASSERT_TRUE(test::spinUntil([&] { return session->outcome.peek().has_value(); }, 60000));
    EXPECT_EQ(session->outcome.peek(), ExportSession::Outcome::finished());
    test::drainEvents();
    ExportProgressSheet* progress = window->exportSheets().progressSheet();
    ASSERT_TRUE(progress);
    ASSERT_TRUE(QTest::qWaitForWindowActive(progress));
    QTest::keyClick(progress, Qt::Key_Return);
    test::drainEvents();
    EXPECT_FALSE(window->exportController().session.peek());
    EXPECT_FALSE(window->exportSheets().progressSheet());

    // One file per scene in each mode's folder, each holding what that scene shows in that mode.
    const auto& document = *window->document();
    const std::vector<std::string> files = { "EN/S0.png", "EN/S1.png", "DE/S0.png", "DE/S1.png" };
    for (const std::string& file : files)
        EXPECT_TRUE(fs::is_regular_file(folder / file)) << file;
    EXPECT_EQ(decoded(folder / "EN/S0.png"), rendered(*document.scenes.peek()[0]));
    EXPECT_EQ(decoded(folder / "EN/S1.png"), rendered(*document.scenes.peek()[1]));
    EXPECT_NE(decoded(folder / "EN/S0.png"), decoded(folder / "DE/S0.png")) << "the headline differs by mode";

    const UUID de = document.modes->modes.peek()[1].id;
    window->document()->modes->selectMode(de);
    window->document()->applyActiveMode();
    window->document()->applyLinks();
    EXPECT_EQ(decoded(folder / "DE/S0.png"), rendered(*document.scenes.peek()[0]));
    EXPECT_EQ(decoded(folder / "DE/S1.png"), rendered(*document.scenes.peek()[1]));
    window->setCloseGuard(nullptr);
    window->close();
}
