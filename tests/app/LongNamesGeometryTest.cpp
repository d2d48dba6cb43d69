#include "app/EditorCommands.h"
#include "app/EditorView.h"
#include "app/ProjectWindow.h"
#include "app/RecentProjectsList.h"
#include "dataui/CollectionColumnHeader.h"
#include "dataui/CollectionEditorView.h"
#include "dataui/CollectionTable.h"
#include "dataui/CollectionTableHeader.h"
#include "dataui/DataLinkChip.h"
#include "dataui/ModeMenuField.h"
#include "dataui/ModePicker.h"
#include "dataui/ModeSceneNote.h"
#include "dataui/ModeSwitcher.h"
#include "inspector/SceneDataSection.h"
#include "model/MockupDocument.h"
#include "model/TextLayer.h"
#include "persistence/TolvoPackage.h"
#include "platform/document/PackageWriter.h"
#include "sidebar/SceneTreeAccessories.h"
#include "sidebar/SceneTreeMenus.h"
#include "sidebar/SidebarBottomBar.h"
#include "sidebar/SidebarView.h"
#include "support/OverlongTexts.h"
#include "support/TestSupport.h"
#include "ui/PanelField.h"
#include "ui/PanelSmallButton.h"
#include "ui/PanelText.h"
#include "ui/WrappedLabel.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDialog>
#include <QHelpEvent>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QToolTip>

#include <gtest/gtest.h>

using namespace tolvo;
namespace fs = std::filesystem;

namespace {

// Names of 2 to 200 characters, of words and unbroken, in Latin letters.
std::vector<std::string> latinNamesToTry()
{
    std::string words = "German Austria";
    while (words.size() < 200)
        words += " spring campaign final version for the store page";
    std::string unbroken = "GermanAustria";
    while (unbroken.size() < 200)
        unbroken += "SpringCampaignFinalVersionForTheStorePage";
    return { "DE", "Deutsch (Schweiz)", words.substr(0, 40), words.substr(0, 200), unbroken.substr(0, 76), test::overlongNames()[0] };
}

// Those and 200 Chinese and 200 Arabic letters without a space.
std::vector<std::string> namesToTry()
{
    std::vector<std::string> names = latinNamesToTry();
    const std::vector<std::string> overlong = test::overlongNames();
    names.insert(names.end(), overlong.begin() + 1, overlong.end());
    return names;
}

// The default mode's name beside `name`, DE's: as long, and "EN" while DE is short.
std::string defaultNameBeside(const std::string& name) { return name == "DE" ? "EN" : "EN" + name; }

// The visible widget of type `T` in `root`, found by its C++ type (not every panel class has
// its own meta-object, so `findChild` would take any widget for it).
template <class T>
T* visibleChild(QWidget* root)
{
    for (QWidget* widget : root->findChildren<QWidget*>()) {
        if (auto* found = dynamic_cast<T*>(widget); found && widget->isVisible())
            return found;
    }
    return nullptr;
}

// The tooltip window Qt shows, once it shows.
QWidget* shownTooltip()
{
    QWidget* shown = nullptr;
    test::spinUntil([&] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (widget->inherits("QTipLabel") && widget->isVisible())
                shown = widget;
        }
        return shown != nullptr;
    });
    return shown;
}

// A tooltip shown for a point at `anchor` as wide as its wrapped lines allow, and whole on the
// screen when the point is on it (the test's window may reach past the test's small screen).
void expectTooltipFits(QWidget* tooltip, QPoint anchor)
{
    ASSERT_TRUE(tooltip);
    EXPECT_LE(tooltip->width(), tooltipTextWidth + 40);
    const QRect screen = tooltip->screen()->geometry();
    if (screen.contains(anchor)) {
        EXPECT_TRUE(screen.contains(tooltip->geometry())) << tooltip->geometry().x() << "," << tooltip->width();
    }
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
        scene.rowLink.set(SceneRowLink { texts->id, row });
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

    // Every name the panels show: DE's and the default mode's (unless `defaultModeToo` is false),
    // the collection's, its field's and row's, the scene's and the layer's.
    void nameEverything(const std::string& name, bool defaultModeToo = true)
    {
        MockupDocument& document = shown();
        document.modes->renameMode(de, name);
        document.modes->renameMode(document.modes->modes.get()[0].id, defaultModeToo ? defaultNameBeside(name) : "EN");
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
    for (const std::string& name : latinNamesToTry()) {
        SCOPED_TRACE(name);
        nameEverything(name, false);
        const std::string stored = shown().modes->mode(de)->name;
        const bool cut = shortenedName(stored) != stored;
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

// The scene's Data section names a long collection and a long row cut short in its Collection and
// Row menus, the whole name in the item's tooltip; the menus stay narrow and inside the window.
TEST_F(LongNamesGeometryTest, TheSceneDataMenusCutLongNamesAndSayThemWholeInTooltips)
{
    for (const std::string& name : namesToTry()) {
        SCOPED_TRACE(name);
        nameEverything(name);
        show({ "scene", EditorMode::scenes, true, false });
        SceneDataSection* section = visibleChild<SceneDataSection>(editor().inspectorColumn());
        ASSERT_TRUE(section);
        const std::string names[] = { texts().name.get(), texts().rowTitle(texts().rows.get()[0].id) };
        int which = 0;
        for (PanelMenuField* field : { section->collectionField(), section->rowField() }) {
            const std::string& whole = names[which++];
            const bool cut = shortenedName(whole) != whole;
            ASSERT_TRUE(field->isVisible());
            QMenu* menu = field->openMenu();
            ASSERT_TRUE(menu);
            test::drainEvents();
            EXPECT_TRUE(menu->isVisible());
            EXPECT_LE(menu->width(), mostMenuWidth);
            const QRect frame = window->frameGeometry();
            EXPECT_GE(menu->geometry().left(), frame.left());
            EXPECT_LE(menu->geometry().right(), frame.right());
            EXPECT_TRUE(menu->toolTipsVisible());
            QAction* item = menu->actions().back();
            EXPECT_EQ(item->text().toStdString(), shortenedName(whole));
            EXPECT_EQ(item->toolTip().toStdString(), cut ? plainTooltip(QString::fromStdString(whole)).toStdString() : item->text().toStdString());
            menu->close();
            test::drainEvents();
        }
    }
}

// A DE scene's note names the default mode in its button: a long name is cut with "…" so the
// button stays inside the note, and said whole in its tooltip and accessible name.
TEST_F(LongNamesGeometryTest, TheSceneNoteCutsALongDefaultModeInItsButton)
{
    for (const std::string& name : namesToTry()) {
        SCOPED_TRACE(name);
        nameEverything(name);
        show({ "scene, in DE", EditorMode::scenes, false, false });
        ModeSceneNote* note = visibleChild<ModeSceneNote>(editor().inspectorColumn());
        ASSERT_TRUE(note);
        const QString whole = QString::fromStdString(shown().modes->modes.get()[0].name);
        PanelSmallButton* button = note->button();
        EXPECT_GE(button->x(), 0);
        EXPECT_LE(button->geometry().right(), note->width() - 10);
        // The note's text keeps at least as much room as the button takes.
        EXPECT_GE(note->textLabel()->width(), button->width() - 1);
        const QString title = button->title();
        // A long name is cut in the note's sentence too.
        if (whole.size() >= 40) {
            EXPECT_NE(title, whole);
            EXPECT_FALSE(note->textLabel()->text().contains(whole));
        }
        EXPECT_EQ(button->accessibleName().toStdString(), whole.toStdString());
        if (title == whole) {
            EXPECT_EQ(button->toolTip().toStdString(), plainTooltip(localizedText("Switch to the default mode")).toStdString());
        } else {
            EXPECT_TRUE(title.endsWith(QChar(0x2026))) << title.toStdString();
            // An Arabic letter before the "…" keeps its joining form through a zero-width joiner.
            QString kept = title.chopped(1);
            if (kept.endsWith(QChar(0x200D)))
                kept.chop(1);
            EXPECT_TRUE(whole.startsWith(kept)) << title.toStdString();
            EXPECT_FALSE(kept.back().isSpace());
            EXPECT_EQ(button->toolTip().toStdString(), plainTooltip(whole + "\n" + localizedText("Switch to the default mode")).toStdString());
        }
    }
}

// The data table's header cuts a long field name with "…" right after its last letter that fits,
// inside its column; a field shared by every mode keeps " (all modes)" after the cut name.
TEST_F(LongNamesGeometryTest, TheTableHeaderCutsALongFieldNameWithAnEllipsis)
{
    const QString allModes = QStringLiteral(" (all modes)");
    for (const bool shared : { false, true }) {
        texts().setFieldLocalized(!shared, texts().fields.get()[0].id);
        for (const std::string& name : namesToTry()) {
            SCOPED_TRACE(testing::Message() << (shared ? "shared: " : "per mode: ") << name);
            nameEverything(name);
            show({ "data", EditorMode::data, true, false });
            auto* header = visibleChild<CollectionColumnHeader>(window);
            ASSERT_TRUE(header);
            const QString whole = QString::fromStdString(texts().fields.get()[0].name);
            const QString wholeTitle = shared ? whole + allModes : whole;
            QString title = header->shownTitle(1);
            EXPECT_LE(header->fontMetrics().horizontalAdvance(title), header->sectionSize(1));
            if (whole.size() >= 200) {
                EXPECT_NE(title, wholeTitle);
            }
            if (shared) {
                EXPECT_TRUE(title.endsWith(allModes)) << title.toStdString();
                title.chop(allModes.size());
            }
            if (title != whole) {
                EXPECT_TRUE(title.endsWith(QChar(0x2026))) << title.toStdString();
                QString kept = title.chopped(1);
                if (kept.endsWith(QChar(0x200D)))
                    kept.chop(1);
                EXPECT_TRUE(whole.startsWith(kept)) << title.toStdString();
                EXPECT_FALSE(kept.back().isSpace());
            }
            EXPECT_EQ(header->model()->headerData(1, Qt::Horizontal, Qt::ToolTipRole).toString().toStdString(),
                      plainTooltip(wholeTitle).toStdString());
        }
    }
}

// Tooltips that name a long mode, collection or field wrap at a bounded width and stay on the
// screen: the mode switcher's (by a real hover), a sidebar link badge's, the scene note button's
// and the table header's.
TEST_F(LongNamesGeometryTest, TooltipsOfLongNamesWrapAndStayOnTheScreen)
{
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    const std::vector<std::string> names = namesToTry();
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        nameEverything(name);
        show({ "layer, in DE", EditorMode::scenes, false, true });
        std::vector<QWidget*> holders;
        for (QWidget* widget : editor().sidebarColumn()->findChildren<QWidget*>()) {
            if (dynamic_cast<LayerBadgeView*>(widget) && widget->isVisible() && !widget->toolTip().isEmpty())
                holders.push_back(widget);
        }
        ASSERT_FALSE(holders.empty());
        auto* switcher = visibleChild<ModeSwitcher>(window);
        ASSERT_TRUE(switcher);
        holders.push_back(switcher);
        show({ "scene, in DE", EditorMode::scenes, false, false });
        ModeSceneNote* note = visibleChild<ModeSceneNote>(editor().inspectorColumn());
        ASSERT_TRUE(note);
        holders.push_back(note->button());
        for (QWidget* holder : holders) {
            SCOPED_TRACE(holder->metaObject()->className());
            const QPoint anchor = holder->mapToGlobal(holder->rect().center());
            QToolTip::showText(anchor, holder->toolTip(), holder);
            expectTooltipFits(shownTooltip(), anchor);
            QToolTip::hideText();
            test::drainEvents();
        }
        show({ "data", EditorMode::data, true, false });
        auto* header = visibleChild<CollectionColumnHeader>(window);
        ASSERT_TRUE(header);
        const QPoint anchor = header->mapToGlobal(QPoint(header->sectionPosition(1) + 10, 5));
        QToolTip::showText(anchor, header->model()->headerData(1, Qt::Horizontal, Qt::ToolTipRole).toString(), header);
        expectTooltipFits(shownTooltip(), anchor);
        QToolTip::hideText();
        test::drainEvents();
    }

    // A person resting the pointer on the mode switcher.
    show({ "layer, in DE", EditorMode::scenes, false, true });
    auto* switcher = visibleChild<ModeSwitcher>(window);
    ASSERT_TRUE(switcher);
    QTest::mouseMove(switcher, switcher->rect().center());
    QWidget* tooltip = shownTooltip();
    ASSERT_TRUE(tooltip);
    auto* label = qobject_cast<QLabel*>(tooltip);
    ASSERT_TRUE(label);
    EXPECT_EQ(label->text().toStdString(), switcher->toolTip().toStdString());
    expectTooltipFits(tooltip, switcher->mapToGlobal(switcher->rect().center()));
    QToolTip::hideText();
}

// The welcome window's recent project names its folder in a tooltip: a long path, or one whose
// name looks like markup, is shown as it is, wrapped at the tooltips' width.
TEST(LongNameTooltips, ARecentProjectsPathIsPlainTextAndWraps)
{
    std::string folder = "/home/me/<b>Store</b> & ";
    while (folder.size() < 220)
        folder += "SpringCampaignFinalVersion";
    const std::filesystem::path path = folder + "/Launch.tolvo";
    RecentProjectsList list;
    list.setProjects({ RecentProject { path } });
    list.resize(400, 200);
    list.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
    QWidget* rows = list.rowsWidget();
    const QPoint at = list.rowRect(0).center();
    QHelpEvent help(QEvent::ToolTip, at, rows->mapToGlobal(at));
    QApplication::sendEvent(rows, &help);
    auto* label = qobject_cast<QLabel*>(shownTooltip());
    ASSERT_TRUE(label);
    EXPECT_EQ(label->text().toStdString(), plainTooltip(QString::fromStdString(path.string())).toStdString());
    expectTooltipFits(label, rows->mapToGlobal(at));
    QToolTip::hideText();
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
            if (button->isVisible()) {
                EXPECT_GE(button->width(), button->sizeHint().width()) << button->text().toStdString();
            }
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
