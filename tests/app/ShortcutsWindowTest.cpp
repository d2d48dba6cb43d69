/*
 * Tests the shortcut catalog and its text filter directly, then drives the shortcuts window and
 * the updater's menu action through an AppDelegate. Helpers reduce sections to lists of titles, so
 * that one comparison checks both content and order. The window tests type into a real search
 * field and send real key events, so they wait for the window to be active before they look at
 * focus or press keys. A fake update controller lets a test switch the availability of checks and
 * count those started.
 */
#include "app/AppDelegate.h"
#include "app/AppUpdater.h"
#include "app/DocumentController.h"
#include "app/ProjectWindow.h"
#include "ui/ShortcutCatalog.h"
#include "app/ShortcutsWindow.h"
#include "support/TestSupport.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

using namespace tolvo;

namespace {

// Order is kept, so a comparison with the result also fails when sections are merely rearranged.
QStringList titlesOf(const std::vector<ShortcutSection>& sections)
{
    QStringList titles;
    for (const ShortcutSection& section : sections)
        titles.append(section.title);
    return titles;
}

QStringList rowsOf(const ShortcutSection& section)
{
    QStringList rows;
    for (const Shortcut& shortcut : section.shortcuts)
        rows.append(shortcut.title);
    return rows;
}

// The AppDelegate takes ownership of this fake. A test keeps a plain pointer to steer it, which
// holds only while the delegate lives.
class FakeUpdates : public UpdateController {
public:
    bool canCheckForUpdates() const override { return canCheck; }
    void checkForUpdates() override { ++checks; }
    // Notifies even when the value stays the same, which lets a test tell repeated notifications
    // from real changes.
    void set(bool value)
    {
        canCheck = value;
        canCheckChanged();
    }
    bool canCheck = false;
    int checks = 0;
};

} // namespace

TEST(ShortcutCatalog, KeyCapsFollowQtsOrderWithOurNames)
{
    struct Case {
        QKeySequence sequence;
        std::vector<QString> caps;
    } cases[] = {
        { QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), { "Ctrl", "Shift", "Z" } },
        { QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_BracketRight), { "Ctrl", "Alt", "]" } },
        { QKeySequence(Qt::CTRL | Qt::Key_Return), { "Ctrl", "Enter" } },
        { QKeySequence(Qt::CTRL | Qt::Key_PageDown), { "Ctrl", "Page Down" } },
        { QKeySequence(Qt::Key_Escape), { "Esc" } },
        { QKeySequence(Qt::Key_Delete), { "Delete" } },
        { QKeySequence(Qt::CTRL | Qt::Key_Plus), { "Ctrl", "+" } },
    };
    for (const Case& c : cases)
        EXPECT_EQ(keyCaps(c.sequence), c.caps) << c.sequence.toString().toStdString();
    std::vector<std::size_t> counts;
    for (const ShortcutSection& section : shortcutCatalog())
        counts.push_back(section.shortcuts.size());
    // One count per section in catalog order, 59 shortcuts in ten sections. Adding, removing or
    // moving a shortcut or section means changing this list too.
    EXPECT_EQ(counts, (std::vector<std::size_t> { 7, 10, 7, 7, 11, 5, 4, 3, 3, 2 }));
}

TEST(ShortcutCatalog, TheFilterKeepsMatchingCardsWholeAndOtherwiseMatchingRows)
{
    const auto& all = shortcutCatalog();
    // A query of nothing but whitespace counts as no query, so every section stays.
    EXPECT_EQ(titlesOf(filterShortcuts(all, " \t")), titlesOf(all));

    const auto zoom = filterShortcuts(all, "ZOOM");
    ASSERT_EQ(titlesOf(zoom), QStringList { "Canvas" });
    EXPECT_EQ(rowsOf(zoom[0]), (QStringList { "Zoom", "Zoom In", "Zoom Out", "Zoom to Fit" }));

    // The "Text" card matches by its own title and keeps all three rows, while "Layers" matches
    // only through the row "Add Text" and loses the others.
    const auto text = filterShortcuts(all, "text");
    ASSERT_EQ(titlesOf(text), (QStringList { "Layers", "Text" }));
    EXPECT_EQ(rowsOf(text[0]), QStringList { "Add Text" });
    EXPECT_EQ(text[1].shortcuts.size(), 3u);

    // "Redo" does not contain the query, so this match comes from the keys, written with a plus
    // sign and compared without regard to case.
    const auto redo = filterShortcuts(all, "shift+z");
    ASSERT_EQ(titlesOf(redo), QStringList { "Projects" });
    EXPECT_EQ(rowsOf(redo[0]), QStringList { "Redo" });

    const auto esc = filterShortcuts(all, "esc");
    ASSERT_EQ(titlesOf(esc), (QStringList { "Selecting", "Text" }));
    EXPECT_EQ(rowsOf(esc[0]), QStringList { "Deselect Layers" });
    EXPECT_EQ(rowsOf(esc[1]), QStringList { "Finish Editing" });

    // Accents are ignored as well: "modés" finds "Modes".
    EXPECT_EQ(titlesOf(filterShortcuts(all, "modés")), QStringList { "Modes" });
    EXPECT_TRUE(filterShortcuts(all, "xylophone").empty());
}

TEST(ShortcutsWindow, SearchNarrowsTheCardsAndShowsNoResultsWhenNothingMatches)
{
    AppDelegate delegate;
    ShortcutsWindow* window = delegate.showShortcutsWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    // Asking again while the window is open gives back the same window, not a second one.
    EXPECT_EQ(delegate.showShortcutsWindow(), window);
    EXPECT_TRUE(window->searchField()->hasFocus());
    EXPECT_EQ(window->cardTitles().size(), 10);

    QTest::keyClicks(window->searchField(), "modes");
    EXPECT_EQ(window->cardTitles(), QStringList { "Modes" });
    // Without this, the next keys would extend the old query to "modesxylophone".
    window->searchField()->clear();
    QTest::keyClicks(window->searchField(), "xylophone");
    EXPECT_TRUE(window->showsNoResults());
    EXPECT_TRUE(window->cardTitles().isEmpty());
}

TEST(AppUpdater, TheCheckItemFollowsWhetherACheckCanStart)
{
    auto updates = std::make_unique<FakeUpdates>();
    // Taken before the move below, which leaves the unique_ptr empty.
    FakeUpdates* fake = updates.get();
    AppDelegate delegate(Clock::steady(), std::move(updates));
    QAction* check = delegate.updater().checkAction();
    EXPECT_FALSE(check->isEnabled());
    EXPECT_EQ(check->toolTip(), "Tolvo is updated by your system’s package manager.");

    int changes = 0;
    QObject::connect(&delegate.updater(), &AppUpdater::canCheckForUpdatesChanged, [&] { ++changes; });
    fake->set(true);
    // The repeated true notifies the updater again, yet the signal count below stays at 1 because
    // nothing changed.
    fake->set(true);
    EXPECT_TRUE(check->isEnabled());
    EXPECT_EQ(changes, 1);
    // A disabled QAction ignores trigger(), so this has to follow the switch to true.
    check->trigger();
    EXPECT_EQ(fake->checks, 1);
    EXPECT_TRUE(delegate.updater().canCheckForUpdates());

    // It sits in every project window's Help menu, after About Tolvo.
    // The test's window goes with it, so that later tests of the process start without it.
    const std::unique_ptr<ProjectWindow> window(delegate.documentController().newDocument());
    QStringList help;
    for (QAction* menu : window->menuBar()->actions()) {
        if (menu->text() == "&Help") {
            // A separator has an empty text, which accounts for the "" in the expected list.
            for (QAction* item : menu->menu()->actions())
                help.append(item->text());
        }
    }
    EXPECT_EQ(help, (QStringList { "Connect AI…", "Keyboard Shortcuts", "", "About Tolvo", "Check for Updates…" }));
}

TEST(ShortcutsWindow, EscapeAndTheCloseKeysCloseItEscapeEmptyingASearchFirst)
{
    // Both cases share one delegate, so the second also shows that a closed window can be opened
    // anew.
    AppDelegate delegate;
    const struct {
        QKeySequence keys;
        bool clearsFirst;
    } cases[] = { { QKeySequence(Qt::Key_Escape), true }, { QKeySequence(Qt::CTRL | Qt::Key_W), false } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys.toString().toStdString());
        const Qt::Key key = c.keys[0].key();
        const Qt::KeyboardModifiers modifiers = c.keys[0].keyboardModifiers();
        // The QPointer turns null when the window is deleted, which is how the test sees that
        // closing destroys it.
        QPointer<ShortcutsWindow> window = delegate.showShortcutsWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
        QTest::keyClicks(window->searchField(), "zoom");
        QTest::keyClick(window->windowHandle(), key, modifiers);
        if (c.clearsFirst) {
            test::drainEvents();
            ASSERT_FALSE(window.isNull());
            EXPECT_EQ(window->searchField()->text(), "");
            // The query "zoom" leaves one card, so more than two means that the filter was lifted
            // along with the text.
            EXPECT_GT(window->cardTitles().size(), 2u);
            QTest::keyClick(window->windowHandle(), key, modifiers);
        }
        // Deletion may come only after further events have run, hence the wait instead of an
        // immediate check.
        EXPECT_TRUE(test::spinUntil([&] { return window.isNull(); }));
        EXPECT_EQ(delegate.shortcutsWindow(), nullptr);
    }
}
