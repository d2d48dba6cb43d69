#include "app/ProjectWindowDriving.h"
#include "app/EditorView.h"
#include "dataui/ModeInspectorView.h"
#include "inspector/InspectorView.h"
#include "inspector/SceneSection.h"
#include "model/MockupScene.h"
#include "XServerInput.h"

#include <QApplication>
#include <QClipboard>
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

// On a real X server: two lines of the X selection pasted by a middle-click into a mode's name,
// after letters typed there, come in on one line as a step of the field's own typing, which the
// server's Ctrl+Z takes back alone, and Return stores the name as then shown.
TEST(FieldUndoOnXServer, AMiddleClickPasteCleanedToOneLineIsUndoneAlone)
{
    ASSERT_EQ(QGuiApplication::platformName(), "xcb");
    ASSERT_TRUE(QGuiApplication::clipboard()->supportsSelection());
    test::TemporaryDirectory temp;
    const fs::path path = temp.path() / "Name.tolvo";
    {
        MockupDocument document(MockupDocument::SceneList { std::make_shared<MockupScene>("Hero", Point { 0, 0 }) });
        document.modes->renameMode(document.modes->baseMode().id, "EN");
        writePackage(TolvoPackage::fromDocument(document).makeFileWrapper(), path);
    }
    DocumentController documents;
    QPointer<ProjectWindow> window = test::openActiveProjectWindow(documents, path);
    ASSERT_TRUE(window);
    MockupDocument& document = *window->document();
    // The step before the typing, which Undo in the field must leave alone.
    document.scenes.get()[0]->name.set("Gallery");
    window->editor()->setMode(EditorMode::modes);
    test::drainEvents();
    auto* modes = qobject_cast<ModeInspectorView*>(window->editor()->inspector(EditorMode::modes));
    ASSERT_TRUE(modes);
    QLineEdit* name = modes->nameField();
    QTest::mouseClick(name, Qt::LeftButton, {}, QPoint(6, name->height() / 2));
    ASSERT_TRUE(test::spinUntil([&] { return name->hasFocus(); }));
    ASSERT_TRUE(test::historySettled(*window));

    test::XServerInput input;
    ASSERT_TRUE(input.isReady());
    constexpr unsigned long endKey = 0xff57;
    input.pressKeys({ endKey });
    input.typeLetters("xy");
    ASSERT_TRUE(test::spinUntil([&] { return name->text() == "ENxy"; })) << name->text().toStdString();
    QGuiApplication::clipboard()->setText(QStringLiteral("Line one\nLine two"), QClipboard::Selection);
    // Past the end of the text, where the paste goes after the typing.
    input.moveTo(name->mapToGlobal(QPoint(name->width() - 6, name->height() / 2)));
    input.setPressed(true, 2);
    input.setPressed(false, 2);
    EXPECT_TRUE(test::spinUntil([&] { return name->text() == "ENxyLine one Line two"; })) << name->text().toStdString();

    input.pressKeys({ test::XServerInput::controlKey, test::XServerInput::zKey });
    EXPECT_TRUE(test::spinUntil([&] { return name->text() == "ENxy"; })) << name->text().toStdString();
    EXPECT_EQ(document.scenes.get()[0]->name.get(), "Gallery") << "Undo went on into the project";
    input.pressKeys({ test::XServerInput::returnKey });
    EXPECT_TRUE(test::spinUntil([&] { return document.modes->activeMode().name == "ENxy"; })) << document.modes->activeMode().name;
    window->close();
    test::drainEvents();
}
