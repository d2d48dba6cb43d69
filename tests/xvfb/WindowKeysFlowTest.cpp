/*
 * Checks where the keys of a project window go when they come from the X server's own keyboard.
 * Both tests open a saved project with one text layer and use record snapshots of the document to
 * prove that a key changed nothing. The first goes from the canvas in DE to copy and paste in EN;
 * the second opens the menus over a selected layer, leaves them and deletes it. Server input
 * arrives asynchronously, so an expected change is polled for, and an expected absence of change
 * is checked after a fixed pause.
 */
#include "app/ProjectWindowDriving.h"
#include "canvas/CanvasView.h"
#include "dataui/ModeBackButton.h"
#include "dataui/ModeCanvasBanner.h"
#include "model/TextLayer.h"
#include "persistence/DocumentSnapshot.h"
#include "sidebar/SceneTreeView.h"
#include "sidebar/SidebarView.h"
#include "sidebar/TreeRow.h"
#include "XServerInput.h"

#include <QApplication>

#include <gtest/gtest.h>

using namespace tolvo;
using namespace tolvo::test;
namespace fs = std::filesystem;

namespace {

// A scene "Hero" with one text "Title", in the modes EN (the default) and DE, saved in DE or EN.
fs::path writeProjectInDE(const fs::path& folder, bool showsDE = true)
{
    // The scene holds exactly one layer, which lets the tests take the first or the last layer and
    // mean the same one.
    MockupDocument document(MockupDocument::SceneList { std::make_shared<MockupScene>("Hero", Point { 0, 0 }) });
    MockupScene& hero = *document.scenes.peek()[0];
    auto title = hero.makeTextLayer();
    // The content is copied out, changed and set back as a whole.
    TextContent content = title->content.get();
    content.text = "Title";
    title->content.set(content);
    hero.insertLayer(SceneLayer(title));
    document.modes->renameMode(document.modes->baseMode().id, "EN");
    const DataMode de = document.addMode("DE", std::nullopt, UUID());
    // Adding DE doesn't show it, so it has to be selected before saving if the project is to open
    // in it.
    if (showsDE)
        document.modes->selectMode(de.id);
    const fs::path path = folder / "Launch.tolvo";
    writePackage(TolvoPackage::fromDocument(document).makeFileWrapper(), path);
    return path;
}

// Sends the click through the server, unlike a QTest click, so that it passes through the
// platform's own handling of pointer and focus. The pauses let the motion be handled before the
// press, and the click before the caller goes on.
void clickWithServerPointer(XServerInput& input, const QWidget& widget, QPoint at)
{
    input.moveTo(widget.mapToGlobal(at));
    spinUntil([] { return false; }, 50);
    input.setPressed(true);
    input.setPressed(false);
    spinUntil([] { return false; }, 50);
}

} // namespace

// Launched in DE, the window's keys are on the canvas: with nothing selected, Space and an arrow
// from the server's keyboard change nothing. After a click on "Back to EN" and one on a layer's row, the server's
// Ctrl+C and Ctrl+V copy and paste the layer.
TEST(WindowKeysOnXServer, LaunchInDEThenBackToENAndCopyPasteALayer)
{
    ASSERT_EQ(QGuiApplication::platformName(), "xcb");
    XServerInput input;
    ASSERT_TRUE(input.isReady()) << "libX11 and libXtst are needed to drive the keyboard";
    TemporaryDirectory temp;
    DocumentController documents;
    QPointer<ProjectWindow> window = openActiveProjectWindow(documents, writeProjectInDE(temp.path()));
    ASSERT_TRUE(window);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    MockupDocument& document = *window->document();
    MockupScene& hero = *document.scenes.peek()[0];
    ASSERT_EQ(document.modes->activeMode().name, "DE");
    // Without a selection the arrow has no layer to move, so a difference in the record would mean
    // that a key reached something else.
    document.select(std::nullopt, std::nullopt);
    drainEvents();
    const DocumentRecord launched = makeRecord(document);

    // X keysyms. Those of Latin letters equal their character codes, so 0x63 is c and 0x76 is v.
    constexpr unsigned long spaceKey = 0x20, rightKey = 0xff53, cKey = 0x63, vKey = 0x76;
    input.pressKeys({ spaceKey });
    input.pressKeys({ rightKey });
    // There is no change to wait for here, so the pause gives a wrong one the time to show up.
    spinUntil([] { return false; }, 200);
    EXPECT_EQ(document.modes->activeMode().name, "DE");
    EXPECT_TRUE(makeRecord(document) == launched);
    EXPECT_EQ(QApplication::focusWidget(), window->canvas());

    ModeBackButton* back = window->canvas()->modeBanner()->backButton();
    ASSERT_TRUE(back->isVisible());
    clickWithServerPointer(input, *back, back->rect().center());
    ASSERT_TRUE(spinUntil([&] { return document.modes->activeMode().name == "EN"; }));
    const UUID titleID = hero.layers().at(0).id();
    TreeRow* row = window->findChild<SidebarView*>()->sceneTree()->row(titleID);
    ASSERT_TRUE(row);
    clickWithServerPointer(input, *row, QPoint(60, 13));
    ASSERT_TRUE(spinUntil([&] { return document.selectedLayerID.get() == titleID; }));

    // The keys go down in order and up in reverse, so Control is held for the whole of the C.
    input.pressKeys({ XServerInput::controlKey, cKey });
    // A copy changes nothing in the document that could be polled, hence a fixed pause before the
    // paste.
    spinUntil([] { return false; }, 100);
    input.pressKeys({ XServerInput::controlKey, vKey });
    ASSERT_TRUE(spinUntil([&] { return hero.layers().size() == 2; }));
    EXPECT_EQ(hero.layers().back().textLayer()->content.get().text, "Title");
    // The paste must be a layer of its own: the same text under a new id.
    EXPECT_NE(hero.layers().back().id(), titleID);
    window->close();
    drainEvents();
}

// In EN with the layer's row clicked, the server's Alt+F opens the File menu and its arrows walk
// the menus without moving the layer; with the menus closed, Delete deletes the layer the row
// selected.
TEST(WindowKeysOnXServer, AnOpenMenuKeepsTheArrowsAndDeleteAfterARowDeletesItsLayer)
{
    ASSERT_EQ(QGuiApplication::platformName(), "xcb");
    XServerInput input;
    ASSERT_TRUE(input.isReady()) << "libX11 and libXtst are needed to drive the keyboard";
    TemporaryDirectory temp;
    DocumentController documents;
    QPointer<ProjectWindow> window = openActiveProjectWindow(documents, writeProjectInDE(temp.path(), false));
    ASSERT_TRUE(window);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    MockupDocument& document = *window->document();
    MockupScene& hero = *document.scenes.peek()[0];
    ASSERT_EQ(document.modes->activeMode().name, "EN");

    const UUID selectedID = hero.layers().back().id();
    TreeRow* row = window->findChild<SidebarView*>()->sceneTree()->row(selectedID);
    ASSERT_TRUE(row);
    clickWithServerPointer(input, *row, QPoint(60, 13));
    ASSERT_TRUE(spinUntil([&] { return document.selectedLayerID.get() == selectedID; }));
    // Taken after the click, so that the selection it made is already part of the state compared
    // later.
    const DocumentRecord selected = makeRecord(document);

    constexpr unsigned long altKey = 0xffe9, fKey = 0x66, rightKey = 0xff53, leftKey = 0xff51, escapeKey = 0xff1b, deleteKey = 0xffff;
    input.pressKeys({ altKey, fKey });
    ASSERT_TRUE(spinUntil([] { return QApplication::activePopupWidget() != nullptr; })) << "Alt+F opened no menu";
    // Right, left, right ends one menu away from the start. An arrow that leaked through to the
    // canvas would leave the layer moved.
    input.pressKeys({ rightKey });
    input.pressKeys({ leftKey });
    input.pressKeys({ rightKey });
    spinUntil([] { return false; }, 200);
    EXPECT_TRUE(QApplication::activePopupWidget());
    EXPECT_TRUE(makeRecord(document) == selected) << "an arrow moved the layer behind the menu";

    // One Escape may close the menu and still leave the focus on the menu bar, so Escape is
    // repeated until the canvas has the keys. The loop stops as soon as that holds, so no further
    // Escape reaches the canvas, and the limit of three keeps a stuck menu from hanging the test.
    for (int i = 0; i < 3 && (QApplication::activePopupWidget() || QApplication::focusWidget() != window->canvas()); ++i) {
        input.pressKeys({ escapeKey });
        spinUntil([] { return false; }, 100);
    }
    ASSERT_FALSE(QApplication::activePopupWidget());
    // Delete works on the selected layer only if the canvas has the focus, so this must hold
    // before the key is sent.
    ASSERT_EQ(QApplication::focusWidget(), window->canvas());
    input.pressKeys({ deleteKey });
    EXPECT_TRUE(spinUntil([&] { return !hero.findLayer(selectedID); })) << "Delete after the row's click deleted nothing";
    window->close();
    drainEvents();
}
