/*
 * Drives keyboard focus through a real X server: a project with two text layers is written to
 * disk, opened in an active window, and worked only by server pointer and key events. Those events
 * arrive asynchronously, so each step waits for the document or the focus to show its effect
 * before the next is sent. Keys go to whichever widget holds the focus, which makes the final
 * deletion depend on the earlier hand-off having happened.
 */
#include "app/EditorView.h"
#include "app/ProjectWindowDriving.h"
#include "canvas/CanvasFocusRing.h"
#include "canvas/CanvasView.h"
#include "inspector/InspectorView.h"
#include "inspector/TextFontSection.h"
#include "model/TextLayer.h"
#include "sidebar/SceneTreeView.h"
#include "sidebar/SidebarView.h"
#include "sidebar/TreeRow.h"
#include "ui/PanelField.h"
#include "ui/PanelFieldFace.h"
#include "XServerInput.h"

#include <QApplication>

#include <gtest/gtest.h>

using namespace tolvo;
using namespace tolvo::test;
namespace fs = std::filesystem;

namespace {

// A scene "Hero" with the texts "Headline" and "Tagline".
fs::path writeTwoTextsProject(const fs::path& folder)
{
    MockupDocument document(MockupDocument::SceneList { std::make_shared<MockupScene>("Hero", Point { 0, 0 }) });
    MockupScene& hero = *document.scenes.peek()[0];
    // Clears whatever layers a new scene starts with, so the texts are the only ones: the test
    // counts on two selected layers and on none being left after Delete.
    hero.setLayers({});
    for (const char* name : { "Headline", "Tagline" }) {
        auto text = hero.makeTextLayer();
        TextContent content = text->content.get();
        content.text = name;
        text->content.set(content);
        // The layer is not in the scene yet, so the first text finds it empty and gets y 300, and
        // the second finds one layer and gets y 700.
        text->center.set(glm::vec2(400, hero.layers().empty() ? 300 : 700));
        hero.insertLayer(SceneLayer(text));
    }
    const fs::path path = folder / "TwoTexts.tolvo";
    writePackage(TolvoPackage::fromDocument(document).makeFileWrapper(), path);
    return path;
}

} // namespace

// With the headline's row clicked, the server's Tab reaches Font ▸ Family and its Ctrl+A selects
// both texts: the field's section goes, the canvas has the keys and shows its ring, and the
// server's Delete deletes both texts, as the ring says.
TEST(KeysHandOffOnXServer, CtrlAOnTheFamilyFieldRingsTheCanvasAndDeleteDeletesBothTexts)
{
    ASSERT_EQ(QGuiApplication::platformName(), "xcb");
    XServerInput input;
    ASSERT_TRUE(input.isReady()) << "libX11 and libXtst are needed to drive the keyboard";
    TemporaryDirectory temp;
    DocumentController documents;
    QPointer<ProjectWindow> window = openActiveProjectWindow(documents, writeTwoTextsProject(temp.path()));
    ASSERT_TRUE(window);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    MockupDocument& document = *window->document();
    MockupScene& hero = *document.scenes.peek()[0];

    const UUID headlineID = hero.layers().at(0).id();
    TreeRow* row = window->findChild<SidebarView*>()->sceneTree()->row(headlineID);
    ASSERT_TRUE(row);
    input.moveTo(row->mapToGlobal(QPoint(60, 13)));
    // The condition is never true, so this runs the event loop for the whole wait and lets the
    // pointer's move arrive before the press.
    spinUntil([] { return false; }, 50);
    input.setPressed(true);
    input.setPressed(false);
    ASSERT_TRUE(spinUntil([&] { return document.selectedLayerID.get() == headlineID; }));

    auto* inspector = static_cast<InspectorView*>(window->editor()->inspector(EditorMode::scenes));
    ASSERT_TRUE(inspector);
    // The font section is there only once the inspector has followed the selection, so its field
    // can't be fetched earlier.
    ASSERT_TRUE(spinUntil([&] { return inspector->sectionAs<TextFontSection>(InspectorSectionKind::textFont) != nullptr; }));
    QWidget* family = inspector->sectionAs<TextFontSection>(InspectorSectionKind::textFont)->familyField()->face();
    // Stops at the first Tab that lands on the field, or after 80. The short wait lets each Tab
    // take effect before the focus is read again; otherwise an extra one could overshoot.
    for (int i = 0; i < 80 && QApplication::focusWidget() != family; ++i) {
        input.pressKeys({ XServerInput::tabKey });
        spinUntil([] { return false; }, 20);
    }
    ASSERT_EQ(QApplication::focusWidget(), family) << "Tab never reached Font ▸ Family";

    constexpr unsigned long aKey = 0x61, deleteKey = 0xffff;
    input.pressKeys({ XServerInput::controlKey, aKey });
    ASSERT_TRUE(spinUntil([&] { return document.selectedLayerIDs.get().size() == 2; }));
    CanvasView* canvas = window->canvas();
    // Focus and ring are checked in one condition, so both must hold at the same moment. The
    // family field's pointer is not used from here on, as its section has gone.
    EXPECT_TRUE(spinUntil([&] { return QApplication::focusWidget() == canvas && canvas->focusRing()->isVisible(); }))
        << "the keys are on " << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className() : "nothing");
    input.pressKeys({ deleteKey });
    EXPECT_TRUE(spinUntil([&] { return hero.layers().empty(); })) << "Delete left " << hero.layers().size() << " texts";
    window->close();
    drainEvents();
}
