/*
 * Each test here builds an ExportSession, shows a real sheet over it and then plays the exporter
 * itself, feeding phases through apply() and ending the run with finish(). The sheet's labels,
 * buttons and rows are read after the event loop has been drained. The test and the sheet share
 * the session, so a key press or click is judged by what it does to the cancellation token, and
 * closing is judged by a counter the close callback raises. Tests that touch the animation switch
 * or the reveal handler put it back before they end, because both outlive a single sheet.
 */
#include "export/ui/ExportFileList.h"
#include "export/ui/ExportProgressSheet.h"
#include "support/TestSupport.h"
#include "ui/PanelPainting.h"
#include "ui/TabularLabel.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

using namespace tolvo;
namespace fs = std::filesystem;
using Phase = SceneExporter::Phase;
using Item = ExportSession::Item;
using Outcome = ExportSession::Outcome;

namespace {

// Splits the items evenly over the modes, so count has to be a multiple of their number. With 5
// items and 2 modes perMode would be 2, and item 4 would ask for modes[2], past the end.
std::shared_ptr<ExportSession> sessionOf(int count, std::vector<std::string> modes = {})
{
    std::vector<Item> items;
    const int perMode = modes.empty() ? count : count / int(modes.size());
    for (int i = 0; i < count; ++i) {
        // Scene numbers start again in each mode: with 4 items in EN and DE, item 2 is "Scene 1"
        // at "DE/Scene 1.png".
        const std::string scene = "Scene " + std::to_string(i % perMode + 1);
        std::optional<std::string> mode;
        if (!modes.empty())
            mode = modes[std::size_t(i / perMode)];
        // The id equals the position in the list, so the tests can use one number for both apply()
        // and row().
        items.push_back({ i, scene, (mode ? *mode + "/" : std::string()) + scene + ".png", mode, std::nullopt });
    }
    return std::make_shared<ExportSession>("/tmp/Shots", std::move(items));
}

struct ShownSheet {
    // Declared before the sheet and so destroyed after it, which keeps the counter valid for as
    // long as the callback can run. The callback captures this, so a ShownSheet must stay where it
    // was built.
    int closes = 0;
    std::unique_ptr<ExportProgressSheet> sheet;

    explicit ShownSheet(std::shared_ptr<ExportSession> session)
        : sheet(std::make_unique<ExportProgressSheet>(std::move(session), [this] { ++closes; }))
    {
        sheet->show();
        // Keyboard focus exists only in an active window, and the key tests depend on it. A
        // constructor can't use ASSERT, so a failure here is recorded and the test goes on.
        EXPECT_TRUE(QTest::qWaitForWindowActive(sheet.get()));
    }
    ExportProgressSheet* operator->() const { return sheet.get(); }
};

} // namespace

TEST(ExportProgressSheet, EscapeStopsARunningExportAndReturnClosesAnEndedOne)
{
    auto session = sessionOf(10);
    ShownSheet shown(session);
    // The title shows the finished files plus one: none done gives 1, and three done give 4
    // further down.
    EXPECT_EQ(shown->titleLabel()->text(), "Exporting 1 of 10");
    EXPECT_EQ(shown->detailLabel()->text(), "Starting…");
    EXPECT_EQ(shown->timeLeftLabel()->text(), "Estimating time left…");
    EXPECT_EQ(shown->statusSymbol(), "square.and.arrow.up.on.square");
    EXPECT_TRUE(shown->stopButton()->isVisible());
    EXPECT_FALSE(shown->doneButton()->isVisible());

    for (int i = 0; i < 3; ++i)
        session->apply({ i, Phase::done });
    session->apply({ 3, Phase::rendering });
    test::drainEvents();
    EXPECT_EQ(shown->titleLabel()->text(), "Exporting 4 of 10");
    EXPECT_EQ(shown->detailLabel()->text(), "Rendering “Scene 4”…");

    // Return does nothing while running; Escape and the title bar's close stop the export,
    // and the sheet stays until the export has noticed.
    QTest::keyClick(shown.sheet.get(), Qt::Key_Return);
    EXPECT_EQ(shown.closes, 0);
    QTest::keyClick(shown.sheet.get(), Qt::Key_Escape);
    // Escape only requests the stop through the token. The session still counts as running until
    // finish() is called below, so the sheet has no reason to close yet.
    EXPECT_TRUE(session->cancellationToken().isCancelled());
    EXPECT_EQ(shown.closes, 0);
    shown->close();
    EXPECT_EQ(shown.closes, 0);

    session->finish(Outcome::cancelled());
    test::drainEvents();
    EXPECT_EQ(shown->titleLabel()->text(), "Export Cancelled");
    EXPECT_EQ(shown->detailLabel()->text(), "3 of 10 files were written before you stopped.");
    EXPECT_EQ(shown->statusSymbol(), "xmark.circle.fill");
    EXPECT_FALSE(shown->progressBlock()->isVisible());
    EXPECT_FALSE(shown->stopButton()->isVisible());
    // A child is visible only while its window is, so this also shows that the close() above did
    // not hide the sheet.
    EXPECT_TRUE(shown->revealButton()->isVisible());
    // File 3 was rendering when the export stopped and file 9 never began; both count as skipped,
    // since neither was written.
    EXPECT_EQ(shown->fileList()->row(3).phaseLabel(), "Skipped");
    EXPECT_EQ(shown->fileList()->row(9).statusSymbol(), "minus.circle");
    QTest::keyClick(shown.sheet.get(), Qt::Key_Escape);
    EXPECT_EQ(shown.closes, 0) << "an ended export closes only through its buttons";
    QTest::keyClick(shown.sheet.get(), Qt::Key_Return);
    EXPECT_EQ(shown.closes, 1);
    // The callback only counts and leaves the sheet alive, so a second way of closing can be tried
    // on the same sheet.
    shown->close();
    EXPECT_EQ(shown.closes, 2) << "the title bar's close is Done once the export ended";
}

TEST(ExportProgressSheet, TheTitleCountsUpToTheNewCountOrChangesAtOnceWithoutAnimations)
{
    auto session = sessionOf(12);
    ShownSheet shown(session);
    TabularLabel* title = shown->titleLabel();
    for (int i = 0; i < 8; ++i)
        session->apply({ i, Phase::done });
    test::drainEvents();
    EXPECT_EQ(title->text(), "Exporting 9 of 12");
    EXPECT_FALSE(title->isTransitioning());
    // Width with a one-digit count, kept to compare with the two-digit title later.
    const int width = title->sizeHint().width();

    // The switch is not tied to this sheet. Up to the resets below only EXPECT is used, which
    // never leaves the test early, so the switch is always turned off again.
    setPanelAnimationsEnabled(true);
    session->apply({ 8, Phase::done });
    test::drainEvents();
    // The text and the accessible name are the new ones at once; only the painted picture lags
    // behind while the transition runs.
    EXPECT_EQ(title->text(), "Exporting 10 of 12");
    EXPECT_EQ(title->accessibleName(), "Exporting 10 of 12");
    EXPECT_TRUE(title->isTransitioning());
    EXPECT_TRUE(QTest::qWaitFor([title] { return !title->isTransitioning(); }, 2000));
    // The transition ends on exactly the picture of the new text set at once.
    const QImage counted = title->grab().toImage();
    // Going back to 9 first makes the second setText a real change, so the picture is set afresh
    // without a transition and can be compared with the counted one.
    setPanelAnimationsEnabled(false);
    title->setText("Exporting 9 of 12");
    title->setText("Exporting 10 of 12");
    EXPECT_EQ(title->grab().toImage(), counted);
    // One more digit is one more digit cell, whatever the digits.
    const TabularDigits digits(title->font());
    // The digits' width can be fractional, and the size hint rounds it up to whole pixels.
    EXPECT_EQ(title->sizeHint().width(), int(std::ceil(digits.width("Exporting 10 of 12"))));
    EXPECT_GE(title->sizeHint().width(), width);

    session->apply({ 9, Phase::done });
    test::drainEvents();
    EXPECT_EQ(title->text(), "Exporting 11 of 12");
    EXPECT_FALSE(title->isTransitioning());

    // The end of the export is no count: the title changes at once.
    setPanelAnimationsEnabled(true);
    // Only files 0 to 9 are done out of 12, and the final title counts those 10, not the planned
    // number.
    session->finish(Outcome::finished());
    test::drainEvents();
    setPanelAnimationsEnabled(false);
    EXPECT_EQ(title->text(), "Exported 10 PNG files");
    EXPECT_FALSE(title->isTransitioning());
}

TEST(ExportProgressSheet, AFailedExportShowsTheMessageAndRevealsTheModeFolders)
{
    // Gives two files per mode: items 0 and 1 belong to EN, items 2 and 3 to DE.
    auto session = sessionOf(4, { "EN", "DE" });
    ShownSheet shown(session);
    EXPECT_EQ(shown->fileList()->headerTitles(), (std::vector<std::string> { "EN", "DE" }));
    session->apply({ 0, Phase::preparingMode });
    session->apply({ 0, Phase::done });
    session->apply({ 1, Phase::done });
    session->apply({ 2, Phase::done });
    session->apply({ 3, Phase::rendering });
    // The failure message is shown word for word as the detail line.
    session->finish(Outcome::failed("“DE/Scene 2.png” couldn’t be written: the disk is full."));
    test::drainEvents();
    EXPECT_EQ(shown->titleLabel()->text(), "Export Failed");
    EXPECT_EQ(shown->detailLabel()->text(), "“DE/Scene 2.png” couldn’t be written: the disk is full.");
    EXPECT_EQ(shown->statusSymbol(), "exclamationmark.triangle.fill");
    // A written file keeps its relative path as its label even though the export failed; the file
    // in progress turns to "Skipped".
    EXPECT_EQ(shown->fileList()->row(2).phaseLabel(), "DE/Scene 1.png");
    EXPECT_EQ(shown->fileList()->row(3).phaseLabel(), "Skipped");

    std::vector<fs::path> revealed;
    // The handler is static and captures a local by reference, so it must be cleared before this
    // test returns. The click runs it synchronously, which is why it can be removed right after.
    ExportProgressSheet::setRevealHandler([&](const std::vector<fs::path>& targets) { revealed = targets; });
    QTest::mouseClick(shown->revealButton(), Qt::LeftButton);
    ExportProgressSheet::setRevealHandler({});
    // Three files were written, two in EN and one in DE, and each folder is revealed once.
    EXPECT_EQ(revealed, (std::vector<fs::path> { "/tmp/Shots/EN", "/tmp/Shots/DE" }));
    EXPECT_EQ(shown.closes, 1);
}

TEST(ExportProgressSheet, FinishedWithoutFilesOffersOnlyDone)
{
    // With no items there is nothing to apply, so the session goes straight to its end.
    auto session = sessionOf(0);
    ShownSheet shown(session);
    session->finish(Outcome::finished());
    test::drainEvents();
    EXPECT_EQ(shown->titleLabel()->text(), "Exported 0 PNG files");
    EXPECT_EQ(shown->statusSymbol(), "checkmark.circle.fill");
    EXPECT_FALSE(shown->revealButton()->isVisible());
    QTest::mouseClick(shown->doneButton(), Qt::LeftButton);
    EXPECT_EQ(shown.closes, 1);
}

TEST(ExportProgressSheet, APhaseChangeRepaintsOneRowAndANewCurrentFileIsCentred)
{
    // Far more rows than the viewport can hold, so that reaching row 1000 needs scrolling.
    auto session = sessionOf(2000);
    ShownSheet shown(session);
    ExportFileList* list = shown->fileList();
    test::drainEvents();

    session->apply({ 1000, Phase::rendering });
    test::drainEvents();
    const QRect centred = list->rowRect(1000);
    // Row rectangles are in viewport coordinates, so the middle of the viewport is half its
    // height.
    EXPECT_NEAR(centred.center().y(), list->viewport()->height() / 2, ExportFileRow::height);

    // The counter keeps growing over the list's life, so only the difference tells what this one
    // change painted. The current file stays the same, so no scrolling adds further rows.
    const int before = list->paintedRowCount();
    session->apply({ 1000, Phase::encoding });
    test::drainEvents();
    EXPECT_EQ(list->paintedRowCount() - before, 1);
    EXPECT_EQ(list->row(1000).phaseLabel(), "Encoding");

    // Scrolled to again even while it shows.
    list->verticalScrollBar()->setValue(list->verticalScrollBar()->value() + 30);
    // File 1000 was never reported as done; a phase for file 1001 is enough to make it the current
    // one.
    session->apply({ 1001, Phase::rendering });
    test::drainEvents();
    EXPECT_NEAR(list->rowRect(1001).center().y(), list->viewport()->height() / 2, 1);
}

// While an export runs, Return where the window put the keys stops nothing; once Tab brought them
// to "Stop Export", which then shows the ring, Return stops the export.
TEST(ExportProgressSheet, ReturnStopsTheExportOnlyWhenTheKeysWereTabbedToStop)
{
    auto session = sessionOf(4);
    ShownSheet shown(session);
    // There may be no focused widget at all; the key then goes to the sheet itself.
    QWidget* focus = QApplication::focusWidget();
    QTest::keyClick(focus ? focus : shown.sheet.get(), Qt::Key_Return);
    test::drainEvents();
    EXPECT_FALSE(session->cancellationToken().isCancelled()) << (focus ? focus->metaObject()->className() : "no focus");
    // Focus is looked up again on each pass because every Tab moves it. The limit of 10 ends the
    // loop if the button can't be reached.
    for (int i = 0; i < 10 && QApplication::focusWidget() != shown->stopButton(); ++i)
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : shown.sheet.get(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), shown->stopButton());
    QTest::keyClick(shown->stopButton(), Qt::Key_Return);
    EXPECT_TRUE(session->cancellationToken().isCancelled());
    // The stop is only requested and the session has not finished, so the sheet stays open.
    EXPECT_EQ(shown.closes, 0);
}
