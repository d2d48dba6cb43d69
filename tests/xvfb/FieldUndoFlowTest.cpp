#include "app/ProjectWindowDriving.h"
#include "inspector/InspectorView.h"
#include "inspector/SceneSection.h"
#include "model/MockupScene.h"
#include "XServerInput.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

using namespace tolvo;
namespace fs = std::filesystem;

// On a real X server, by the server's own keys: letters typed at the end of the scene's name,
// undone and redone, leave the caret where the change was each time, so the letter typed next
// lands after the retyped ones, and that is what the project keeps.
TEST(FieldUndoOnXServer, TheLetterTypedAfterUndoAndRedoLandsAfterTheRetypedOnes)
{
    ASSERT_EQ(QGuiApplication::platformName(), "xcb");
    test::TemporaryDirectory temp;
    const fs::path path = temp.path() / "Name.tolvo";
    {
        MockupDocument document(MockupDocument::SceneList { std::make_shared<MockupScene>("Hero", Point { 0, 0 }) });
        writePackage(TolvoPackage::fromDocument(document).makeFileWrapper(), path);
    }
    DocumentController documents;
    QPointer<ProjectWindow> window = test::openActiveProjectWindow(documents, path);
    ASSERT_TRUE(window);
    MockupDocument& document = *window->document();
    document.select(document.scenes.get()[0]->id, std::nullopt);
    test::drainEvents();
    auto* inspector = static_cast<InspectorView*>(window->findChild<QWidget*>("inspectorView"));
    ASSERT_TRUE(inspector);
    auto* section = inspector->sectionAs<SceneSection>(InspectorSectionKind::scene);
    ASSERT_TRUE(section);
    QLineEdit* name = section->nameField();
    QTest::mouseClick(name, Qt::LeftButton, {}, QPoint(6, name->height() / 2));
    ASSERT_TRUE(test::spinUntil([&] { return name->hasFocus(); }));
    ASSERT_TRUE(test::historySettled(*window));

    test::XServerInput keys;
    ASSERT_TRUE(keys.isReady());
    constexpr unsigned long endKey = 0xff57, shiftKey = 0xffe1, aKey = 0x61, bKey = 0x62, cKey = 0x63, zKey = 0x7a;
    // Found again each time: an undo brings the scene back as a new object.
    const auto sceneName = [&] { return document.scenes.get()[0]->name.get(); };
    keys.pressKeys({ endKey });
    keys.pressKeys({ aKey });
    keys.pressKeys({ bKey });
    ASSERT_TRUE(test::spinUntil([&] { return sceneName() == "Heroab"; })) << sceneName();
    ASSERT_TRUE(test::historySettled(*window));

    keys.pressKeys({ test::XServerInput::controlKey, zKey });
    EXPECT_TRUE(test::spinUntil([&] { return sceneName() == "Hero" && name->text() == "Hero"; })) << sceneName();
    EXPECT_EQ(name->cursorPosition(), 4);
    keys.pressKeys({ test::XServerInput::controlKey, shiftKey, zKey });
    EXPECT_TRUE(test::spinUntil([&] { return sceneName() == "Heroab" && name->text() == "Heroab"; })) << sceneName();
    EXPECT_EQ(name->cursorPosition(), 6);
    keys.pressKeys({ cKey });
    EXPECT_TRUE(test::spinUntil([&] { return sceneName() == "Heroabc"; })) << sceneName();
    EXPECT_TRUE(name->hasFocus());

    // Saved as it closes, and read again as left.
    window->close();
    ASSERT_TRUE(test::spinUntil([&] { return window.isNull(); }));
    QPointer<ProjectWindow> reopened = documents.openDocument(path);
    ASSERT_TRUE(reopened);
    EXPECT_EQ(reopened->document()->scenes.get()[0]->name.get(), "Heroabc");
    reopened->close();
    test::drainEvents();
}
