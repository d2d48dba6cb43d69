#include "ProjectWindowDriving.h"
#include "app/EditorView.h"
#include "app/ProjectWindow.h"
#include "canvas/CanvasFocusRing.h"
#include "canvas/CanvasView.h"
#include "dataui/CollectionEditorView.h"
#include "dataui/CollectionTable.h"
#include "dataui/CollectionTableHeader.h"
#include "dataui/ModeBackButton.h"
#include "dataui/ModeCanvasBanner.h"
#include "dataui/ModeInspectorView.h"
#include "inspector/BackgroundSection.h"
#include "inspector/InspectorView.h"
#include "inspector/SceneDataSection.h"
#include "inspector/TextFontSection.h"
#include "inspector/TextInputSection.h"
#include "inspector/TextParagraphSection.h"
#include "model/MockupDocument.h"
#include "model/MockupScene.h"
#include "model/TextLayer.h"
#include "sidebar/SceneTreeView.h"
#include "sidebar/SidebarBottomBar.h"
#include "sidebar/SidebarView.h"
#include "sidebar/TreeRow.h"
#include "support/TabWalk.h"
#include "support/TestSupport.h"
#include "ui/PanelField.h"
#include "ui/PanelFieldFace.h"
#include "ui/PanelIconButton.h"
#include "ui/PanelTabs.h"
#include "ui/PanelToggle.h"
#include "ui/PresetSwatch.h"
#include "ui/ScriptedDialogs.h"
#include "ui/WindowFocus.h"

#include <QApplication>
#include <QMenu>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <string>

using namespace tolvo;
namespace fs = std::filesystem;

namespace {

// A saved project with the scene "Hero" holding the texts "Headline" and "Tagline", in the modes
// EN (the default) and DE, with a collection "Copy" of one field and one row; `shown` is the
// mode it opens in.
fs::path writeHandOffProject(const fs::path& folder, const std::string& shown)
{
    MockupDocument document(MockupDocument::SceneList { std::make_shared<MockupScene>("Hero", Point { 0, 0 }) });
    MockupScene& hero = *document.scenes.peek()[0];
    hero.setLayers({});
    for (const char* name : { "Headline", "Tagline" }) {
        auto text = hero.makeTextLayer();
        TextContent content = text->content.get();
        content.text = name;
        text->content.set(content);
        text->center.set(glm::vec2(400, hero.layers().empty() ? 300 : 700));
        hero.insertLayer(SceneLayer(text));
    }
    document.modes->renameMode(document.modes->baseMode().id, "EN");
    const DataMode de = document.addMode("DE", std::nullopt, UUID());
    document.addCollection("Copy", { DataField { UUID(), "headline", DataFieldType::text, true } });
    if (shown == "DE")
        document.modes->selectMode(de.id);
    const fs::path path = folder / "HandOff.tolvo";
    writePackage(TolvoPackage::fromDocument(document).makeFileWrapper(), path);
    return path;
}

// The project's window opened as a user opens it, driven by clicks and keys.
struct HandOffWindow {
    explicit HandOffWindow(const std::string& shown = "EN")
    {
        QCursor::setPos(QPoint(5000, 5000));
        window = test::openActiveProjectWindow(controller, writeHandOffProject(temp.path(), shown));
        if (window)
            document = window->document();
    }
    ~HandOffWindow()
    {
        if (window)
            window->close();
        test::drainEvents();
    }

    MockupScene& hero() const { return *document->scenes.peek()[0]; }
    EditorView& editor() const { return *window->editor(); }
    SidebarView& sidebar() const { return *window->findChild<SidebarView*>(); }
    CanvasView& canvas() const { return *window->canvas(); }
    InspectorView& inspector() const { return *static_cast<InspectorView*>(editor().inspector(EditorMode::scenes)); }
    CollectionTableHeader& tableHeader() const
    {
        return *qobject_cast<CollectionEditorView*>(editor().collectionEditor())->table()->header();
    }
    void click(QWidget* widget, QPoint at) const
    {
        QTest::mouseClick(widget, Qt::LeftButton, {}, at);
        test::drainEvents();
    }
    // A click on a row of the scene tree, which leaves the keys where they are.
    void clickRow(const UUID& id) const { click(sidebar().sceneTree()->row(id), QPoint(60, 13)); }
    void clickSidebarTab(EditorMode mode) const
    {
        QWidget* tab = sidebar().tabs()->tabButton(int(mode));
        click(tab, tab->rect().center());
    }
    void press(int key, Qt::KeyboardModifiers modifiers = {}) const { test::pressAtFocus(window, key, modifiers); }
    bool tabTo(const QWidget* target) const { return test::tabUntil(target, [this] { press(Qt::Key_Tab); }); }
    // Whether the widget with the keys shows its ring (the canvas's is a pane of its own).
    bool holderShowsRing() const
    {
        QWidget* focus = QApplication::focusWidget();
        if (focus == &canvas())
            return canvas().focusRing() && canvas().focusRing()->isVisible();
        return focus && showsKeyboardFocus(focus);
    }

    test::TemporaryDirectory temp;
    ScriptedDialogs dialogs;
    DocumentController controller;
    QPointer<ProjectWindow> window;
    std::shared_ptr<MockupDocument> document;
};

} // namespace

// Keys that make the control with the keys go hand them on with a ring where they land, and the
// next Tab goes on from there: Tab to Font ▸ Family, then Ctrl+A selects both texts and the
// canvas has the keys, ringed, so Delete deletes both; Tab to a background swatch, then
// Ctrl+PgDown shows DE, whose inspector has no background.
TEST(KeysHandOff, KeysThatTakeTheControlAwayRingWhereTheKeysLand)
{
    {
        SCOPED_TRACE("Font ▸ Family, Ctrl+A, Delete");
        HandOffWindow f;
        ASSERT_TRUE(f.window);
        f.clickRow(f.hero().layers().at(0).id());
        auto* font = f.inspector().sectionAs<TextFontSection>(InspectorSectionKind::textFont);
        ASSERT_TRUE(font);
        ASSERT_TRUE(f.tabTo(font->familyField()->face()));
        f.press(Qt::Key_A, Qt::ControlModifier);
        ASSERT_EQ(f.document->selectedLayerIDs.get().size(), 2u);
        EXPECT_EQ(test::keysHolderName(QApplication::focusWidget()), test::keysHolderName(&f.canvas()));
        EXPECT_TRUE(f.holderShowsRing()) << "no ring on " << test::keysHolderName(QApplication::focusWidget());
        f.press(Qt::Key_Delete);
        EXPECT_TRUE(f.hero().layers().empty());
    }
    {
        SCOPED_TRACE("a background swatch, Ctrl+PgDown, Tab");
        HandOffWindow f;
        ASSERT_TRUE(f.window);
        f.clickRow(f.hero().id);
        auto* background = f.inspector().sectionAs<BackgroundSection>(InspectorSectionKind::background);
        ASSERT_TRUE(background);
        QWidget* swatch = nullptr;
        for (PresetSwatch* each : background->findChildren<PresetSwatch*>()) {
            if (!swatch && each->isVisible())
                swatch = each;
        }
        ASSERT_TRUE(swatch);
        ASSERT_TRUE(f.tabTo(swatch));
        f.press(Qt::Key_PageDown, Qt::ControlModifier);
        ASSERT_EQ(f.document->modes->activeMode().name, "DE");
        QWidget* holder = QApplication::focusWidget();
        ASSERT_TRUE(holder);
        EXPECT_TRUE(f.holderShowsRing()) << "no ring on " << test::keysHolderName(holder);
        // Tab goes on from there, as it does from the same control reached by Tab.
        f.press(Qt::Key_Tab);
        QWidget* next = QApplication::focusWidget();
        holder->setFocus(Qt::TabFocusReason);
        f.press(Qt::Key_Tab);
        EXPECT_EQ(test::keysHolderName(next), test::keysHolderName(QApplication::focusWidget()));
        EXPECT_TRUE(f.holderShowsRing());
    }
}

// Keys that rebuild the inspector around the control with the keys leave them there, ringed as
// before: Tab to Data ▸ Collection, then Ctrl+PgDown shows DE, whose inspector keeps that section.
TEST(KeysHandOff, AControlWhoseSectionStaysKeepsTheKeysAndItsRing)
{
    HandOffWindow f;
    ASSERT_TRUE(f.window);
    f.clickRow(f.hero().id);
    auto* data = f.inspector().sectionAs<SceneDataSection>(InspectorSectionKind::sceneData);
    ASSERT_TRUE(data);
    QWidget* collection = data->collectionField()->face();
    ASSERT_TRUE(f.tabTo(collection));
    ASSERT_TRUE(f.holderShowsRing());
    f.press(Qt::Key_PageDown, Qt::ControlModifier);
    ASSERT_EQ(f.document->modes->activeMode().name, "DE");
    ASSERT_EQ(f.inspector().section(InspectorSectionKind::sceneData), data);
    EXPECT_EQ(QApplication::focusWidget(), collection) << test::keysHolderName(QApplication::focusWidget());
    EXPECT_TRUE(f.holderShowsRing());
}

// A hand-off after a click shows no ring: with the keys on Font ▸ Family, a click on the other
// text's row shows its sections, and the keys go to the canvas unringed.
TEST(KeysHandOff, AHandOffAfterAClickShowsNoRing)
{
    HandOffWindow f;
    ASSERT_TRUE(f.window);
    f.clickRow(f.hero().layers().at(0).id());
    auto* font = f.inspector().sectionAs<TextFontSection>(InspectorSectionKind::textFont);
    ASSERT_TRUE(font);
    ASSERT_TRUE(f.tabTo(font->familyField()->face()));
    f.clickRow(f.hero().layers().at(1).id());
    ASSERT_TRUE(test::spinUntil([&] { return QApplication::focusWidget() == &f.canvas(); })) << test::keysHolderName(QApplication::focusWidget());
    test::drainEvents();
    EXPECT_FALSE(f.holderShowsRing());
}

namespace {

struct ReturnCase {
    std::string name;
    std::string shown;
    // Leads up to the button and answers it.
    std::function<QWidget*(HandOffWindow&)> button;
    // Whether the button did what a click does.
    std::function<bool(HandOffWindow&)> pressed;
};

void PrintTo(const ReturnCase& c, std::ostream* out) { *out << c.name; }

TextLayer& headlineOf(HandOffWindow& f) { return *f.hero().layers().at(0).textLayer(); }

void onHeadline(HandOffWindow& f) { f.clickRow(f.hero().layers().at(0).id()); }

std::vector<ReturnCase> returnCases()
{
    return {
        { "Back to EN", "DE", [](HandOffWindow& f) -> QWidget* { return f.canvas().modeBanner()->backButton(); },
            [](HandOffWindow& f) { return f.document->modes->activeMode().name == "EN"; } },
        { "the sidebar's +", "EN", [](HandOffWindow& f) -> QWidget* { return f.sidebar().bottomBar()->addButton(); },
            [](HandOffWindow&) { return qobject_cast<QMenu*>(QApplication::activePopupWidget()) != nullptr; } },
        { "the Input's link button", "EN",
            [](HandOffWindow& f) -> QWidget* {
                onHeadline(f);
                auto* input = f.inspector().sectionAs<TextInputSection>(InspectorSectionKind::textInput);
                return input ? input->linkButton() : nullptr;
            },
            [](HandOffWindow& f) {
                auto* input = f.inspector().sectionAs<TextInputSection>(InspectorSectionKind::textInput);
                return input && input->isPicking();
            } },
        { "Font ▸ Family", "EN",
            [](HandOffWindow& f) -> QWidget* {
                onHeadline(f);
                auto* font = f.inspector().sectionAs<TextFontSection>(InspectorSectionKind::textFont);
                return font ? font->familyField()->face() : nullptr;
            },
            [](HandOffWindow& f) {
                auto* font = f.inspector().sectionAs<TextFontSection>(InspectorSectionKind::textFont);
                return font && font->isPickingFamily();
            } },
        { "the Balance Lines switch", "EN",
            [](HandOffWindow& f) -> QWidget* {
                onHeadline(f);
                auto* paragraph = f.inspector().sectionAs<TextParagraphSection>(InspectorSectionKind::textParagraph);
                return paragraph ? paragraph->balanceToggle() : nullptr;
            },
            [](HandOffWindow& f) { return !headlineOf(f).content.get().balanceLines; } },
        { "Add Mode", "EN",
            [](HandOffWindow& f) -> QWidget* {
                f.clickSidebarTab(EditorMode::data);
                return f.tableHeader().addModeButton();
            },
            [](HandOffWindow& f) { return f.dialogs.hasPending(); } },
        { "Add Row", "EN",
            [](HandOffWindow& f) -> QWidget* {
                f.clickSidebarTab(EditorMode::data);
                return f.tableHeader().addRowButton();
            },
            [](HandOffWindow& f) { return f.document->collections.peek()[0]->rows.peek().size() == 2; } },
        { "Make Default", "DE",
            [](HandOffWindow& f) -> QWidget* {
                f.clickSidebarTab(EditorMode::modes);
                return static_cast<ModeInspectorView*>(f.editor().inspector(EditorMode::modes))->makeDefaultButton();
            },
            [](HandOffWindow& f) { return f.document->modes->baseMode().name == "DE"; } },
    };
}

class PanelButtonsAnswerReturn : public testing::TestWithParam<ReturnCase> { };

} // namespace

// The panel's buttons, fields that open a picker and switches press on Return and Enter, as on
// Space and as the toolbar's buttons do.
TEST_P(PanelButtonsAnswerReturn, ReturnAndEnterPressTheButtonWithTheKeys)
{
    const ReturnCase& c = GetParam();
    for (const Qt::Key key : { Qt::Key_Return, Qt::Key_Enter }) {
        SCOPED_TRACE(key == Qt::Key_Return ? "Return" : "Enter");
        HandOffWindow f(c.shown);
        ASSERT_TRUE(f.window);
        QWidget* button = c.button(f);
        ASSERT_TRUE(button);
        ASSERT_TRUE(f.tabTo(button)) << "Tab never reached it";
        ASSERT_FALSE(c.pressed(f));
        f.press(key, key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
        EXPECT_TRUE(c.pressed(f));
        if (f.dialogs.hasPending())
            f.dialogs.answerChoice({});
        if (QWidget* popup = QApplication::activePopupWidget())
            popup->close();
        test::drainEvents();
    }
}

INSTANTIATE_TEST_SUITE_P(Buttons, PanelButtonsAnswerReturn, testing::ValuesIn(returnCases()), [](const testing::TestParamInfo<ReturnCase>& info) {
    std::string name;
    for (char c : info.param.name)
        name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return name;
});
