#include "app/EditorCommands.h"
#include "app/EditorView.h"
#include "app/ProjectWindow.h"
#include "dataui/CollectionEditorView.h"
#include "dataui/CollectionTable.h"
#include "dataui/CollectionTableHeader.h"
#include "dataui/DataLinkChip.h"
#include "dataui/ModeMenuField.h"
#include "dataui/ModePicker.h"
#include "model/MockupDocument.h"
#include "model/TextLayer.h"
#include "persistence/TolvoPackage.h"
#include "platform/document/PackageWriter.h"
#include "sidebar/SidebarBottomBar.h"
#include "sidebar/SidebarView.h"
#include "support/OverlongTexts.h"
#include "support/TestSupport.h"
#include "ui/PanelText.h"
#include "ui/WrappedLabel.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDialog>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

using namespace tolvo;
namespace fs = std::filesystem;

namespace {

// Names of 2 to 200 characters, of words and unbroken.
std::vector<std::string> namesToTry()
{
    std::string words = "German Austria";
    while (words.size() < 200)
        words += " spring campaign final version for the store page";
    std::string unbroken = "GermanAustria";
    while (unbroken.size() < 200)
        unbroken += "SpringCampaignFinalVersionForTheStorePage";
    return { "DE", "Deutsch (Schweiz)", words.substr(0, 40), words.substr(0, 200), unbroken.substr(0, 76), unbroken.substr(0, 200) };
}

// The widest a menu or a pop-up list of modes may be, whatever the names.
constexpr int mostMenuWidth = 420;

// The name of a widget and of the panel part it stands in, for a failure message.
std::string describeWidget(const QWidget* widget)
{
    std::string text = widget->metaObject()->className();
    if (!widget->objectName().isEmpty())
        text += " #" + widget->objectName().toStdString();
    if (!widget->accessibleName().isEmpty())
        text += " \"" + widget->accessibleName().left(40).toStdString() + "\"";
    if (const QWidget* parent = widget->parentWidget())
        text += std::string(" in ") + parent->metaObject()->className();
    return text;
}

std::string describeRect(const QRect& rect)
{
    return std::to_string(rect.x()) + ", " + std::to_string(rect.y()) + ", " + std::to_string(rect.width()) + " × " + std::to_string(rect.height());
}

// The visible widgets in `panel` that reach out of a widget they stand in (left or right): what a
// person cannot see or click.
std::vector<std::string> widgetsOutside(QWidget* panel)
{
    std::vector<std::string> outside;
    for (QWidget* widget : panel->findChildren<QWidget*>()) {
        if (widget->isWindow() || !widget->isVisibleTo(panel) || widget->width() == 0 || widget->height() == 0)
            continue;
        for (QWidget* up = widget->parentWidget(); up; up = up->parentWidget()) {
            const QRect place(widget->mapTo(up, QPoint()), widget->size());
            if (place.left() < 0 || place.right() > up->width() - 1) {
                outside.push_back(describeWidget(widget) + " reaches out of " + describeWidget(up) + ", its least width "
                    + std::to_string(widget->minimumSizeHint().width()));
                break;
            }
            if (up == panel || up->isWindow())
                break;
        }
    }
    return outside;
}

// The visible wrapped labels in `panel` given less height than their lines take at their width.
std::vector<std::string> labelsCutShort(QWidget* panel)
{
    std::vector<std::string> cut;
    for (WrappedLabel* label : panel->findChildren<WrappedLabel*>()) {
        if (label->isVisibleTo(panel) && label->height() < label->heightForWidth(label->width()))
            cut.push_back(describeWidget(label) + " shows " + std::to_string(label->height()) + " of its " + std::to_string(label->heightForWidth(label->width()))
                + " pixels: " + label->text().toStdString());
    }
    return cut;
}

// A project of one scene "Hero" whose headline shows the "title" cell of the one row of
// "Texts", in the modes EN (default) and DE; saved and opened in a project window at its usual
// size, DE shown.
class LongNamesGeometryTest : public testing::Test {
protected:
    LongNamesGeometryTest()
    {
        MockupDocument document(MockupDocument::SceneList { std::make_shared<MockupScene>("Hero", Point { 0, 0 }) });
        document.modes->renameMode(document.modes->baseMode().id, "EN");
        document.addMode("DE", std::nullopt, UUID());
        auto texts = document.addCollection("Texts", { DataField { UUID(), "title", DataFieldType::text, true } });
        const UUID field = texts->fields.peek()[0].id;
        const UUID row = texts->rows.peek()[0].id;
        texts->setValue(DataValue::text("Plan trips"), row, field);
        MockupScene& scene = *document.scenes.peek()[0];
        auto headline = scene.makeTextLayer();
        headline->link.set(DataLink { texts->id, field, row });
        scene.insertLayer(SceneLayer(headline));
        document.applyLinks();
        const fs::path path = folder.path() / "Names.tolvo";
        writePackage(TolvoPackage::fromDocument(document).makeFileWrapper(), path);

        window = ProjectWindow::open(path);
        window->setAttribute(Qt::WA_DeleteOnClose, false);
        window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window));
        MockupDocument& shown = this->shown();
        de = shown.modes->modes.get()[1].id;
        shown.modes->selectMode(de);
        shown.applyActiveMode();
        test::drainEvents();
    }
    ~LongNamesGeometryTest() override { delete window.data(); }

    MockupDocument& shown() const { return *window->document(); }
    MockupScene& scene() const { return *shown().scenes.get().front(); }
    DataCollection& texts() const { return *shown().collections.get().front(); }
    UUID headlineID() const { return scene().layers().back().id(); }
    EditorView& editor() const { return *window->editor(); }

    // Every name the panels show: the mode's, the collection's, its field's and row's, the
    // scene's and the layer's.
    void nameEverything(const std::string& name)
    {
        MockupDocument& document = shown();
        document.modes->renameMode(de, name);
        texts().name.set(name);
        texts().renameField(texts().fields.get()[0].id, name);
        // DE's cell stays empty: the link chip says, naming DE, that it shows the default's value.
        texts().setValue(DataValue::text(name), texts().rows.get()[0].id, texts().fields.get()[0].id, document.modes->modes.get()[0].id);
        scene().name.set(name);
        document.renameLayer(headlineID(), scene(), name);
        document.applyLinks();
        test::drainEvents();
    }

    // Shows a state of the window: its editor mode, the mode shown and the selection.
    struct State {
        const char* name;
        EditorMode mode;
        bool inDefaultMode;
        bool layerSelected;
    };
    void show(const State& state)
    {
        MockupDocument& document = shown();
        const UUID mode = state.inDefaultMode ? document.modes->modes.get()[0].id : de;
        document.modes->selectMode(mode);
        document.applyActiveMode();
        editor().setMode(state.mode);
        document.select(scene().id, state.layerSelected ? std::optional(headlineID()) : std::nullopt);
        if (state.mode == EditorMode::data) {
            document.selectedCollectionID.set(texts().id);
            document.selectedRowIDs.set({ texts().rows.get()[0].id });
        }
        test::drainEvents();
    }

    // The dialog a click on the sidebar's "+" or "−" in the Modes tab opens over the window, once
    // it shows; null when none does.
    QDialog* dialogOfModesButton(bool add) const
    {
        editor().setMode(EditorMode::modes);
        test::drainEvents();
        SidebarBottomBar* bar = window->findChild<SidebarView*>()->bottomBar();
        QTest::mouseClick(add ? bar->addButton() : bar->deleteButton(), Qt::LeftButton);
        QDialog* dialog = nullptr;
        test::spinUntil([&] {
            for (QDialog* candidate : window->findChildren<QDialog*>(Qt::FindDirectChildrenOnly)) {
                if (candidate->isVisible())
                    dialog = candidate;
            }
            return dialog != nullptr;
        });
        test::drainEvents();
        return dialog;
    }

    ModePicker& dataModePicker() const { return *window->findChild<CollectionEditorView*>()->table()->header()->modePicker(); }
    QMenu* modesMenu() const { return window->commands().modesMenu(); }

    test::TemporaryDirectory folder;
    QPointer<ProjectWindow> window;
    UUID de;
};

} // namespace

// In every state of the sidebar and the inspector, with every name long, with spaces or without:
// each widget lies inside the panel's column, each wrapped text shows all its lines, and the
// columns and the window keep their widths.
TEST_F(LongNamesGeometryTest, NoNameWidensAPanelOrRunsOutOfItsColumn)
{
    const State states[] = {
        { "layer with its link chip, in DE", EditorMode::scenes, false, true },
        { "layer in the default mode", EditorMode::scenes, true, true },
        { "scene, in DE", EditorMode::scenes, false, false },
        { "data inspector, in DE", EditorMode::data, false, false },
        { "Modes tab, DE", EditorMode::modes, false, false },
        { "Modes tab, the default mode", EditorMode::modes, true, false },
    };
    for (const State& state : states) {
        show(state);
        const int windowWidth = window->width();
        const int leastWidth = window->minimumSizeHint().width();
        const int sidebarWidth = editor().sidebarColumn()->width();
        const int inspectorWidth = editor().inspectorColumn()->width();
        for (const std::string& name : namesToTry()) {
            SCOPED_TRACE(testing::Message() << state.name << ", " << name.size() << " characters: " << name);
            nameEverything(name);
            show(state);
            EXPECT_EQ(window->width(), windowWidth);
            EXPECT_EQ(window->minimumSizeHint().width(), leastWidth);
            EXPECT_EQ(editor().sidebarColumn()->width(), sidebarWidth);
            EXPECT_EQ(editor().inspectorColumn()->width(), inspectorWidth);
            for (QWidget* panel : { editor().sidebarColumn(), editor().inspectorColumn() }) {
                for (const std::string& outside : widgetsOutside(panel))
                    ADD_FAILURE() << outside;
                for (const std::string& cut : labelsCutShort(panel))
                    ADD_FAILURE() << cut;
            }
        }
        nameEverything("DE");
    }
}

// The menu bar's Modes menu, the data tab's mode picker and the link chip's mode menu name a long
// mode cut short, the whole name in the item's tooltip, and stay narrow.
TEST_F(LongNamesGeometryTest, MenusOfModesStayNarrowAndNameALongModeWholeInItsTooltip)
{
    for (const std::string& name : namesToTry()) {
        SCOPED_TRACE(name);
        nameEverything(name);
        const std::string stored = shown().modes->mode(de)->name;
        const bool cut = stored.size() > 24;
        const std::string whole = plainTooltip(QString::fromStdString(stored)).toStdString();

        QMenu* modes = modesMenu();
        ASSERT_TRUE(modes);
        EXPECT_LE(modes->sizeHint().width(), mostMenuWidth);
        EXPECT_TRUE(modes->toolTipsVisible());
        QAction* item = nullptr;
        for (QAction* action : modes->actions()) {
            if (action->isCheckable() && action->isChecked())
                item = action;
        }
        ASSERT_TRUE(item);
        EXPECT_EQ(item->toolTip().toStdString(), cut ? whole : item->text().toStdString());

        show({ "data", EditorMode::data, false, false });
        ModePicker& picker = dataModePicker();
        picker.showPopup();
        test::drainEvents();
        QWidget* popup = picker.view()->window();
        EXPECT_TRUE(popup->isVisible());
        EXPECT_LE(popup->width(), mostMenuWidth);
        EXPECT_EQ(picker.itemData(1, Qt::ToolTipRole).toString().toStdString(), cut ? whole : std::string());
        EXPECT_EQ(picker.itemText(1).size() <= 25, true) << picker.itemText(1).toStdString();
        picker.hidePopup();

        show({ "layer", EditorMode::scenes, false, true });
        DataLinkChip* chip = nullptr;
        for (QWidget* widget : editor().inspectorColumn()->findChildren<QWidget*>()) {
            if (auto* found = dynamic_cast<DataLinkChip*>(widget); found && found->isVisible())
                chip = found;
        }
        ASSERT_TRUE(chip && chip->modeField()->isVisible());
        QMenu* menu = chip->modeField()->openMenu();
        ASSERT_TRUE(menu);
        test::drainEvents();
        EXPECT_LE(menu->width(), mostMenuWidth);
        EXPECT_TRUE(menu->toolTipsVisible());
        EXPECT_EQ(menu->actions().at(1)->toolTip().toStdString(), cut ? whole : menu->actions().at(1)->text().toStdString());
        menu->close();
        test::drainEvents();
    }
}

// The New Mode prompt and the question before a mode is deleted, with a name of 200 letters
// without a space in Latin, CJK or Arabic letters: the dialog fits the screen, each of its
// widgets inside it, each wrapped text shows all its lines and no button is cut; the prompt's
// button names the long mode cut short, whole in its tooltip.
TEST_F(LongNamesGeometryTest, PromptsAndAlertsWithALongNameFitTheScreen)
{
    const auto expectInsideTheScreen = [](QDialog* dialog) {
        // Where it stands is the window manager's to say; its size is the dialog's.
        const QSize screen = dialog->screen()->availableGeometry().size();
        EXPECT_TRUE(dialog->frameGeometry().width() <= screen.width() && dialog->frameGeometry().height() <= screen.height())
            << "the dialog at " << describeRect(dialog->frameGeometry()) << " on a screen of " << screen.width() << " × " << screen.height();
        for (const std::string& outside : widgetsOutside(dialog))
            ADD_FAILURE() << outside;
        for (const std::string& cut : labelsCutShort(dialog))
            ADD_FAILURE() << cut;
        for (QPushButton* button : dialog->findChildren<QPushButton*>()) {
            if (button->isVisible())
                EXPECT_GE(button->width(), button->sizeHint().width()) << button->text().toStdString();
        }
    };
    for (const std::string& name : test::overlongNames()) {
        SCOPED_TRACE(name);
        MockupDocument& document = shown();
        const UUID base = document.modes->modes.get()[0].id;
        document.modes->renameMode(base, name);
        document.modes->selectMode(base);
        document.applyActiveMode();
        test::drainEvents();
        QDialog* prompt = dialogOfModesButton(true);
        ASSERT_TRUE(prompt) << "no New Mode prompt";
        expectInsideTheScreen(prompt);
        QPushButton* copy = nullptr;
        for (QPushButton* button : prompt->findChildren<QPushButton*>()) {
            if (button->text().startsWith("Copy of "))
                copy = button;
        }
        ASSERT_TRUE(copy);
        EXPECT_TRUE(copy->text().endsWith("…")) << copy->text().toStdString();
        EXPECT_TRUE(QString::fromStdString(name).startsWith(copy->text().mid(8).chopped(1))) << copy->text().toStdString();
        EXPECT_EQ(copy->toolTip().toStdString(), plainTooltip("Copy of " + QString::fromStdString(name)).toStdString());
        prompt->reject();
        test::drainEvents();

        document.modes->renameMode(base, "EN");
        document.modes->renameMode(de, name);
        texts().setValue(DataValue::text("Reisen planen"), texts().rows.get()[0].id, texts().fields.get()[0].id, de);
        document.modes->selectMode(de);
        document.applyActiveMode();
        test::drainEvents();
        QDialog* question = dialogOfModesButton(false);
        ASSERT_TRUE(qobject_cast<QMessageBox*>(question)) << "no question before the mode is deleted";
        expectInsideTheScreen(question);
        question->reject();
        test::drainEvents();
        document.modes->renameMode(de, "DE");
    }
}
