/*
 * The functions behind the export's file names, labels and messages are checked here without
 * showing a window. Most tests walk a table of inputs and expected results. The names planned for
 * the dialogs are held against the rules of the folder export, and the progress texts are computed
 * from items or sessions built by hand. Where time matters, the sessions share a ManualClock that
 * the test moves itself, so elapsed times come out exact.
 */
#include "export/BatchExporter.h"
#include "export/ui/ExportFileList.h"
#include "export/ui/ExportFileRow.h"
#include "export/ui/ExportPickerSheet.h"
#include "export/ui/ExportProgressSheet.h"
#include "export/ui/ExportSection.h"
#include "export/ui/SceneExportController.h"
#include "platform/clock/ManualClock.h"
#include "support/TestSupport.h"
#include "ui/DurationText.h"

#include <gtest/gtest.h>

using namespace tolvo;
namespace fs = std::filesystem;
using Phase = SceneExporter::Phase;
using Item = ExportSession::Item;
using Outcome = ExportSession::Outcome;

// The plan goes mode by mode and, within each, scene by scene. Names are made unique per folder,
// so the second "Home" becomes "Home 2" in English and the numbering starts over in German.
TEST(ExportPlan, NamesEveryFileAsTheModeExportWritesIt)
{
    const std::vector<ModeExport::Job> jobs { { "English", UUID() }, { "German", UUID() } };
    using Planned = SceneExportController::PlannedFile;
    EXPECT_EQ(SceneExportController::planPerMode({ "Home", "Home" }, jobs), (std::vector<Planned> {
        { "Home", "English/Home.png", "English" },
        { "Home", "English/Home 2.png", "English" },
        { "Home", "German/Home.png", "German" },
        { "Home", "German/Home 2.png", "German" },
    }));
    // Uniqueness is settled after cleaning. ".." has nothing usable left and falls back to
    // "Scene", so the scene really called "Scene" has to become "Scene 2". The first field keeps
    // the original name.
    EXPECT_EQ(SceneExportController::planOneMode({ "a/b", "..", "Scene" }),
              (std::vector<Planned> { { "a/b", "a-b.png", std::nullopt }, { "..", "Scene.png", std::nullopt }, { "Scene", "Scene 2.png", std::nullopt } }));
}

TEST(ExportPlan, FolderMessageCountsFilesAndFolders)
{
    struct Case {
        int scenes;
        // No value means the files go straight into the chosen folder; a list means one subfolder
        // per mode. The file count is scenes times folders, as in 2 scenes × 3 folders = 6 files.
        std::optional<std::vector<std::string>> folders;
        const char* message;
    } cases[] = {
        { 2, std::vector<std::string> { "German", "French", "English" },
          "Choose a folder for 6 PNG files, in 3 folders: German, French, and English. Files with the same names are replaced." },
        { 1, std::vector<std::string> { "German" }, "Choose a folder for 1 PNG file, in 1 folder: German. Files with the same names are replaced." },
        { 3, std::vector<std::string> { "German", "French" }, "Choose a folder for 6 PNG files, in 2 folders: German and French. Files with the same names are replaced." },
        { 1, std::nullopt, "Choose a folder for 1 PNG file. Files with the same names are replaced." },
        { 4, std::nullopt, "Choose a folder for 4 PNG files. Files with the same names are replaced." },
    };
    for (const Case& c : cases)
        EXPECT_EQ(SceneExportController::panelMessage(c.scenes, c.folders), c.message);
}

TEST(ExportPicker, SummarisesTheFilesAndPassesModesInModeOrder)
{
    struct Case {
        int scenes;
        // When modes aren't offered, their number is ignored and each scene gives one file. When
        // they are, choosing none gives 0 files, however many scenes there are.
        bool offersModes;
        int modes;
        const char* summary;
        int files;
    } cases[] = {
        { 3, false, 0, "3 PNG files", 3 },
        { 1, false, 0, "1 PNG file", 1 },
        { 2, true, 2, "4 PNG files in 2 folders", 4 },
        { 3, true, 2, "6 PNG files in 2 folders", 6 },
        { 1, true, 1, "1 PNG file in 1 folder", 1 },
        { 2, true, 0, "0 PNG files in 0 folders", 0 },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ExportPickerSheet::fileSummary(c.scenes, c.offersModes, c.modes), c.summary);
        EXPECT_EQ(ExportPickerSheet::fileCount(c.scenes, c.offersModes, c.modes), c.files);
    }
    // Two names differ only in case, so the choice has to go by id.
    const DataMode english { UUID(), "English" }, other { UUID(), "english" }, french { UUID(), "French" };
    // French is passed first but comes out last: the result follows the order of the modes, and
    // the unchosen one is left out.
    EXPECT_EQ(ExportPickerSheet::chosenModes({ english, other, french }, { french.id, other.id }), (std::vector<UUID> { other.id, french.id }));
}

TEST(ExportProgressTexts, PhaseLinesAndRowLabels)
{
    const Item inMode { 0, "Home", "DE/Home.png", "DE", std::nullopt };
    const Item plain { 1, "Home", "Home.png", std::nullopt, std::nullopt };
    // Takes the item by value, so the two shared samples keep their empty phase for the checks
    // after the loop.
    auto with = [](Item item, std::optional<Phase> phase) {
        item.phase = phase;
        return item;
    };
    struct Case {
        Item item;
        const char* line;
        // The row's label while no outcome exists, next to the one it has after a cancelled
        // export. They agree in every case, because an item that has a phase is labelled by that
        // phase whatever the outcome.
        const char* runningLabel;
        const char* endedLabel;
        const char* symbol;
    } cases[] = {
        { with(inMode, Phase::preparingMode), "Switching to DE…", "Switching mode", "Switching mode", "" },
        { with(plain, Phase::preparingMode), "Switching to …", "Switching mode", "Switching mode", "" },
        { with(inMode, Phase::rendering), "Rendering “Home” in DE…", "Rendering", "Rendering", "" },
        { with(plain, Phase::rendering), "Rendering “Home”…", "Rendering", "Rendering", "" },
        { with(inMode, Phase::encoding), "Encoding DE/Home.png…", "Encoding", "Encoding", "" },
        { with(inMode, Phase::writing), "Writing DE/Home.png…", "Writing", "Writing", "" },
        { with(inMode, Phase::done), "Writing DE/Home.png…", "DE/Home.png", "DE/Home.png", "checkmark.circle.fill" },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ExportProgressSheet::phaseLine(c.item), c.line);
        // The extra parentheses keep the commas inside the braces from splitting the macro's
        // arguments.
        EXPECT_EQ((ExportFileRow { c.item, false, std::nullopt }.phaseLabel()), c.runningLabel);
        EXPECT_EQ((ExportFileRow { c.item, false, Outcome::cancelled() }.phaseLabel()), c.endedLabel);
        EXPECT_EQ((ExportFileRow { c.item, false, std::nullopt }.statusSymbol()), c.symbol);
    }
    // Without a phase the outcome decides: "Waiting" as long as there is none, "Skipped" once the
    // export has ended, even if it ended well.
    EXPECT_EQ((ExportFileRow { plain, false, std::nullopt }.phaseLabel()), "Waiting");
    EXPECT_EQ((ExportFileRow { plain, false, std::nullopt }.statusSymbol()), "circle.dotted");
    EXPECT_EQ((ExportFileRow { plain, false, Outcome::failed("x") }.phaseLabel()), "Skipped");
    EXPECT_EQ((ExportFileRow { plain, false, Outcome::finished() }.statusSymbol()), "minus.circle");
}

TEST(ExportProgressTexts, DurationsAndTimeLeft)
{
    struct Case {
        std::int64_t seconds;
        // Minutes are not carried over into hours, so 4500 seconds read 75:00, and a negative time
        // is shown as zero.
        const char* clock;
    } clocks[] = { { 0, "0:00" }, { 7, "0:07" }, { 59, "0:59" }, { 60, "1:00" }, { 754, "12:34" }, { 4500, "75:00" }, { -3, "0:00" } };
    for (const auto& c : clocks)
        EXPECT_EQ(minuteSecondText(c.seconds), c.clock);

    struct Left {
        // No value means no estimate yet. Below 5 seconds the text stops counting; below a minute,
        // seconds are rounded, so 45.4 gives 45 and 45.5 gives 46. Half minutes go to the even
        // neighbour: 150 seconds are 2.5 minutes and give 2, while 210 are 3.5 and give 4.
        std::optional<double> seconds;
        const char* text;
    } lefts[] = {
        { std::nullopt, "Estimating time left…" },
        { 0, "Almost done" },
        { 4.99, "Almost done" },
        { 5, "About 5 seconds left" },
        { 45.4, "About 45 seconds left" },
        { 45.5, "About 46 seconds left" },
        { 59.4, "About 59 seconds left" },
        { 60, "About 1 minute left" },
        { 130, "About 2 minutes left" },
        { 150, "About 2 minutes left" },
        { 210, "About 4 minutes left" },
        { 3600, "About 60 minutes left" },
    };
    for (const Left& c : lefts)
        EXPECT_EQ(ExportProgressSheet::timeLeftText(c.seconds), c.text) << c.seconds.value_or(-1);
    EXPECT_EQ(durationUnitsText(1, 2), "1 second");
    EXPECT_EQ(durationUnitsText(65, 2), "1 minute, 5 seconds");
    // Zero still names a unit instead of giving an empty text.
    EXPECT_EQ(durationUnitsText(0, 2), "0 seconds");
    EXPECT_EQ(percentText(0.424), "42%");
    // A fraction above 1 is held at 100%.
    EXPECT_EQ(percentText(2), "100%");
}

TEST(ExportProgressTexts, TitleAndDetailFollowTheSession)
{
    // All four sessions below use this one clock, so each advance() moves time for every one of
    // them.
    auto clock = std::make_shared<ManualClock>();
    std::vector<Item> items;
    for (int i = 0; i < 10; ++i)
        items.push_back({ i, "Scene " + std::to_string(i + 1), "Scene " + std::to_string(i + 1) + ".png", std::nullopt, std::nullopt });
    ExportSession session("/tmp/Shots", items, clock);
    EXPECT_EQ(ExportProgressSheet::title(session), "Exporting 1 of 10");
    EXPECT_EQ(ExportProgressSheet::detail(session, clock->now()), "Starting…");
    for (int i = 0; i < 3; ++i)
        session.apply({ i, Phase::done });
    session.apply({ 3, Phase::rendering });
    // 7.9 seconds show as 0:07, because elapsed time is cut to whole seconds, not rounded.
    clock->advance(std::chrono::milliseconds(7900));
    EXPECT_EQ(ExportProgressSheet::title(session), "Exporting 4 of 10");
    EXPECT_EQ(ExportProgressSheet::detail(session, clock->now()), "Rendering “Scene 4”…");
    EXPECT_EQ(ExportProgressSheet::elapsedText(session, clock->now()), "0:07");
    for (int i = 3; i < 10; ++i)
        session.apply({ i, Phase::done });
    // With all ten done, finished plus one would be 11; the title stops at the total.
    EXPECT_EQ(ExportProgressSheet::title(session), "Exporting 10 of 10");

    ExportSession cancelled("/tmp/Shots", items, clock);
    for (int i = 0; i < 3; ++i)
        cancelled.apply({ i, Phase::done });
    cancelled.finish(Outcome::cancelled());
    EXPECT_EQ(ExportProgressSheet::title(cancelled), "Export Cancelled");
    EXPECT_EQ(ExportProgressSheet::detail(cancelled, clock->now()), "3 of 10 files were written before you stopped.");

    // The trailing slash leaves the path without a last component, yet the detail line must still
    // name the folder "Shots".
    ExportSession finished("/tmp/Shots/", { items[0] }, clock);
    finished.apply({ 0, Phase::done });
    clock->advance(std::chrono::seconds(7));
    finished.finish(Outcome::finished());
    // Time that passes after finish() must not count: the detail keeps the 7 seconds up to the
    // end, not 37.
    clock->advance(std::chrono::seconds(30));
    EXPECT_EQ(ExportProgressSheet::title(finished), "Exported 1 PNG file");
    EXPECT_EQ(ExportProgressSheet::detail(finished, clock->now()), "Saved to “Shots” in 0:07.");

    ExportSession failed("/tmp/Shots", items, clock);
    failed.finish(Outcome::failed("The disk is full."));
    EXPECT_EQ(ExportProgressSheet::title(failed), "Export Failed");
    EXPECT_EQ(ExportProgressSheet::detail(failed, clock->now()), "The disk is full.");
}

TEST(ExportProgressTexts, RevealTargetsSelectFilesOrModeFoldersOnce)
{
    const fs::path folder = "/tmp/Shots";
    // Files directly in the export folder are revealed themselves. The folder's trailing slash and
    // the "./" in a path must not make them look like files in a subfolder, and the paths come
    // back as they were given.
    EXPECT_EQ(ExportProgressSheet::revealTargets({ "/tmp/Shots/Home.png", "/tmp/Shots/./Away.png" }, "/tmp/Shots/"),
              (std::vector<fs::path> { "/tmp/Shots/Home.png", "/tmp/Shots/./Away.png" }));
    // Files in subfolders are replaced by their folder, each listed once in the order it first
    // appears.
    EXPECT_EQ(ExportProgressSheet::revealTargets({ "/tmp/Shots/EN/Home.png", "/tmp/Shots/EN/Away.png", "/tmp/Shots/DE/Home.png" }, folder),
              (std::vector<fs::path> { "/tmp/Shots/EN", "/tmp/Shots/DE" }));
    EXPECT_TRUE(ExportProgressSheet::revealTargets({}, folder).empty());
}

TEST(ExportProgressTexts, SectionsAreRunsOfOneMode)
{
    auto item = [](int id, std::optional<std::string> mode) { return Item { id, "S", "S.png", std::move(mode), std::nullopt }; };
    using Section = ExportFileList::Section;
    // A section holds a mode, its first index and its length. EN comes up twice because only
    // neighbours are joined: items 0 and 1 form one run, and item 3 starts a new one after DE.
    EXPECT_EQ(ExportFileList::sections({ item(0, "EN"), item(1, "EN"), item(2, "DE"), item(3, "EN") }),
              (std::vector<Section> { { "EN", 0, 2 }, { "DE", 2, 1 }, { "EN", 3, 1 } }));
    // Items without a mode still form a section, one that has no title.
    EXPECT_EQ(ExportFileList::sections({ item(0, std::nullopt), item(1, std::nullopt) }), (std::vector<Section> { { std::nullopt, 0, 2 } }));
    EXPECT_TRUE(ExportFileList::sections({}).empty());
}

TEST(ExportSectionTexts, ProposesACleanedNameAndShowsTheScaledSize)
{
    struct Case {
        const char* name;
        ExportScale scale;
        // Slashes and colons become dashes, and outer spaces and dots are dropped:
        // "../../etc/passwd" turns into "..-..-etc-passwd" and then loses its leading dots. A name
        // with nothing left becomes "Scene", and the scale is added last.
        const char* proposed;
    } cases[] = {
        { "Home", ExportScale::x1, "Home" },
        { "Home", ExportScale::x2, "Home@2x" },
        { "../../etc/passwd", ExportScale::x1, "-..-etc-passwd" },
        { "..", ExportScale::x3, "Scene@3x" },
        { " Sale: 50%. ", ExportScale::x1, "Sale- 50%" },
        { "", ExportScale::x1, "Scene" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(ExportSection::proposedFileName(c.name, c.scale), c.proposed) << c.name;
    // A name too long for the file system is cut as the folder export cuts it, "@3x.png" included.
    std::string arabic;
    // Each of these letters takes two bytes in UTF-8, so the name is 400 bytes long, well over the
    // 255 checked below.
    for (int i = 0; i < 200; ++i)
        arabic += "\u0645";
    for (ExportScale scale : allExportScales) {
        // The proposed name has no extension, so it is added here before measuring and comparing.
        const std::string proposed = ExportSection::proposedFileName(arabic, scale) + ".png";
        EXPECT_LE(proposed.size(), 255u);
        EXPECT_EQ(proposed, BatchExporter::fileNames({ arabic }, scale).front());
    }
    EXPECT_EQ(ExportSection::sizeText({ 1290, 2796 }, ExportScale::x1), "1290 × 2796 px · 1×");
    EXPECT_EQ(ExportSection::sizeText({ 1290, 2796 }, ExportScale::x2), "2580 × 5592 px · 2×");
    EXPECT_EQ(ExportSection::withPNGExtension("/a/Home"), "/a/Home.png");
    EXPECT_EQ(ExportSection::withPNGExtension("/a/Home.PNG"), "/a/Home.PNG");
    // Only a PNG extension counts, in any case of letters. The ".2" is part of the name, so the
    // suffix is appended and does not replace it.
    EXPECT_EQ(ExportSection::withPNGExtension("/a/v1.2"), "/a/v1.2.png");
}
