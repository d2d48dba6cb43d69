/*
 * Checks both ways of saving on a project folder with a 210-byte name. The test writes such a
 * project to a temporary directory, opens it through the controller and renames its scene twice,
 * once before Ctrl+S and once with no key pressed. Each result is read back from the file on disk,
 * not from the open document.
 */
#include "app/DocumentController.h"
#include "app/ProjectWindow.h"
#include "model/MockupDocument.h"
#include "model/MockupScene.h"
#include "persistence/TolvoPackage.h"
#include "platform/document/PackageWriter.h"
#include "support/TestSupport.h"

#include <QMessageBox>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

#include <fstream>

using namespace tolvo;
namespace fs = std::filesystem;

namespace {

// An unreadable file gives an empty string, so the searches below simply find nothing and a
// waiting caller can try again.
std::string savedProjectText(const fs::path& project)
{
    std::ifstream stream(project / "document.json", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(stream), {});
}

} // namespace

// A project whose folder name takes 210 of the 255 bytes a name may have saves by Ctrl+S and by
// itself once its edits settle, leaving nothing beside it.
TEST(LongProjectName, CtrlSAndTheAutomaticSaveSaveAProjectWithALongName)
{
    test::TemporaryDirectory temp;
    std::string name;
    // The 6 is the length of ".tolvo" and the 2 the UTF-8 bytes of one "Ä". The loop ends at 204
    // bytes, 102 letters; 204 + 6 is already 210, so the next loop adds nothing here and only
    // fills an odd byte.
    while (name.size() + 2 + 6 <= 210)
        name += "\u00C4";
    while (name.size() + 6 < 210)
        name += "n";
    name += ".tolvo";
    ASSERT_EQ(name.size(), 210u);
    const fs::path path = temp.path() / name;
    {
        MockupDocument document;
        document.scenes.get()[0]->name.set("Hero");
        writePackage(TolvoPackage::fromDocument(document).makeFileWrapper(), path);
    }

    DocumentController controller;
    QPointer<ProjectWindow> window = controller.openDocument(path);
    ASSERT_TRUE(window);
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));

    window->document()->scenes.get()[0]->name.set("Saved by the keys");
    test::drainEvents();
    QTest::keyClick(window, Qt::Key_S, Qt::ControlModifier);
    // Read once without waiting, so the save must be finished when the key click returns.
    EXPECT_NE(savedProjectText(path).find("\"name\": \"Saved by the keys\""), std::string::npos);

    window->document()->scenes.get()[0]->name.set("Saved by itself");
    EXPECT_TRUE(test::spinUntil([&] { return savedProjectText(path).find("\"name\": \"Saved by itself\"") != std::string::npos; }, 15000));
    for (QMessageBox* box : window->findChildren<QMessageBox*>())
        EXPECT_FALSE(box->isVisible()) << box->text().toStdString();

    std::vector<std::string> entries;
    for (const auto& entry : fs::directory_iterator(temp.path()))
        entries.push_back(entry.path().filename().string());
    // The project must be the only entry, so a temporary or backup file left by either save fails
    // here.
    EXPECT_EQ(entries, std::vector<std::string> { name });

    window->close();
    EXPECT_TRUE(test::spinUntil([&] { return window.isNull(); }));
}
