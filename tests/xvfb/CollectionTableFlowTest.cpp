#include "dataui/CollectionTableModel.h"
#include "platform/clock/ManualClock.h"
#include "xvfb/CollectionTableDriving.h"
#include "xvfb/XServerInput.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace tolvo;
namespace fs = std::filesystem;

// The table on a real X server: typing into a cell writes each keystroke, Ctrl+Enter adds a row
// while the cell stays in edit, and a row dragged with the server's pointer lands in the gap
// above the first row.
TEST(CollectionTableOnXServer, TypeAddARowAndDragARowToTheTop)
{
    ASSERT_EQ(QGuiApplication::platformName(), "xcb");
    test::XServerInput pointer;
    ASSERT_TRUE(pointer.isReady()) << "libX11 and libXtst are needed to drive the pointer";
    test::TemporaryDirectory temp;
    const fs::path path = temp.path() / "Texts.tolvo";
    test::writeScreensProject(path, 3);
    DocumentController documents;
    QPointer<ProjectWindow> window = test::openActiveProjectWindow(documents, path);
    ASSERT_TRUE(window);
    MockupDocument& document = *window->document();
    const std::shared_ptr<DataCollection> screens = document.collections.get().front();
    const std::vector<DataRow> rows = screens->rows.get();
    const UUID titleField = screens->fields.get().front().id;
    CollectionRowsView* shown = test::showFirstCollection(*window);
    ASSERT_TRUE(shown);
    CollectionRowsView& view = *shown;
    const auto cellCentre = [&](int row, int column) { return test::cellCentre(view, row, column); };

    // A click on the first title, then typing: each key is written in the cell.
    pointer.moveTo(cellCentre(0, 1));
    test::spinUntil([] { return false; }, 50);
    pointer.setPressed(true);
    pointer.setPressed(false);
    ASSERT_TRUE(test::spinUntil([&] { return document.selectedRowIDs.get() == std::unordered_set<UUID> { rows[0].id }; }));
    // Each key goes to whatever has the focus then: the first one opens the cell's editor.
    for (const QChar ch : QStringLiteral("Hello")) {
        ASSERT_TRUE(QApplication::focusWidget());
        QTest::keyClicks(QApplication::focusWidget(), QString(ch));
        test::drainEvents();
    }
    ASSERT_TRUE(test::spinUntil([&] {
        const DataValue value = screens->value(rows[0].id, titleField);
        return value.asText() && *value.asText() == "Hello";
    }));
    auto* cellEditor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_TRUE(cellEditor);
    EXPECT_EQ(cellEditor->text(), "Hello");

    // Ctrl+Enter, pressed on the server's keyboard, adds a row after the selected one and selects
    // it; the edit stays open.
    pointer.pressKeys({ test::XServerInput::controlKey, test::XServerInput::returnKey });
    ASSERT_TRUE(test::spinUntil([&] { return screens->rows.get().size() == 4; }));
    const UUID added = screens->rows.get()[1].id;
    EXPECT_EQ(document.selectedRowIDs.get(), std::unordered_set<UUID> { added });
    EXPECT_EQ(QApplication::focusWidget(), cellEditor);
    QTest::keyClick(cellEditor, Qt::Key_Escape);
    test::spinUntil([] { return false; }, 50);

    // The last row's number dragged with the server's pointer into the gap above the first row.
    const QPoint from = cellCentre(3, CollectionTableModel::numberColumn);
    const QRect firstRow = view.visualRect(view.model()->index(0, CollectionTableModel::numberColumn));
    const QPoint to = view.viewport()->mapToGlobal(QPoint(firstRow.center().x(), firstRow.top() + 3));
    pointer.moveTo(from);
    test::spinUntil([] { return false; }, 50);
    std::vector<std::function<void()>> steps { [&] { pointer.setPressed(true); } };
    for (int step = 1; step <= 8; ++step)
        steps.push_back([&, step] { pointer.moveTo(from + (to - from) * step / 8); });
    steps.push_back([&] { pointer.moveTo(to); });
    steps.push_back([&] { pointer.setPressed(false); });
    test::runPointerSteps(std::move(steps));
    EXPECT_TRUE(test::spinUntil([&] { return screens->rows.get().front().id == rows[2].id; }));
    EXPECT_EQ(document.selectedRowIDs.get(), std::unordered_set<UUID> { rows[2].id });
    std::vector<UUID> order;
    for (const DataRow& row : screens->rows.get())
        order.push_back(row.id);
    EXPECT_EQ(order, (std::vector<UUID> { rows[2].id, rows[0].id, added, rows[1].id }));
    window->close();
    test::drainEvents();
}

// On a real X server, by the server's keyboard: a row added and typed into in two bursts, then
// Ctrl+Z three times takes the typing and the row away. The keys are then on the row that took
// its place, selected, so the next letter edits the row that shows as chosen; Tab from the last
// cell on leaves the table.
TEST(CollectionTableOnXServer, AfterUndoingTheEditedRowAwayTheKeysAreOnTheSelectedRowAndTabLeaves)
{
    ASSERT_EQ(QGuiApplication::platformName(), "xcb");
    test::XServerInput input;
    ASSERT_TRUE(input.isReady()) << "libX11 and libXtst are needed to drive the keyboard";
    test::TemporaryDirectory temp;
    const fs::path path = temp.path() / "Texts.tolvo";
    test::writeScreensProject(path, 2);
    // The history's clock moves only when the test says a burst of typing ended, however slowly
    // a busy machine delivers the keys.
    const auto clock = std::make_shared<ManualClock>();
    DocumentController documents { clock };
    QPointer<ProjectWindow> window = test::openActiveProjectWindow(documents, path);
    const auto endBurst = [&] {
        test::drainEvents();
        clock->advance(std::chrono::seconds(1));
        return test::historySettled(*window);
    };
    ASSERT_TRUE(window);
    MockupDocument& document = *window->document();
    // Found again each time: an undo brings the collection back as a new object.
    const auto screens = [&] { return document.collections.get().front(); };
    const std::vector<DataRow> rows = screens()->rows.get();
    const UUID titleField = screens()->fields.get().front().id;
    CollectionRowsView* shown = test::showFirstCollection(*window);
    ASSERT_TRUE(shown);
    CollectionRowsView& view = *shown;
    const auto title = [&](const UUID& row) {
        if (!screens()->hasRow(row))
            return std::string("<no row>");
        const DataValue value = screens()->value(row, titleField);
        return value.asText() ? *value.asText() : std::string();
    };
    const auto inTable = [&] { return QApplication::focusWidget() && view.isAncestorOf(QApplication::focusWidget()); };

    // A click on the first title, then Ctrl+Enter: a row after it, selected.
    input.moveTo(test::cellCentre(view, 0, 1));
    test::spinUntil([] { return false; }, 50);
    input.setPressed(true);
    input.setPressed(false);
    ASSERT_TRUE(test::spinUntil([&] { return document.selectedRowIDs.get() == std::unordered_set<UUID> { rows[0].id }; }));
    input.pressKeys({ test::XServerInput::controlKey, test::XServerInput::returnKey });
    ASSERT_TRUE(test::spinUntil([&] { return screens()->rows.get().size() == 3; }));
    const UUID added = screens()->rows.get()[1].id;
    ASSERT_TRUE(endBurst());

    // A double click on its title, then two bursts of typing.
    input.moveTo(test::cellCentre(view, 1, 1));
    test::spinUntil([] { return false; }, 50);
    for (int i = 0; i < 2; ++i) {
        input.setPressed(true);
        input.setPressed(false);
    }
    ASSERT_TRUE(test::spinUntil([&] { return qobject_cast<QLineEdit*>(QApplication::focusWidget()) != nullptr; }));
    input.typeLetters("ab");
    ASSERT_TRUE(test::spinUntil([&] { return title(added) == "ab"; }));
    ASSERT_TRUE(endBurst());
    input.typeLetters("cd");
    ASSERT_TRUE(test::spinUntil([&] { return title(added) == "abcd"; }));
    ASSERT_TRUE(endBurst());

    // Each undo step goes back one state: the second burst, the first, then the row.
    const std::vector<std::function<bool()>> steps {
        [&] { return title(added) == "ab"; },
        [&] { return title(added).empty(); },
        [&] { return screens()->rows.get().size() == 2; },
    };
    for (const auto& reached : steps) {
        input.pressKeys({ test::XServerInput::controlKey, test::XServerInput::zKey });
        ASSERT_TRUE(test::spinUntil(reached));
    }
    ASSERT_TRUE(test::spinUntil([&] { return QApplication::focusWidget() == &view; }));
    EXPECT_EQ(document.selectedRowIDs.get(), std::unordered_set<UUID> { rows[1].id });
    input.typeLetters("x");
    EXPECT_TRUE(test::spinUntil([&] { return title(rows[1].id) == "x"; }));
    EXPECT_EQ(title(rows[0].id), "");
    EXPECT_EQ(document.selectedRowIDs.get(), std::unordered_set<UUID> { rows[1].id });

    // Tab walks the rest of the row's cells, then leaves the table.
    const int cellsAfter = view.model()->columnCount() - 1 - view.currentIndex().column();
    for (int i = 0; i < cellsAfter; ++i)
        input.pressKeys({ test::XServerInput::tabKey });
    ASSERT_TRUE(test::spinUntil([&] { return view.currentIndex().column() == view.model()->columnCount() - 1; }));
    EXPECT_TRUE(inTable());
    input.pressKeys({ test::XServerInput::tabKey });
    EXPECT_TRUE(test::spinUntil([&] { return QApplication::focusWidget() && !inTable(); }));
    EXPECT_EQ(title(rows[1].id), "x");
    window->close();
    test::drainEvents();
}
