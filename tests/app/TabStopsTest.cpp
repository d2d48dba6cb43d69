#include "ProjectWindowDriving.h"
#include "app/DocumentController.h"
#include "app/EditorToolbar.h"
#include "app/EditorView.h"
#include "app/ProjectWindow.h"
#include "canvas/CanvasView.h"
#include "dataui/CollectionEditorView.h"
#include "dataui/CollectionRowsView.h"
#include "dataui/CollectionTable.h"
#include "dataui/ModeEditGate.h"
#include "dataui/NewCollectionSheet.h"
#include "export/ui/ExportPickerSheet.h"
#include "export/ui/ExportSheetHost.h"
#include "export/ui/ExportSection.h"
#include "ui/ApplicationStyle.h"
#include "ui/PanelIconButton.h"
#include "ui/PanelPainting.h"
#include "inspector/InspectorView.h"
#include "model/MockupDocument.h"
#include "model/MockupScene.h"
#include "model/TextLayer.h"
#include "sidebar/SceneTreeView.h"
#include "sidebar/SidebarView.h"
#include "sidebar/TreeRow.h"
#include "support/TabWalk.h"
#include "support/TestSupport.h"
#include "ui/PanelTabs.h"
#include "ui/ScriptedDialogs.h"
#include "ui/WindowFocus.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QFrame>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

using namespace tolvo;
namespace fs = std::filesystem;

namespace {

// A project whose panels are long: the scene "Hero" with a headline and four more texts (a text
// layer's inspector runs well past the window's height) and a device scene, in the modes EN (the
// default) and DE, with a collection "Copy" of two fields and three rows.
fs::path writeTabStopsProject(const fs::path& folder, const std::string& shown)
{
    MockupDocument document(MockupDocument::SceneList { std::make_shared<MockupScene>("Hero", Point { 0, 0 }),
        std::make_shared<MockupScene>("Widgets", Point { 1500, 0 }) });
    MockupScene& hero = *document.scenes.peek()[0];
    hero.setLayers({});
    int y = 200;
    for (const char* name : { "Headline", "Second", "Third", "Fourth", "Fifth" }) {
        auto text = hero.makeTextLayer();
        TextContent content = text->content.get();
        content.text = name;
        text->content.set(content);
        text->center.set(glm::vec2(400, y));
        y += 300;
        hero.insertLayer(SceneLayer(text));
    }
    document.modes->renameMode(document.modes->baseMode().id, "EN");
    const DataMode de = document.addMode("DE", std::nullopt, UUID());
    auto copy = document.addCollection("Copy", { DataField { UUID(), "headline", DataFieldType::text, true },
        DataField { UUID(), "subtitle", DataFieldType::text, true } });
    const UUID field = copy->fields.peek()[0].id;
    copy->setValue(DataValue::text("Plan trips"), copy->rows.peek()[0].id, field);
    copy->setValue(DataValue::text("Reisen planen"), copy->rows.peek()[0].id, field, de.id);
    if (shown == "DE")
        document.modes->selectMode(de.id);
    const fs::path path = folder / "TabStops.tolvo";
    writePackage(TolvoPackage::fromDocument(document).makeFileWrapper(), path);
    return path;
}

std::string nameOfStop(const QWidget* widget)
{
    if (!widget)
        return "nothing";
    std::string text = widget->metaObject()->className();
    if (!widget->objectName().isEmpty())
        text += " " + widget->objectName().toStdString();
    if (!widget->accessibleName().isEmpty())
        text += " \"" + widget->accessibleName().toStdString() + "\"";
    else if (const auto* button = qobject_cast<const QAbstractButton*>(widget); button && !button->text().isEmpty())
        text += " \"" + button->text().toStdString() + "\"";
    return text;
}

// Where the keys are: the focus widget, and in a list or table its current item.
struct Stop {
    QWidget* widget = nullptr;
    QModelIndex item;
    bool operator==(const Stop& other) const { return widget == other.widget && item == other.item; }
};

std::string nameOfStop(const Stop& stop)
{
    std::string text = nameOfStop(stop.widget);
    if (stop.item.isValid())
        text += " at row " + std::to_string(stop.item.row()) + ", column " + std::to_string(stop.item.column());
    return text;
}

// The project window, opened as a user opens it, with the keys walked by Tab.
struct TabStopsWindow {
    explicit TabStopsWindow(const std::string& shown)
    {
        // The rings as the application draws them: its style draws those of Qt's own controls.
        previousStyle = QApplication::style()->name();
        QApplication::setStyle(new ApplicationStyle);
        // Banners and sections stand where they end up, not where they glide from.
        animated = panelAnimationsEnabled();
        setPanelAnimationsEnabled(false);
        QCursor::setPos(QPoint(5000, 5000));
        window = test::openActiveProjectWindow(controller, writeTabStopsProject(temp.path(), shown));
        if (window)
            document = window->document();
    }
    ~TabStopsWindow()
    {
        if (window)
            window->close();
        test::drainEvents();
        setPanelAnimationsEnabled(animated);
        QApplication::setStyle(previousStyle);
    }

    MockupScene& hero() const { return *document->scenes.peek()[0]; }
    EditorView& editor() const { return *window->editor(); }
    SidebarView& sidebar() const { return *window->findChild<SidebarView*>(); }
    InspectorView& sceneInspector() const { return *static_cast<InspectorView*>(editor().inspector(EditorMode::scenes)); }

    static void click(QWidget* widget, QPoint at)
    {
        ASSERT_TRUE(widget && widget->isVisible()) << nameOfStop(widget);
        QTest::mouseClick(widget, Qt::LeftButton, {}, at);
        test::drainEvents();
    }
    void clickRow(const UUID& id) const
    {
        ASSERT_TRUE(sidebar().sceneTree()->row(id));
        click(sidebar().sceneTree()->row(id), QPoint(60, 13));
    }
    // Keys go where a person's keys go: to the focus widget, or to the window when none has them.
    void press(int key, Qt::KeyboardModifiers modifiers = {}) const { test::pressAtFocus(window, key, modifiers); }

    bool animated = true;
    QString previousStyle;
    test::TemporaryDirectory temp;
    ScriptedDialogs dialogs;
    DocumentController controller;
    QPointer<ProjectWindow> window;
    std::shared_ptr<MockupDocument> document;
};

Stop currentStop()
{
    QWidget* focus = QApplication::focusWidget();
    const auto* view = qobject_cast<const QAbstractItemView*>(focus);
    return { focus, view ? view->currentIndex() : QModelIndex() };
}

// Where the stop draws: the widget, or in a list or table its current item's cell.
QRect stopRect(const Stop& stop)
{
    if (const auto* view = qobject_cast<const QAbstractItemView*>(stop.widget); view && stop.item.isValid())
        return view->visualRect(stop.item).translated(view->viewport()->mapTo(stop.widget, QPoint(0, 0)));
    return stop.widget->rect();
}

// A widget that only holds others: a plain panel, or the viewport or content of a scroll area.
bool isContainer(const QWidget* widget)
{
    const QMetaObject* kind = widget->metaObject();
    if (kind == &QWidget::staticMetaObject || kind == &QFrame::staticMetaObject || kind == &QScrollArea::staticMetaObject
        || kind == &QAbstractScrollArea::staticMetaObject)
        return true;
    if (const QWidget* parent = widget->parentWidget()) {
        if (const auto* area = qobject_cast<const QAbstractScrollArea*>(parent->parentWidget()); area && area->viewport() == parent)
            return qobject_cast<const QScrollArea*>(area) && static_cast<const QScrollArea*>(area)->widget() == widget;
        if (const auto* area = qobject_cast<const QAbstractScrollArea*>(parent); area && area->viewport() == widget)
            return true;
    }
    return false;
}

// Where the stop is scrolled out of view or cut off by the window; empty when it shows whole.
std::string whereHidden(QWidget& window, const Stop& stop)
{
    QWidget* widget = stop.widget;
    const QRect drawn = stopRect(stop).translated(widget->mapTo(&window, QPoint(0, 0)));
    for (QWidget* ancestor = widget; ancestor && ancestor != &window; ancestor = ancestor->parentWidget()) {
        const auto* area = qobject_cast<const QAbstractScrollArea*>(ancestor);
        if (!area || !(area == widget || area->viewport()->isAncestorOf(widget)))
            continue;
        const QRect viewport(area->viewport()->mapTo(&window, QPoint(0, 0)), area->viewport()->size());
        if (!viewport.contains(drawn))
            return "at " + std::to_string(drawn.top()) + "…" + std::to_string(drawn.bottom()) + " is out of " + nameOfStop(area) + "'s view at "
                + std::to_string(viewport.top()) + "…" + std::to_string(viewport.bottom());
    }
    if (!window.rect().contains(drawn))
        return "at " + std::to_string(drawn.left()) + "," + std::to_string(drawn.top()) + " " + std::to_string(drawn.width()) + "×" + std::to_string(drawn.height())
            + " lies outside the window's " + std::to_string(window.width()) + "×" + std::to_string(window.height());
    return {};
}

// What is wrong with a stop the keyboard reached: empty when it shows the keys where a person
// sees it.
std::vector<std::string> faultsOf(QWidget& window, const Stop& stop)
{
    std::vector<std::string> faults;
    QWidget* widget = stop.widget;
    if (isContainer(widget))
        faults.push_back("is a container");
    if (!widget->isVisible())
        return { "is hidden" };
    const QRect drawn = stopRect(stop).translated(widget->mapTo(&window, QPoint(0, 0)));
    if (const std::string hidden = whereHidden(window, stop); !hidden.empty())
        faults.push_back(hidden);
    // A ring (or a field's caret and ring): the stop draws otherwise with the keys than without.
    // The picture covers a few points around it, where rings are drawn too.
    const QRect around = drawn.adjusted(-5, -5, 5, 5) & window.rect();
    const QImage withKeys = window.grab(around).toImage();
    widget->clearFocus();
    const QImage withoutKeys = window.grab(around).toImage();
    // Back as when the window gave them back, so the widget keeps the keyboard's ring.
    widget->setFocus(Qt::ActiveWindowFocusReason);
    if (const auto* view = qobject_cast<QAbstractItemView*>(widget); view && stop.item.isValid())
        view->selectionModel()->setCurrentIndex(stop.item, QItemSelectionModel::NoUpdate);
    if (withKeys == withoutKeys)
        faults.push_back("draws no ring");
    return faults;
}

// Walks the window by Tab (or Shift+Tab) from where the keys are until a stop comes round again;
// the stops of that round in order, each with what is wrong with it.
struct Walk {
    std::vector<Stop> stops;
    std::vector<std::string> faults;
};

Walk walk(TabStopsWindow& f, Qt::KeyboardModifiers modifiers)
{
    Walk result;
    std::vector<Stop> passed { currentStop() };
    for (int i = 0; i < 400; ++i) {
        f.press(Qt::Key_Tab, modifiers);
        const Stop stop = currentStop();
        if (!stop.widget) {
            result.faults.push_back("the keys went nowhere");
            return result;
        }
        // The round: from the stop's first visit (the walk may start off it, as in a table whose
        // current cell the first Tab sets) to here.
        const auto again = std::find(passed.begin(), passed.end(), stop);
        // The stop the walk started on is looked at once Tab brought the keys back to it.
        if (again == passed.end() || again == passed.begin()) {
            for (const std::string& fault : faultsOf(*stop.widget->window(), stop))
                result.faults.push_back(nameOfStop(stop) + " " + fault);
        }
        if (again != passed.end()) {
            result.stops.assign(again, passed.end());
            return result;
        }
        passed.push_back(stop);
    }
    result.faults.push_back("the keys never came round to a stop again");
    return result;
}

// The widgets of a round named, starting from the one that reads first, so that two rounds
// compare whatever stop each started from. A table's cells count as one stop: Tab enters it at
// the cell the keys last had.
std::vector<std::string> roundNames(const std::vector<Stop>& stops)
{
    std::vector<std::string> names;
    for (const Stop& stop : stops) {
        if (names.empty() || names.back() != nameOfStop(stop.widget))
            names.push_back(nameOfStop(stop.widget));
    }
    if (names.size() > 1 && names.front() == names.back())
        names.pop_back();
    if (!names.empty())
        std::rotate(names.begin(), std::min_element(names.begin(), names.end()), names.end());
    return names;
}

// Scrolls every panel of the window (the inspector, the sidebar's lists) to its end or its top.
void scrollPanels(QWidget& window, bool toEnd)
{
    for (QScrollArea* panel : window.findChildren<QScrollArea*>()) {
        QScrollBar* bar = panel->verticalScrollBar();
        bar->setValue(toEnd ? bar->maximum() : bar->minimum());
    }
    test::drainEvents();
}

struct TabStopsCase {
    std::string name;
    std::string shown;
    std::function<void(TabStopsWindow&)> act;
};

void PrintTo(const TabStopsCase& c, std::ostream* out) { *out << c.name; }

std::vector<TabStopsCase> tabStopsCases()
{
    return {
        { "EN, a text layer selected", "EN", [](TabStopsWindow& f) { f.clickRow(f.hero().layers().at(0).id()); } },
        { "DE, a layer selected", "DE", [](TabStopsWindow& f) { f.clickRow(f.hero().layers().at(1).id()); } },
        { "the data mode", "EN", [](TabStopsWindow& f) { TabStopsWindow::click(f.sidebar().tabs()->tabButton(int(EditorMode::data)), QPoint(10, 10)); } },
        { "the modes mode in DE", "DE", [](TabStopsWindow& f) { TabStopsWindow::click(f.sidebar().tabs()->tabButton(int(EditorMode::modes)), QPoint(10, 10)); } },
        { "EN, the device scene selected", "EN", [](TabStopsWindow& f) { f.clickRow(f.document->scenes.peek()[1]->id); } },
        { "the export sheet", "DE",
            [](TabStopsWindow& f) {
                TabStopsWindow::click(f.window->toolbar()->exportButton(), QPoint(10, 10));
                ExportPickerSheet* sheet = f.window->exportSheets().picker();
                ASSERT_TRUE(sheet && test::spinUntil([&] { return sheet->isActiveWindow(); }));
                ASSERT_TRUE(sheet->isAncestorOf(QApplication::focusWidget()));
            } },
        { "the New Collection sheet", "EN",
            [](TabStopsWindow& f) {
                TabStopsWindow::click(f.sidebar().tabs()->tabButton(int(EditorMode::data)), QPoint(10, 10));
                auto* sheet = NewCollectionSheet::present(f.document, f.window);
                ASSERT_TRUE(sheet && test::spinUntil([&] { return sheet->isActiveWindow(); }));
                ASSERT_TRUE(sheet->isAncestorOf(QApplication::focusWidget()));
            } },
    };
}

class CursorFlashTime {
public:
    explicit CursorFlashTime(int milliseconds) : m_before(QApplication::cursorFlashTime()) { QApplication::setCursorFlashTime(milliseconds); }
    ~CursorFlashTime() { QApplication::setCursorFlashTime(m_before); }
    CursorFlashTime(const CursorFlashTime&) = delete;
    CursorFlashTime& operator=(const CursorFlashTime&) = delete;

private:
    int m_before;
};

class TabStops : public testing::TestWithParam<TabStopsCase> { };

} // namespace

// Every stop Tab and Shift+Tab reach in the window is a control (never a panel or a scroll area's
// wrapper), shows inside every scroll area around it and draws the keys; Shift+Tab walks the
// same stops as Tab the other way round.
TEST_P(TabStops, EveryStopIsAControlInViewThatShowsTheKeys)
{
    const TabStopsCase& c = GetParam();
    // A caret that does not blink, so that a field's pictures differ only by what the keys change.
    const CursorFlashTime steadyCaret(0);
    TabStopsWindow f(c.shown);
    ASSERT_TRUE(f.window);
    c.act(f);
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(QApplication::focusWidget());
    // Each walk starts with the panels scrolled away from where it enters them.
    scrollPanels(*f.window, true);
    const Walk forward = walk(f, {});
    scrollPanels(*f.window, false);
    const Walk backward = walk(f, Qt::ShiftModifier);
    EXPECT_GT(forward.stops.size(), 3u);
    for (const Walk* w : { &forward, &backward }) {
        for (const std::string& fault : w->faults)
            ADD_FAILURE() << (w == &forward ? "Tab: " : "Shift+Tab: ") << fault;
    }
    const std::vector<Stop> reversed(backward.stops.rbegin(), backward.stops.rend());
    EXPECT_EQ(roundNames(reversed), roundNames(forward.stops));
}

INSTANTIATE_TEST_SUITE_P(States, TabStops, testing::ValuesIn(tabStopsCases()), [](const testing::TestParamInfo<TabStopsCase>& info) {
    std::string name;
    for (char c : info.param.name)
        name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return name;
});

namespace {

// Whether the keys' widget shows whole inside every scroll area around it.
::testing::AssertionResult keysShowInEveryScrollArea(QWidget& window)
{
    const Stop stop = currentStop();
    if (!stop.widget)
        return ::testing::AssertionFailure() << "nothing has the keys";
    if (const std::string hidden = whereHidden(window, stop); !hidden.empty())
        return ::testing::AssertionFailure() << nameOfStop(stop) << " " << hidden;
    return ::testing::AssertionSuccess() << nameOfStop(stop);
}

struct RevealCase {
    std::string name;
    // Puts the keys and the inspector's scrolling where the key is pressed.
    std::function<void(TabStopsWindow&)> act;
    int key;
    Qt::KeyboardModifiers modifiers;
    // Where the keys should land.
    std::function<QWidget*(TabStopsWindow&)> lands;
};

void PrintTo(const RevealCase& c, std::ostream* out) { *out << c.name; }

void scrollInspectorTo(TabStopsWindow& f, bool end)
{
    QScrollBar* bar = f.sceneInspector().verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0) << "the inspector does not scroll";
    bar->setValue(end ? bar->maximum() : bar->minimum());
    test::drainEvents();
}

std::vector<RevealCase> revealCases()
{
    auto selectHeadline = [](TabStopsWindow& f) {
        f.clickRow(f.hero().layers().at(0).id());
        ASSERT_EQ(f.document->selectedLayers().size(), 1u);
    };
    return {
        { "the inspector scrolled to its end, Tab from the canvas",
            [selectHeadline](TabStopsWindow& f) {
                selectHeadline(f);
                scrollInspectorTo(f, true);
                ASSERT_EQ(QApplication::focusWidget(), f.window->canvas());
            },
            Qt::Key_Tab, {}, [](TabStopsWindow&) -> QWidget* { return nullptr; } },
        { "the scene's inspector scrolled to its top, Shift+Tab from the toolbar's Export…",
            [](TabStopsWindow& f) {
                f.clickRow(f.hero().id);
                for (int i = 0; i < 200 && QApplication::focusWidget() != f.window->toolbar()->exportButton(); ++i)
                    f.press(Qt::Key_Tab);
                ASSERT_EQ(QApplication::focusWidget(), f.window->toolbar()->exportButton());
                scrollInspectorTo(f, false);
            },
            Qt::Key_Tab, Qt::ShiftModifier,
            [](TabStopsWindow& f) -> QWidget* {
                ExportSection* section = f.sceneInspector().exportSection();
                return section ? section->exportButton() : nullptr;
            } },
        { "the scene's inspector scrolled to its end, Tab from the canvas",
            [](TabStopsWindow& f) {
                f.clickRow(f.hero().id);
                scrollInspectorTo(f, true);
                ASSERT_EQ(QApplication::focusWidget(), f.window->canvas());
            },
            Qt::Key_Tab, {}, [](TabStopsWindow&) -> QWidget* { return nullptr; } },
    };
}

class KeysInView : public testing::TestWithParam<RevealCase> { };

} // namespace

// A control the keyboard gives the keys to is scrolled into the inspector's view, wherever the
// Tab started; it never gets them hidden under the fold.
TEST_P(KeysInView, TabScrollsTheControlWithTheKeysIntoView)
{
    const RevealCase& c = GetParam();
    TabStopsWindow f("EN");
    ASSERT_TRUE(f.window);
    c.act(f);
    if (HasFatalFailure())
        return;
    f.press(c.key, c.modifiers);
    if (QWidget* expected = c.lands(f)) {
        EXPECT_EQ(nameOfStop(QApplication::focusWidget()), nameOfStop(expected));
    }
    ASSERT_TRUE(f.sceneInspector().isAncestorOf(QApplication::focusWidget())) << nameOfStop(QApplication::focusWidget());
    EXPECT_TRUE(keysShowInEveryScrollArea(*f.window));
}

INSTANTIATE_TEST_SUITE_P(Cases, KeysInView, testing::ValuesIn(revealCases()), [](const testing::TestParamInfo<RevealCase>& info) {
    std::string name;
    for (char c : info.param.name)
        name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return name;
});
