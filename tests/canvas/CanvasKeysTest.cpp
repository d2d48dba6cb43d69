/*
 * Runs a table of key presses against a canvas with two scenes, once with the focus on the pane
 * and once on the first scene's input view. Each case prepares the document, sends one key and
 * checks what became of layers, selection or clipboard, while a counter shows whether a menu
 * action fired as well. The tests after the table ask both widgets which edit commands they offer,
 * and check that a button on the pane keeps its own keys. The layer clipboard is shared by all
 * canvases, so each new one starts by emptying it.
 */
#include "CanvasFixture.h"
#include "ViewportFixture.h"

#include "canvas/ViewportInputView.h"
#include "model/LayerClipboard.h"

#include <QAction>
#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>
#include <string>

using namespace tolvo;

namespace {

// Where on the canvas the keys are.
enum class KeysOn { pane, firstScenesView };

// Two scenes of a device under a headline on a canvas in a window whose Edit actions carry the
// standard keys, the first scene's headline selected and nothing on the layer clipboard.
struct KeysCanvas {
    KeysCanvas()
    {
        // Without this, a headline copied by an earlier case would still be there, and the checks
        // that expect an empty clipboard would fail.
        LayerClipboard::shared().layers.clear();
        auto* layout = new QVBoxLayout(&window);
        canvas = new CanvasView(*project.document, camera, nullptr, &preferences);
        layout->addWidget(canvas);
        for (const QKeySequence& keys : { QKeySequence(QKeySequence::Copy), QKeySequence(QKeySequence::Cut),
                 QKeySequence(QKeySequence::Paste), QKeySequence(QKeySequence::SelectAll) }) {
            auto* action = new QAction(&window);
            action->setShortcut(keys);
            // A shortcut works only once its action belongs to a widget, here the window, so the
            // actions compete with the canvas for the same keys.
            window.addAction(action);
            QObject::connect(action, &QAction::triggered, [this] { ++menuCommands; });
        }
        window.resize(1200, 800);
        window.show();
        window.activateWindow();
        // Focus and window shortcuts need an active window; a key sent earlier could miss the
        // canvas, and the silence of the menu actions would prove nothing.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
        select(0);
    }
    // Deleting the canvas here takes it out of its parent window, which therefore won't delete it
    // again. The document, camera and preferences it was given are members and still alive at this
    // point.
    ~KeysCanvas() { delete canvas; }

    MockupScene& scene(int index) const { return *project.scene(index); }
    // Layer 1 is the headline and layer 0 the device beneath it. The selection is made in the
    // document, without a click that could move the keyboard focus.
    void select(int sceneIndex) const { project.document->selectLayer(scene(sceneIndex).layers()[1], scene(sceneIndex)); }
    QWidget* widget(KeysOn on) const
    {
        if (on == KeysOn::pane)
            return canvas;
        // This stays the first scene's view even when a case has selected the second scene, which
        // is how the cases tell focus from selection.
        return canvas->artboard(scene(0).id)->input();
    }
    void press(KeysOn on, int key, Qt::KeyboardModifiers modifiers = {}) const
    {
        QWidget* target = widget(on);
        // The focus is set before every key, so a case that presses several keys sends them all to
        // the same widget.
        target->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(target, Qt::Key(key), modifiers);
        test::drainEvents();
    }

    // Members are built in this order and destroyed in reverse: rendering is off before any canvas
    // exists, and the folder outlives the defaults file that the preferences use.
    test::WithoutRendering withoutRendering;
    test::TemporaryDirectory folder;
    UserDefaults defaults { folder.path() / "defaults.ini" };
    CanvasPreferences preferences { defaults };
    CanvasCamera camera;
    test::ViewportProject project;
    QWidget window;
    CanvasView* canvas = nullptr;
    int menuCommands = 0;
};

struct KeyCase {
    std::string name;
    // What comes before the key: selections as a row's click makes them, locks, copies.
    std::function<void(KeysCanvas&, KeysOn)> before;
    int key;
    Qt::KeyboardModifiers modifiers;
    std::function<void(KeysCanvas&)> check;
};

// GoogleTest finds this by argument lookup and prints the case's name in messages instead of the
// raw bytes of the struct.
void PrintTo(const KeyCase& c, std::ostream* out) { *out << c.name; }

void nothingBefore(KeysCanvas&, KeysOn) { }

// The first scene's headline copied with Ctrl+C where the keys are.
void copyHeadline(KeysCanvas& c, KeysOn on) { c.press(on, Qt::Key_C, Qt::ControlModifier); }

// The expected values build on the fixture's start: two layers in each scene, the headline centred
// at (660, 300) and selected alone.
std::vector<KeyCase> keyCases()
{
    std::vector<KeyCase> cases;
    cases.push_back({ "Shift+Right nudges the selected layer by ten", nothingBefore, Qt::Key_Right, Qt::ShiftModifier,
        [](KeysCanvas& c) { EXPECT_EQ(c.project.headline(0).center.get(), glm::vec2(670, 300)); } });
    cases.push_back({ "Alt+Right is no nudge", nothingBefore, Qt::Key_Right, Qt::AltModifier,
        [](KeysCanvas& c) { EXPECT_EQ(c.project.headline(0).center.get(), glm::vec2(660, 300)); } });
    for (int key : { int(Qt::Key_Delete), int(Qt::Key_Backspace) }) {
        // The two names must differ, because the test names are made from them and GoogleTest
        // rejects duplicates.
        cases.push_back({ key == Qt::Key_Delete ? "Delete deletes the selected layer" : "Backspace deletes the selected layer", nothingBefore,
            key, {}, [](KeysCanvas& c) {
                // An assertion that fails leaves only this lambda, but that is enough to keep the
                // next line from indexing an empty list.
                ASSERT_EQ(c.scene(0).layers().size(), 1u);
                EXPECT_TRUE(c.scene(0).layers()[0].deviceLayer());
            } });
    }
    cases.push_back({ "Escape deselects the layers and keeps the scene", nothingBefore, Qt::Key_Escape, {}, [](KeysCanvas& c) {
                         EXPECT_TRUE(c.project.document->selectedLayerIDs.get().empty());
                         EXPECT_EQ(c.project.document->selectedSceneID.get(), c.scene(0).id);
                     } });
    cases.push_back({ "Ctrl+A selects every layer of the scene", nothingBefore, Qt::Key_A, Qt::ControlModifier,
        [](KeysCanvas& c) { EXPECT_EQ(c.project.document->selectedLayerIDs.get().size(), 2u); } });
    cases.push_back({ "Ctrl+C, then Ctrl+V pastes a copy above the layer", copyHeadline, Qt::Key_V, Qt::ControlModifier, [](KeysCanvas& c) {
                         // The pasted copy is the third layer, at index 2, and replaces the
                         // headline as the only selected one.
                         ASSERT_EQ(c.scene(0).layers().size(), 3u);
                         EXPECT_EQ(c.project.document->selectedLayerIDs.get(), std::unordered_set<UUID> { c.scene(0).layers()[2].id() });
                     } });
    cases.push_back({ "Ctrl+X takes the layer away", nothingBefore, Qt::Key_X, Qt::ControlModifier,
        [](KeysCanvas& c) { EXPECT_EQ(c.scene(0).layers().size(), 1u); } });
    cases.push_back({ "in another mode, Ctrl+X changes nothing, not even the clipboard",
        [](KeysCanvas& c, KeysOn) {
            c.project.document->addMode("German", std::nullopt, UUID());
            c.project.document->stepMode(1);
            // Confirms that the step really left the base mode; otherwise the cut would go through
            // and the checks would fail for a misleading reason.
            ASSERT_FALSE(c.project.document->modes->isBaseModeActive());
        },
        Qt::Key_X, Qt::ControlModifier, [](KeysCanvas& c) {
            EXPECT_EQ(c.scene(0).layers().size(), 2u);
            EXPECT_FALSE(LayerClipboard::shared().canRead());
        } });
    // The second scene's layer selected as its row in the sidebar selects it: the keys stay where
    // they were and act on what is selected now.
    cases.push_back({ "Ctrl+C, the second scene's layer selected, Ctrl+V pastes into the second scene",
        [](KeysCanvas& c, KeysOn on) {
            // The copy has to come first, while the first scene's headline is still selected.
            copyHeadline(c, on);
            c.select(1);
        },
        Qt::Key_V, Qt::ControlModifier, [](KeysCanvas& c) {
            EXPECT_EQ(c.scene(0).layers().size(), 2u);
            EXPECT_EQ(c.scene(1).layers().size(), 3u);
            EXPECT_EQ(c.project.document->selectedSceneID.get(), c.scene(1).id);
        } });
    cases.push_back({ "the second scene's layer selected, Ctrl+A selects the second scene's layers",
        [](KeysCanvas& c, KeysOn) { c.select(1); }, Qt::Key_A, Qt::ControlModifier, [](KeysCanvas& c) {
            EXPECT_EQ(c.project.document->selectedSceneID.get(), c.scene(1).id);
            EXPECT_EQ(c.project.document->selectedLayerIDs.get().size(), 2u);
        } });
    cases.push_back({ "the second scene's layer selected, Delete deletes it",
        [](KeysCanvas& c, KeysOn) { c.select(1); }, Qt::Key_Delete, {}, [](KeysCanvas& c) {
            EXPECT_EQ(c.scene(0).layers().size(), 2u);
            EXPECT_EQ(c.scene(1).layers().size(), 1u);
        } });
    cases.push_back({ "Ctrl+C, the scene locked: Ctrl+V pastes nothing",
        [](KeysCanvas& c, KeysOn on) {
            // Copying before locking leaves something to paste, so it is the lock that stops
            // Ctrl+V and not an empty clipboard.
            copyHeadline(c, on);
            c.scene(0).isLocked.set(true);
        },
        Qt::Key_V, Qt::ControlModifier, [](KeysCanvas& c) { EXPECT_EQ(c.scene(0).layers().size(), 2u); } });
    return cases;
}

class CanvasKeysCase : public testing::TestWithParam<KeyCase> { };

} // namespace

// The pane and a scene's view answer the same keys the same way, for the selected scene, and
// the menus' shortcuts on those keys stay quiet.
TEST_P(CanvasKeysCase, OnThePaneAndOnAScenesView)
{
    const KeyCase& c = GetParam();
    for (KeysOn on : { KeysOn::pane, KeysOn::firstScenesView }) {
        SCOPED_TRACE(on == KeysOn::pane ? "on the pane" : "on the first scene's view");
        // A fresh canvas for each round, since keys such as Delete change the document and the
        // second round needs the same start.
        KeysCanvas canvas;
        c.before(canvas, on);
        canvas.press(on, c.key, c.modifiers);
        c.check(canvas);
        // This also covers keys pressed in the preparation: a Ctrl+C there must not have reached
        // the menu either.
        EXPECT_EQ(canvas.menuCommands, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, CanvasKeysCase, testing::ValuesIn(keyCases()), [](const testing::TestParamInfo<KeyCase>& info) {
    std::string name;
    // Test names may hold only letters, digits and underscores, so "Ctrl+X takes" becomes
    // "Ctrl_X_takes". The cast is needed because isalnum is undefined for negative char values.
    for (char c : info.param.name)
        name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return name;
});

// The Edit menu asks the pane and a scene's view the same, for the selected scene.
TEST(CanvasKeysRules, ThePaneAndAScenesViewEnableTheSameCommands)
{
    KeysCanvas c;
    ViewportInputView* view = c.canvas->artboard(c.scene(0).id)->input();
    // Compares the two answers and returns the pane's, so each expectation below checks both
    // widgets.
    auto enabled = [&](EditCommand command) {
        const bool onPane = c.canvas->canPerformEditCommand(command);
        EXPECT_EQ(view->canPerformEditCommand(command), onPane);
        return onPane;
    };
    EXPECT_TRUE(enabled(EditCommand::copy));
    EXPECT_TRUE(enabled(EditCommand::cut));
    EXPECT_FALSE(enabled(EditCommand::paste));
    EXPECT_TRUE(enabled(EditCommand::selectAll));
    c.canvas->performEditCommand(EditCommand::copy);
    EXPECT_TRUE(enabled(EditCommand::paste));
    c.scene(0).isLocked.set(true);
    EXPECT_FALSE(enabled(EditCommand::paste));
    EXPECT_FALSE(enabled(EditCommand::selectAll));
    // The second scene is selected without a layer, so there is nothing to copy. It isn't locked
    // and the clipboard still holds the headline, so pasting is possible again.
    c.project.document->select(c.scene(1).id, std::nullopt);
    EXPECT_FALSE(enabled(EditCommand::copy));
    EXPECT_TRUE(enabled(EditCommand::paste));
    EXPECT_TRUE(enabled(EditCommand::selectAll));
}

// Outside the default mode nothing can be pasted, so neither the pane nor a scene's view offers
// Paste there; back in the default mode both do again.
TEST(CanvasKeysRules, PasteIsOfferedOnlyInTheDefaultMode)
{
    KeysCanvas c;
    ViewportInputView* view = c.canvas->artboard(c.scene(0).id)->input();
    c.canvas->performEditCommand(EditCommand::copy);
    // Paste must be on offer before the mode changes, or its absence afterwards would say nothing
    // about the mode.
    ASSERT_TRUE(c.canvas->canPerformEditCommand(EditCommand::paste));
    MockupDocument& document = *c.project.document;
    const UUID base = document.modes->baseMode().id;
    const DataMode other = document.addMode("DE", std::nullopt, UUID());
    document.modes->selectMode(other.id);
    EXPECT_FALSE(c.canvas->canPerformEditCommand(EditCommand::paste));
    EXPECT_FALSE(view->canPerformEditCommand(EditCommand::paste));
    EXPECT_TRUE(c.canvas->canPerformEditCommand(EditCommand::copy));
    document.modes->selectMode(base);
    EXPECT_TRUE(c.canvas->canPerformEditCommand(EditCommand::paste));
    EXPECT_TRUE(view->canPerformEditCommand(EditCommand::paste));
}

// A control on the pane reached by Tab keeps its arrows and Delete, though the pane is its parent.
TEST(CanvasKeysRules, AControlOnThePaneKeepsItsKeys)
{
    KeysCanvas c;
    // Qt passes a key event that a widget ignores on to its parent, so keys the button has no use
    // for can arrive at the pane.
    auto* button = new QPushButton("Back", c.canvas);
    button->show();
    button->setFocus(Qt::TabFocusReason);
    for (int key : { int(Qt::Key_Down), int(Qt::Key_Right), int(Qt::Key_Delete), int(Qt::Key_Escape) })
        QTest::keyClick(button, Qt::Key(key));
    // One check for each effect the keys would have on the pane: the arrows would move the
    // headline, Delete would remove it and Escape would clear the selection.
    EXPECT_EQ(c.project.headline(0).center.get(), glm::vec2(660, 300));
    EXPECT_EQ(c.scene(0).layers().size(), 2u);
    EXPECT_EQ(c.project.document->selectedLayerIDs.get().size(), 1u);
}
