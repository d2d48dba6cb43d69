/*
 * Opens a real project window for each case, brings it by clicks and keys into a state where the
 * focus could get lost, presses one more key and checks what the document became and where the
 * focus is. The cases are plain data holding lambdas, run by one parameterised test in a fixed
 * order: lead-up, expected widget, record of the document, key, checks. Further tests walk the
 * window with Tab and look at the menus, the canvas's ring and the toolbar's arrows. They share
 * one driver that sends keys to whatever holds the focus, so a wrong focus can show up as a wrong
 * edit.
 */
#include "ProjectWindowDriving.h"
#include "app/DocumentController.h"
#include "app/EditorCommands.h"
#include "app/EditorToolbar.h"
#include "app/EditorView.h"
#include "app/ProjectWindow.h"
#include "canvas/ArtboardView.h"
#include "canvas/CanvasFocusRing.h"
#include "canvas/CanvasView.h"
#include "canvas/InlineTextEditor.h"
#include "canvas/ViewportInputView.h"
#include "dataui/CollectionEditorView.h"
#include "dataui/CollectionRowsView.h"
#include "dataui/CollectionTable.h"
#include "dataui/DataInspectorView.h"
#include "dataui/FieldRow.h"
#include "dataui/FieldsSection.h"
#include "dataui/ModeBackButton.h"
#include "dataui/ModeCanvasBanner.h"
#include "dataui/ModeInspectorView.h"
#include "export/ui/ExportPickerSheet.h"
#include "export/ui/ExportSection.h"
#include "export/ui/ExportSheetHost.h"
#include "export/ui/SceneExportController.h"
#include "inspector/InspectorView.h"
#include "model/MockupDocument.h"
#include "model/MockupScene.h"
#include "model/TextLayer.h"
#include "persistence/DocumentSnapshot.h"
#include "sidebar/SceneTreeAccessories.h"
#include "sidebar/SceneTreeView.h"
#include "sidebar/SidebarBottomBar.h"
#include "sidebar/SidebarView.h"
#include "sidebar/TreeRow.h"
#include "sidebar/TreeToggleButton.h"
#include "support/TabWalk.h"
#include "support/TestSupport.h"
#include "ui/PanelIconButton.h"
#include "ui/PanelSection.h"
#include "ui/PanelTabs.h"
#include "ui/ScriptedDialogs.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QEnterEvent>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTextEdit>
#include <QToolButton>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <tuple>
#include <unordered_set>
#include <vector>

using namespace tolvo;
namespace fs = std::filesystem;

namespace {

// A saved project of two scenes, "Hero" with the texts "Title" and "Subtitle" and "Widgets" with
// its device, in the modes EN (the default) and DE, with a collection "Copy" of two fields whose
// one row has a headline in both; `shown` is the mode it opens in.
fs::path writeKeysProject(const fs::path& folder, const std::string& shown)
{
    MockupDocument document(MockupDocument::SceneList { std::make_shared<MockupScene>("Hero", Point { 0, 0 }),
        std::make_shared<MockupScene>("Widgets", Point { 1500, 0 }) });
    MockupScene& hero = *document.scenes.peek()[0];
    // The scene comes with layers of its own; clearing them makes "Title" layer 0 and "Subtitle"
    // layer 1, the indexes the cases rely on. "Widgets" isn't cleared and keeps its device.
    hero.setLayers({});
    for (const char* name : { "Title", "Subtitle" }) {
        auto text = hero.makeTextLayer();
        TextContent content = text->content.get();
        content.text = name;
        text->content.set(content);
        // The check runs before the insert, so the first text goes to y 300 and the second to 700.
        // Both have x 400, the start for the nudges to 399 and 401.
        text->center.set(glm::vec2(400, hero.layers().empty() ? 300 : 700));
        hero.insertLayer(SceneLayer(text));
    }
    document.modes->renameMode(document.modes->baseMode().id, "EN");
    const DataMode de = document.addMode("DE", std::nullopt, UUID());
    auto copy = document.addCollection("Copy", { DataField { UUID(), "headline", DataFieldType::text, true },
        DataField { UUID(), "subtitle", DataFieldType::text, true } });
    const UUID field = copy->fields.peek()[0].id;
    const UUID row = copy->rows.peek()[0].id;
    copy->setValue(DataValue::text("Plan trips"), row, field);
    // The extra mode id stores a value for DE; the call above, without one, sets the value for the
    // default mode.
    copy->setValue(DataValue::text("Reisen planen"), row, field, de.id);
    // The mode is chosen before the package is written, so that the window opens in it; any string
    // but "DE" leaves EN.
    if (shown == "DE")
        document.modes->selectMode(de.id);
    const fs::path path = folder / "Keys.tolvo";
    writePackage(TolvoPackage::fromDocument(document).makeFileWrapper(), path);
    return path;
}

// One project window opened as a user opens it, driven by clicks and keys.
struct KeysWindow {
    explicit KeysWindow(const std::string& shown)
    {
        // Parks the real pointer away from the window, so that rows are hovered through hoverRow()
        // and not by chance.
        QCursor::setPos(QPoint(5000, 5000));
        window = test::openActiveProjectWindow(controller, writeKeysProject(temp.path(), shown));
        if (window)
            document = window->document();
    }
    ~KeysWindow()
    {
        if (window)
            window->close();
        // Lets events left over from closing run while the controller and the temporary folder
        // still exist.
        test::drainEvents();
    }

    // This is the first scene of the moment, not a fixed one: once "Hero" is deleted, it returns
    // "Widgets".
    MockupScene& hero() const { return *document->scenes.peek()[0]; }
    UUID layerID(std::size_t index) const { return hero().layers().at(index).id(); }
    EditorView& editor() const { return *window->editor(); }
    SidebarView& sidebar() const { return *window->findChild<SidebarView*>(); }
    SceneTreeView& tree() const { return *sidebar().sceneTree(); }
    CanvasView* canvas() const { return window->canvas(); }
    InspectorView& sceneInspector() const { return *static_cast<InspectorView*>(editor().inspector(EditorMode::scenes)); }
    // Null unless the collection editor is there with a table; as an expected focus widget, a null
    // makes the test fail at its ASSERT_TRUE.
    QWidget* tableRows() const
    {
        auto* collections = qobject_cast<CollectionEditorView*>(editor().collectionEditor());
        return collections && collections->table() ? collections->table()->rows() : nullptr;
    }

    static void click(QWidget* widget, QPoint at)
    {
        // A failed ASSERT returns from this helper only and the caller runs on, so the
        // parameterised test looks for such failures with HasFatalFailure().
        ASSERT_TRUE(widget && widget->isVisible()) << test::keysHolderName(widget);
        QTest::mouseClick(widget, Qt::LeftButton, {}, at);
        test::drainEvents();
    }
    static void click(QWidget* widget)
    {
        ASSERT_TRUE(widget);
        click(widget, widget->rect().center());
    }
    void clickRow(const UUID& id) const
    {
        ASSERT_TRUE(tree().row(id));
        click(tree().row(id), QPoint(60, 13));
    }
    QWidget* inspectorButton() const { return window->toolbar()->button(window->commands().action(EditorAction::inspector)); }
    void clickSidebarTab(EditorMode mode) const { click(sidebar().tabs()->tabButton(int(mode))); }
    // Keys go where a person's keys go: to an open menu, else to the focus widget, or to the
    // window when none has them.
    void press(int key, Qt::KeyboardModifiers modifiers = {}) const
    {
        // QTest delivers a key to the widget it is given, so an open menu has to be looked for by
        // hand; QApplication::focusWidget() can still name the widget below it.
        QWidget* to = QApplication::activePopupWidget();
        if (to && to->focusWidget())
            to = to->focusWidget();
        if (!to)
            to = QApplication::focusWidget();
        QTest::keyClick(to ? to : window.data(), Qt::Key(key), modifiers);
        test::drainEvents();
    }
    // The enter event is made up because the real pointer is parked. It puts the row in its
    // hovered state, which leaveRow() ends again.
    void hoverRow(const UUID& id) const
    {
        TreeRow* row = tree().row(id);
        QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), row->mapToGlobal(QPointF(5, 5)));
        QApplication::sendEvent(row, &enter);
    }
    void leaveRow(const UUID& id) const
    {
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(tree().row(id), &leave);
        test::drainEvents();
    }
    // Presses Tab until `target` has the keys; false when a whole round of the window passes.
    bool tabTo(const QWidget* target) const { return test::tabUntil(target, [this] { press(Qt::Key_Tab); }); }

    // Members are destroyed in reverse order, so the controller goes before the dialogs and the
    // temporary folder it may still use.
    test::TemporaryDirectory temp;
    ScriptedDialogs dialogs;
    DocumentController controller;
    QPointer<ProjectWindow> window;
    std::shared_ptr<MockupDocument> document;
};

// What a case expects of the document once its key was pressed, given its record before.
using DocumentCheck = std::function<void(KeysWindow&, const DocumentRecord& before)>;

// Compares the JSON text, so a failure prints the two documents. The record handed in is taken
// after the lead-up, so edits made by the clicks don't count.
DocumentCheck unchanged()
{
    return [](KeysWindow& f, const DocumentRecord& before) { EXPECT_EQ(makeRecord(*f.document).encodeJSON(), before.encodeJSON()); };
}

// How the text edited on the canvas goes.
enum class TextGoes { byUndo, byAssistant };

struct KeysCase {
    std::string name;
    // The mode the project opens in.
    std::string shown;
    // The clicks (and keys) that lead up to the key.
    std::function<void(KeysWindow&)> act;
    // The key pressed at the focus widget.
    int key;
    Qt::KeyboardModifiers modifiers;
    // The widget that should have the keys before the key is pressed, and after.
    std::function<QWidget*(KeysWindow&)> focus;
    DocumentCheck document;
};

// GoogleTest finds this overload and prints the name instead of the raw bytes of the struct.
void PrintTo(const KeysCase& c, std::ostream* out) { *out << c.name; }

QWidget* onCanvas(KeysWindow& f) { return f.canvas(); }

TreeRowTrailing* trailingOf(TreeRow& row) { return qobject_cast<TreeRowTrailing*>(row.trailing()); }

// The list is built before the tests run, so it holds just strings, keys and functions; widgets
// are touched when a lambda gets its KeysWindow.
std::vector<KeysCase> keysCases()
{
    std::vector<KeysCase> cases;
    // In DE the canvas shows a banner with a button that goes back to EN. If that button had the
    // keys at launch, Space would press it and switch the mode.
    cases.push_back({ "launch in DE, Space", "DE", [](KeysWindow&) {}, Qt::Key_Space, {}, onCanvas, unchanged() });
    cases.push_back({ "launch in DE, Right", "DE", [](KeysWindow&) {}, Qt::Key_Right, {}, onCanvas,
        [](KeysWindow& f, const DocumentRecord&) {
            // The selected scene moves by a point; the mode shown stays.
            EXPECT_EQ(f.hero().position.get().x, 1);
            EXPECT_EQ(f.document->modes->activeMode().name, "DE");
        } });
    cases.push_back({ "launch in EN, Space", "EN", [](KeysWindow&) {}, Qt::Key_Space, {}, onCanvas,
        [](KeysWindow& f, const DocumentRecord& before) {
            EXPECT_TRUE(makeRecord(*f.document) == before);
            // The export request belongs to the window and not to the document, so the record
            // can't show it and it is looked at separately.
            EXPECT_FALSE(f.window->exportController().request.peek()) << "the export sheet was asked for";
        } });
    cases.push_back({ "Back to EN, a layer's row, Ctrl+C, then Ctrl+V", "DE",
        [](KeysWindow& f) {
            KeysWindow::click(f.canvas()->modeBanner()->backButton());
            ASSERT_EQ(f.document->modes->activeMode().name, "EN");
            f.clickRow(f.layerID(0));
            ASSERT_EQ(f.document->selectedLayers().size(), 1u);
            ASSERT_EQ(f.hero().layers().size(), 2u);
            // The copy belongs to the lead-up; the paste is the key under test. Both have to reach
            // the layer selected by the row: two layers become three, two of them named "Title".
            f.press(Qt::Key_C, Qt::ControlModifier);
        },
        Qt::Key_V, Qt::ControlModifier, onCanvas,
        [](KeysWindow& f, const DocumentRecord&) {
            const MockupScene::LayerList layers = f.hero().layers();
            ASSERT_EQ(layers.size(), 3u);
            const auto titles = std::count_if(layers.begin(), layers.end(), [](const SceneLayer& layer) { return layer.textLayer()->displayName() == "Title"; });
            EXPECT_EQ(titles, 2);
        } });
    // "Subtitle" starts at x 400 and one press of Left moves it by a point, to 399.
    cases.push_back({ "a layer's row, Left", "EN", [](KeysWindow& f) { f.clickRow(f.layerID(1)); }, Qt::Key_Left, {}, onCanvas,
        [](KeysWindow& f, const DocumentRecord&) { EXPECT_EQ(f.hero().layers().at(1).textLayer()->center.get().x, 399); } });
    // These controls belong to the hovered row. When the pointer leaves while one of them has the
    // keys, the tree itself must take over, so that Space neither toggles anything nor opens the
    // add menu.
    for (const auto& [what, toggle] : std::vector<std::pair<std::string, std::function<QWidget*(TreeRow&)>>> {
             { "visibility toggle", [](TreeRow& row) -> QWidget* { return trailingOf(row)->visibilityToggle(); } },
             { "lock toggle", [](TreeRow& row) -> QWidget* { return trailingOf(row)->lockToggle(); } },
             { "add-layer menu", [](TreeRow& row) -> QWidget* { return trailingOf(row)->addMenu(); } } }) {
        // The toggle function is copied into the lambda, since the loop's list is gone by the time
        // the case runs.
        cases.push_back({ "the hovered scene's " + what + " by Tab, the pointer leaves, Space", "EN",
            [toggle = toggle](KeysWindow& f) {
                f.hoverRow(f.hero().id);
                QWidget* control = toggle(*f.tree().row(f.hero().id));
                ASSERT_TRUE(f.tabTo(control)) << "Tab never reached it";
                // Comes last, once Tab has reached the control: ending the hover while the control
                // has the keys is what the case is about.
                f.leaveRow(f.hero().id);
            },
            Qt::Key_Space, {}, [](KeysWindow& f) -> QWidget* { return &f.tree(); },
            [](KeysWindow& f, const DocumentRecord& before) {
                EXPECT_TRUE(makeRecord(*f.document) == before);
                EXPECT_FALSE(QApplication::activePopupWidget());
            } });
    }
    cases.push_back({ "the Data tab clicked with the keys on the canvas, Down", "DE",
        [](KeysWindow& f) {
            // The click near the canvas's right edge gives it the keys first, so that the tab
            // switch has to move them on to the table.
            KeysWindow::click(f.canvas(), QPoint(f.canvas()->width() - 20, 60));
            f.clickSidebarTab(EditorMode::data);
        },
        Qt::Key_Down, {}, [](KeysWindow& f) { return f.tableRows(); },
        [](KeysWindow& f, const DocumentRecord&) { EXPECT_EQ(f.document->modes->activeMode().name, "DE"); } });
    cases.push_back({ "the Data tab clicked with the keys on the scene tree, Down", "DE",
        [](KeysWindow& f) {
            ASSERT_TRUE(f.tabTo(&f.tree()));
            f.clickSidebarTab(EditorMode::data);
        },
        Qt::Key_Down, {}, [](KeysWindow& f) { return f.tableRows(); },
        [](KeysWindow& f, const DocumentRecord&) { EXPECT_EQ(f.document->modes->activeMode().name, "DE"); } });
    cases.push_back({ "Export PNG… clicked and its save dialog cancelled, Space", "EN",
        [](KeysWindow& f) {
            f.clickRow(f.hero().id);
            KeysWindow::click(f.sceneInspector().exportSection()->exportButton());
            // Making the image may take long, so this wait is given a limit of its own, 60000, in
            // place of the default.
            ASSERT_TRUE(test::spinUntil([&] { return f.dialogs.hasPending(); }, 60000));
            f.dialogs.answerPath(std::nullopt);
            test::drainEvents();
        },
        Qt::Key_Space, {}, onCanvas,
        [](KeysWindow& f, const DocumentRecord& before) {
            EXPECT_TRUE(makeRecord(*f.document) == before);
            EXPECT_FALSE(f.window->exportController().request.peek());
            EXPECT_FALSE(QApplication::activePopupWidget());
        } });
    cases.push_back({ "Delete Mode confirmed in the mode inspector, Space", "DE",
        [](KeysWindow& f) {
            f.clickSidebarTab(EditorMode::modes);
            auto* modes = static_cast<ModeInspectorView*>(f.editor().inspector(EditorMode::modes));
            KeysWindow::click(modes->deleteButton());
            ASSERT_TRUE(test::spinUntil([&] { return f.dialogs.hasPending(); }));
            // Answer 0 confirms the deletion, as the list of modes checked right after shows.
            f.dialogs.answerMessage(MessageAnswer { 0 });
            test::drainEvents();
            ASSERT_EQ(test::modeNamesOf(*f.document), std::vector<std::string> { "EN" });
        },
        Qt::Key_Space, {}, onCanvas,
        [](KeysWindow& f, const DocumentRecord& before) {
            EXPECT_TRUE(makeRecord(*f.document) == before);
            EXPECT_FALSE(f.dialogs.hasPending()) << "a prompt was asked for";
        } });
    cases.push_back({ "a field deleted from its row's menu, Space", "EN",
        [](KeysWindow& f) {
            f.clickSidebarTab(EditorMode::data);
            auto* data = static_cast<DataInspectorView*>(f.editor().inspector(EditorMode::data));
            ASSERT_TRUE(data->fieldsSection() && !data->fieldsSection()->rows().empty());
            FieldRow* row = data->fieldsSection()->rows().front();
            KeysWindow::click(row->optionsButton());
            QMenu* menu = row->openMenu();
            ASSERT_TRUE(menu);
            QAction* remove = nullptr;
            // The action is found by its text. With no match, remove stays null and the ASSERT
            // below ends the lead-up.
            for (QAction* action : menu->actions()) {
                if (action->text() == "Delete Field")
                    remove = action;
            }
            ASSERT_TRUE(remove);
            // Triggering the action runs the command without a click on the menu, so the menu is
            // closed by hand before the prompt is waited for.
            remove->trigger();
            menu->close();
            ASSERT_TRUE(test::spinUntil([&] { return f.dialogs.hasPending(); }));
            f.dialogs.answerMessage(MessageAnswer { 0 });
            test::drainEvents();
            ASSERT_EQ(f.document->collections.peek()[0]->fields.peek().size(), 1u);
        },
        Qt::Key_Space, {}, [](KeysWindow& f) { return f.tableRows(); },
        [](KeysWindow& f, const DocumentRecord& before) {
            EXPECT_TRUE(makeRecord(*f.document) == before);
            EXPECT_FALSE(f.window->exportController().request.peek());
        } });
    for (const auto& [what, gone] : std::vector<std::pair<std::string, TextGoes>> {
             { "an undo that takes away the text", TextGoes::byUndo },
             { "an assistant's delete of the scene with the text", TextGoes::byAssistant } }) {
        cases.push_back({ what + " being edited on the canvas, Space", "EN",
            [gone = gone](KeysWindow& f) {
                f.clickRow(f.hero().id);
                f.press(Qt::Key_T, Qt::ControlModifier | Qt::ShiftModifier);
                ASSERT_EQ(f.hero().layers().size(), 3u);
                // The history has to settle first, so that the undo below takes back the adding of
                // the text.
                ASSERT_TRUE(test::historySettled(*f.window));
                const TextLayer& added = *f.hero().layers().back().textLayer();
                const UUID addedID = added.id;
                ArtboardView* artboard = f.canvas()->artboard(f.hero().id);
                // Layer positions are in scene units and the viewport takes pixels, so they are
                // scaled by the zoom: x 400 at a zoom of 0.5 would be clicked at 200.
                const QPoint at(int(added.center.get().x * artboard->zoom()), int(added.center.get().y * artboard->zoom()));
                QTest::mouseDClick(artboard->input(), Qt::LeftButton, {}, at);
                test::drainEvents();
                InlineTextEditor* editing = artboard->inlineEditor(addedID);
                // The editor may get the keys a little after the double click, so the lead-up
                // waits until its field has them.
                ASSERT_TRUE(editing && test::spinUntil([&] { return editing->field()->hasFocus(); }));
                if (gone == TextGoes::byUndo) {
                    // Nothing typed yet: the project's undo takes the text itself away.
                    f.press(Qt::Key_Z, Qt::ControlModifier);
                    ASSERT_EQ(f.hero().layers().size(), 2u);
                } else {
                    // An assistant deletes the whole scene while the text is being edited.
                    f.document->deleteScenes({ f.document->scenes.peek()[0] });
                    test::drainEvents();
                    // From here on hero() gives "Widgets", so the focus lambda below doesn't go
                    // through it in this case and names the canvas.
                    ASSERT_EQ(f.document->scenes.peek().size(), 1u);
                }
            },
            Qt::Key_Space, {},
            [gone = gone](KeysWindow& f) -> QWidget* {
                // The scene's viewport takes them back, as when the editing ends with Return; with the
                // scene gone, the canvas.
                return gone == TextGoes::byUndo ? static_cast<QWidget*>(f.canvas()->artboard(f.hero().id)->input()) : f.canvas();
            },
            [](KeysWindow& f, const DocumentRecord& before) {
                EXPECT_TRUE(makeRecord(*f.document) == before);
                // Space on a section's header would fold the section, which the record doesn't
                // show, so the cards are checked one by one.
                for (QWidget* section : f.sceneInspector().shownSections()) {
                    if (auto* card = qobject_cast<PanelSection*>(section))
                        EXPECT_TRUE(card->isExpanded()) << card->headerTitle().toStdString();
                }
            } });
    }
    cases.push_back({ "the sidebar's − by Tab, Space on it three times, then undo thrice", "EN",
        [](KeysWindow& f) {
            f.clickRow(f.layerID(0));
            ASSERT_TRUE(f.tabTo(f.sidebar().bottomBar()->deleteButton()));
            // The numbers are the layers left after each press: the first Space deletes "Title",
            // the next "Subtitle". The button must keep the keys between the presses.
            for (std::size_t layers : { 1u, 0u }) {
                f.press(Qt::Key_Space);
                ASSERT_EQ(f.hero().layers().size(), layers);
                ASSERT_EQ(QApplication::focusWidget(), f.sidebar().bottomBar()->deleteButton());
            }
            // With no layer left, the same key deletes the scene, and "Widgets" moves up to index
            // 0.
            f.press(Qt::Key_Space);
            ASSERT_EQ(f.document->scenes.peek().size(), 1u);
            ASSERT_EQ(f.document->scenes.peek()[0]->name.get(), "Widgets");
            // Two undos here and a third as the key under test match the three deletions: the
            // scene comes back, then one text, then the other.
            f.press(Qt::Key_Z, Qt::ControlModifier);
            f.press(Qt::Key_Z, Qt::ControlModifier);
        },
        Qt::Key_Z, Qt::ControlModifier,
        // The − has nothing left to delete once a single scene is left: its neighbour has the keys.
        [](KeysWindow& f) -> QWidget* { return f.sidebar().bottomBar()->addButton(); },
        [](KeysWindow& f, const DocumentRecord&) {
            ASSERT_EQ(f.document->scenes.peek().size(), 2u);
            EXPECT_EQ(f.hero().name.get(), "Hero");
            EXPECT_EQ(f.hero().layers().size(), 2u);
        } });
    // Three keys share one lead-up in which "Title" alone is selected: Delete leaves "Subtitle",
    // Escape keeps the scene selected without a layer, and Ctrl+A goes from one selected layer to
    // two.
    for (const auto& [what, key, modifiers, check] : std::vector<std::tuple<std::string, int, Qt::KeyboardModifiers, DocumentCheck>> {
             { "Delete", Qt::Key_Delete, {},
                 [](KeysWindow& f, const DocumentRecord&) {
                     ASSERT_EQ(f.hero().layers().size(), 1u);
                     EXPECT_EQ(f.hero().layers()[0].textLayer()->displayName(), "Subtitle");
                 } },
             { "Escape", Qt::Key_Escape, {},
                 [](KeysWindow& f, const DocumentRecord&) {
                     EXPECT_TRUE(f.document->selectedLayerIDs.get().empty());
                     EXPECT_EQ(f.document->selectedSceneID.get(), f.hero().id);
                 } },
             { "Ctrl+A", Qt::Key_A, Qt::ControlModifier,
                 [](KeysWindow& f, const DocumentRecord&) { EXPECT_EQ(f.document->selectedLayerIDs.get().size(), 2u); } } }) {
        cases.push_back({ "Back to EN, a layer's row, " + what, "DE",
            [](KeysWindow& f) {
                KeysWindow::click(f.canvas()->modeBanner()->backButton());
                ASSERT_EQ(f.document->modes->activeMode().name, "EN");
                f.clickRow(f.layerID(0));
                ASSERT_EQ(f.document->selectedLayerIDs.get(), std::unordered_set<UUID> { f.layerID(0) });
            },
            key, modifiers, onCanvas, check });
    }
    cases.push_back({ "a layer clicked on Hero's artboard, Ctrl+C, the Widgets scene's row, Ctrl+V", "EN",
        [](KeysWindow& f) {
            ArtboardView* artboard = f.canvas()->artboard(f.hero().id);
            const glm::vec2 center = f.hero().layers().at(0).textLayer()->center.get();
            // A click on the artboard itself, unlike one on a row, moves the keys to that
            // artboard's viewport.
            KeysWindow::click(artboard->input(), QPoint(int(center.x * artboard->zoom()), int(center.y * artboard->zoom())));
            ASSERT_EQ(f.document->selectedLayerIDs.get(), std::unordered_set<UUID> { f.layerID(0) });
            f.press(Qt::Key_C, Qt::ControlModifier);
            // The row changes the selected scene but not the focus, so Copy and Paste act on
            // different scenes from one and the same widget.
            f.clickRow(f.document->scenes.peek()[1]->id);
            ASSERT_EQ(f.document->selectedSceneID.get(), f.document->scenes.peek()[1]->id);
        },
        Qt::Key_V, Qt::ControlModifier,
        // The keys stay on Hero's view, and act on what the row selected.
        [](KeysWindow& f) -> QWidget* { return f.canvas()->artboard(f.hero().id)->input(); },
        [](KeysWindow& f, const DocumentRecord&) {
            const MockupScene& widgets = *f.document->scenes.peek()[1];
            EXPECT_EQ(f.hero().layers().size(), 2u);
            // The device "Widgets" had and the pasted text make two; "Hero" keeps its own two,
            // since a copy takes nothing away.
            ASSERT_EQ(widgets.layers().size(), 2u);
            EXPECT_EQ(widgets.layers().back().textLayer() ? widgets.layers().back().textLayer()->displayName() : "", "Title");
            EXPECT_EQ(f.document->selectedSceneID.get(), widgets.id);
        } });
    return cases;
}

class KeysAfterClicks : public testing::TestWithParam<KeysCase> { };

} // namespace

// After each click, hide, delete, undo and sheet, the next key lands where the work is or on
// the neighbour of what went, never on a control nobody chose.
TEST_P(KeysAfterClicks, TheNextKeyLandsWhereTheWorkIs)
{
    const KeysCase& c = GetParam();
    KeysWindow f(c.shown);
    ASSERT_TRUE(f.window);
    c.act(f);
    // An ASSERT inside the case's lambda leaves the lambda only, so the test has to stop by itself
    // when the lead-up failed.
    if (HasFatalFailure())
        return;
    // Looked up before the key, while the state the lead-up left still stands, and compared with
    // the focus after the key.
    QWidget* expected = c.focus(f);
    ASSERT_TRUE(expected);
    const DocumentRecord before = makeRecord(*f.document);
    f.press(c.key, c.modifiers);
    c.document(f, before);
    // The names come first because they make a readable failure; the pointers below catch a
    // different widget of the same name.
    EXPECT_EQ(test::keysHolderName(QApplication::focusWidget()), test::keysHolderName(expected));
    EXPECT_EQ(QApplication::focusWidget(), expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, KeysAfterClicks, testing::ValuesIn(keysCases()), [](const testing::TestParamInfo<KeysCase>& info) {
    std::string name;
    // GoogleTest takes letters, digits and underscores in these names, so other bytes become "_":
    // "launch in DE, Space" gives "launch_in_DE__Space". Two cases whose names differ in
    // punctuation alone could collide. The cast is needed because isalnum() is undefined for
    // negative values, which the bytes of "…" can be.
    for (char c : info.param.name)
        name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return name;
});

namespace {

// The region of the window a widget is in, as the Tab order names them.
std::string regionOf(KeysWindow& f, const QWidget* widget)
{
    if (!widget)
        return "nothing";
    if (f.window->toolbar()->isAncestorOf(widget))
        return "toolbar";
    if (f.sidebar().tabs()->isAncestorOf(widget))
        return "sidebar tabs";
    if (f.sidebar().list()->isAncestorOf(widget))
        return "sidebar list";
    if (f.sidebar().bottomBar()->isAncestorOf(widget))
        return "sidebar bar";
    // Comes after the sidebar's parts, since the first match wins; it names what lies in the
    // column but in none of the three.
    if (f.editor().sidebarColumn()->isAncestorOf(widget))
        return "sidebar";
    if (f.editor().detailColumn()->isAncestorOf(widget))
        return "canvas";
    if (f.editor().inspectorColumn()->isAncestorOf(widget))
        return "inspector";
    return "elsewhere: " + test::keysHolderName(widget);
}

// The regions Tab (or Shift+Tab) passes through from the canvas until it is back on it, each
// run of stops in one region counted once.
std::vector<std::string> regionsWalked(KeysWindow& f, Qt::KeyboardModifiers modifiers)
{
    std::vector<std::string> regions;
    // The limit of 300 presses ends a walk that doesn't return; the extra entry added after the
    // loop then makes the comparison fail with a telling text.
    for (int i = 0; i < 300; ++i) {
        f.press(Qt::Key_Tab, modifiers);
        const std::string region = regionOf(f, QApplication::focusWidget());
        if (regions.empty() || regions.back() != region)
            regions.push_back(region);
        // Tested after the region is added, so a full walk ends with "canvas". It asks for the
        // canvas itself: other stops in the detail column count as "canvas" too but don't end the
        // walk.
        if (QApplication::focusWidget() == f.canvas())
            return regions;
    }
    regions.push_back("never back on the canvas");
    return regions;
}

QMenu* editMenuOf(ProjectWindow& window)
{
    for (QAction* title : window.menuBar()->actions()) {
        // text() returns a copy, so taking out the "&" that marks the keyboard mnemonic leaves the
        // menu's own title alone.
        if (title->menu() && title->text().remove('&') == "Edit")
            return title->menu();
    }
    return nullptr;
}

} // namespace

// Tab runs from the canvas through the inspector, the toolbar and the sidebar (its tabs, its list,
// its bar) back to the canvas, and Shift+Tab the other way round, whatever order the panes were
// built in.
TEST(WindowKeys, TabWalksToolbarSidebarCanvasAndInspectorInTurn)
{
    KeysWindow f("EN");
    ASSERT_TRUE(f.window);
    f.clickRow(f.hero().id);
    ASSERT_EQ(QApplication::focusWidget(), f.canvas());
    EXPECT_EQ(regionsWalked(f, {}), (std::vector<std::string> { "inspector", "toolbar", "sidebar tabs", "sidebar list", "sidebar bar", "canvas" }));
    // Starts where the first walk ended, on the canvas, so the regions come in reverse and
    // "canvas" closes the list again.
    EXPECT_EQ(regionsWalked(f, Qt::ShiftModifier), (std::vector<std::string> { "sidebar bar", "sidebar list", "sidebar tabs", "toolbar", "inspector", "canvas" }));
}

// With a button holding the keys (reached by Tab after clicks on a button and a row), the Edit
// menu's Copy and Paste and the keys Ctrl+C and Ctrl+V act on the selected layer.
TEST(WindowKeys, CopyAndPasteActOnTheSelectedLayersWhileAButtonHasTheKeys)
{
    KeysWindow f("DE");
    ASSERT_TRUE(f.window);
    KeysWindow::click(f.canvas()->modeBanner()->backButton());
    f.clickRow(f.layerID(0));
    ASSERT_TRUE(f.tabTo(f.sidebar().bottomBar()->addButton()));
    QMenu* edit = editMenuOf(*f.window);
    ASSERT_TRUE(edit);
    for (QAction* item : { f.controller.copyAction(), f.controller.pasteAction() }) {
        // The menu is opened before each command, so that the action is in the state a user would
        // find it in. popup() returns at once, where exec() would block the test.
        edit->popup(f.window->mapToGlobal(QPoint(20, 20)));
        test::drainEvents();
        EXPECT_TRUE(item->isEnabled()) << item->text().toStdString();
        item->trigger();
        edit->close();
        test::drainEvents();
    }
    EXPECT_EQ(f.hero().layers().size(), 3u);
    f.press(Qt::Key_C, Qt::ControlModifier);
    f.press(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(f.hero().layers().size(), 4u);
    EXPECT_EQ(QApplication::focusWidget(), f.sidebar().bottomBar()->addButton());
}

// With the File menu opened by Alt+F over the canvas's keys, the arrows walk the menus and leave
// the selected layer where it is; once the menus are closed they nudge it again.
TEST(WindowKeys, AnOpenMenuKeepsTheArrows)
{
    KeysWindow f("EN");
    ASSERT_TRUE(f.window);
    f.clickRow(f.layerID(0));
    ASSERT_EQ(QApplication::focusWidget(), f.canvas());
    const TextLayer& title = *f.hero().layers().at(0).textLayer();
    f.press(Qt::Key_F, Qt::AltModifier);
    ASSERT_TRUE(QApplication::activePopupWidget()) << "Alt+F opened no menu";
    for (int key : { int(Qt::Key_Right), int(Qt::Key_Left), int(Qt::Key_Right) }) {
        f.press(key);
        // 400 is where the project put "Title"; an arrow that reached the canvas behind the menu
        // would show here as 401 or 399.
        EXPECT_EQ(title.center.get().x, 400);
        EXPECT_TRUE(QApplication::activePopupWidget());
    }
    // One Escape may close the menu and leave the keys on the menu bar, so up to three are
    // pressed, stopping as soon as the canvas has the keys back and no popup is open.
    for (int i = 0; i < 3 && (QApplication::activePopupWidget() || QApplication::focusWidget() != f.canvas()); ++i)
        f.press(Qt::Key_Escape);
    ASSERT_FALSE(QApplication::activePopupWidget());
    ASSERT_EQ(QApplication::focusWidget(), f.canvas());
    f.press(Qt::Key_Right);
    EXPECT_EQ(title.center.get().x, 401);
}

// Tab brings the keys to the canvas with a ring around its pane, as the kit's controls show
// theirs; keys the window or a click gave it show none, and the Edit menu offers Select All there.
TEST(WindowKeys, TheCanvasShowsItsRingWhenTabBringsItTheKeys)
{
    KeysWindow f("EN");
    ASSERT_TRUE(f.window);
    CanvasFocusRing* ring = f.canvas()->focusRing();
    ASSERT_TRUE(ring);
    ASSERT_EQ(QApplication::focusWidget(), f.canvas());
    EXPECT_FALSE(ring->isVisible()) << "a ring at launch";

    f.press(Qt::Key_Tab);
    // The keys have to leave the canvas first, so that it is Tab that brings them back.
    ASSERT_NE(QApplication::focusWidget(), f.canvas());
    ASSERT_TRUE(f.tabTo(f.canvas()));
    EXPECT_TRUE(ring->isVisible());
    EXPECT_EQ(ring->geometry(), f.canvas()->rect());
    // Qt keeps sibling widgets in stacking order, so the last child in this list is the topmost
    // one.
    const QList<QWidget*> children = f.canvas()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    EXPECT_EQ(children.back(), ring) << "the ring lies under " << test::keysHolderName(children.back());

    f.clickRow(f.layerID(0));
    EXPECT_TRUE(ring->isVisible()) << "a click on a row moves no keys";
    QMenu* edit = editMenuOf(*f.window);
    ASSERT_TRUE(edit);
    edit->popup(f.window->mapToGlobal(QPoint(20, 20)));
    test::drainEvents();
    EXPECT_TRUE(f.controller.selectAllAction()->isEnabled());
    edit->close();
    test::drainEvents();

    ArtboardView* artboard = f.canvas()->artboard(f.hero().id);
    KeysWindow::click(artboard->input(), QPoint(5, artboard->input()->height() - 5));
    EXPECT_FALSE(ring->isVisible());
    // Shift+Tab takes the keys away again, so the ring that follows is due to Tab and not to the
    // click.
    f.press(Qt::Key_Tab, Qt::ShiftModifier);
    ASSERT_TRUE(f.tabTo(f.canvas()));
    EXPECT_TRUE(ring->isVisible());
}

// A toolbar button reached by Tab keeps its arrows: they move the keys along the window's
// controls, never the selected layer.
TEST(WindowKeys, AToolbarButtonReachedByTabKeepsItsArrows)
{
    KeysWindow f("EN");
    ASSERT_TRUE(f.window);
    // A layer is selected so that an arrow straying to the canvas would move it and change the
    // record.
    f.clickRow(f.layerID(0));
    ASSERT_TRUE(f.tabTo(f.inspectorButton())) << "Tab never reached it";
    const DocumentRecord before = makeRecord(*f.document);
    f.press(Qt::Key_Down);
    EXPECT_TRUE(makeRecord(*f.document) == before);
    EXPECT_EQ(regionOf(f, QApplication::focusWidget()), "toolbar");
    for (int key : { int(Qt::Key_Right), int(Qt::Key_Up), int(Qt::Key_Left) }) {
        f.press(key);
        EXPECT_TRUE(makeRecord(*f.document) == before) << QKeySequence(key).toString().toStdString();
        EXPECT_EQ(regionOf(f, QApplication::focusWidget()), "toolbar") << QKeySequence(key).toString().toStdString();
    }
    // Along the row: Left from the last button is on the one before it.
    ASSERT_TRUE(f.tabTo(f.inspectorButton()));
    // Starting again from the inspector button matters, because the arrows above may have moved
    // the keys along the row.
    f.press(Qt::Key_Left);
    EXPECT_NE(QApplication::focusWidget(), f.inspectorButton());
    EXPECT_EQ(regionOf(f, QApplication::focusWidget()), "toolbar");
}
