#include "ExportFixture.h"
#include "export/AtomicFileWriter.h"
#include "export/ModeExport.h"
#include "model/LinkedDocumentFixture.h"
#include "persistence/DocumentHistory.h"
#include "persistence/DocumentSnapshot.h"
#include "platform/clock/ManualClock.h"
#include "platform/document/UndoManager.h"
#include "platform/observation/ObservationTracking.h"

#include <fstream>
#include <gtest/gtest.h>

using namespace tolvo;
using namespace tolvo::test;
using Phase = SceneExporter::Phase;
namespace fs = std::filesystem;

namespace {

class ModeExportTest : public GPUTest {};

// Two small scenes whose first headline follows the "title" cell of the first row: "Hello" in
// EN, "Hallo" in DE; EN is active.
struct ModeDocument : LinkedDocument {
    ModeDocument()
    {
        for (const auto& scene : document->scenes.peek())
            scene->size.set({ 48, 64 });
        setText("Hello", first, title, en);
        setText("Hallo", first, title, de);
        text(0, 0).link.set(link(title, first.id));
        document->applyLinks();
    }

    std::vector<UUID> sceneIDs() const
    {
        std::vector<UUID> ids;
        for (const auto& scene : document->scenes.peek())
            ids.push_back(scene->id);
        return ids;
    }
};

} // namespace

TEST(ModeExportJobs, NameFoldersAfterTheChosenModesUniquelyAndInTheGivenOrder)
{
    ModeDocument d;
    EXPECT_EQ(ModeExport::modeChoices(*d.document), (std::vector<DataMode> { { d.en, "EN" }, { d.de, "DE" } }));
    EXPECT_EQ(ModeExport::jobsForModes({ d.de, UUID(), d.en }, *d.document),
              (std::vector<ModeExport::Job> { { "DE", d.de }, { "EN", d.en } }));
    EXPECT_EQ(ModeExport::jobs({ "de", "Unknown", "EN" }, *d.document),
              (std::vector<ModeExport::Job> { { "de", d.de }, { "EN", d.en } }));
    EXPECT_EQ(ModeExport::allJobs(*d.document), (std::vector<ModeExport::Job> { { "EN", d.en }, { "DE", d.de } }));

    // Names that clean to one text, or to nothing, still get folders of their own.
    d.document->modes->renameMode(d.en, "Chinese/Simplified");
    d.document->modes->renameMode(d.de, "Chinese:Simplified");
    const UUID dots = UUID();
    d.document->modes->addMode("...", dots);
    EXPECT_EQ(ModeExport::allJobs(*d.document), (std::vector<ModeExport::Job> {
                                                    { "Chinese-Simplified", d.en }, { "Chinese-Simplified 2", d.de }, { "Mode", dots } }));

    LinkedDocument single;
    single.document->modes->removeMode(single.de);
    EXPECT_TRUE(ModeExport::modeChoices(*single.document).empty());
    EXPECT_EQ(ModeExport::allJobs(*single.document).size(), 1u);
}

TEST_F(ModeExportTest, WritesEachModeIntoItsFolderFromACopyAndLeavesTheOpenDocumentAlone)
{
    ModeDocument d;
    auto undoManager = std::make_shared<UndoManager>();
    DocumentHistory history(d.document, undoManager, std::make_shared<ManualClock>());
    drainEvents();
    const std::size_t undoSteps = undoManager->undoCount();
    bool savedStateChanged = false;
    withObservationTracking([&] { makeRecord(*d.document); }, [&] { savedStateChanged = true; });
    std::vector<std::optional<UUID>> shownModes;
    for (const auto& scene : d.document->scenes.peek())
        shownModes.push_back(scene->shownModeID.peek());

    TemporaryDirectory folder;
    const fs::path nested = folder.path() / "Store" / "Screens";
    std::vector<BatchExporter::Progress> reports;
    auto written = finish(ModeExport::run(d.sceneIDs(), d.document, ModeExport::jobs({ "DE", "EN" }, *d.document), nested,
                                          ExportScale::x1, {}, [&](BatchExporter::Progress p) { reports.push_back(p); }))();

    EXPECT_EQ(written, (std::vector<fs::path> { nested / "DE" / "S0.png", nested / "DE" / "S1.png", nested / "EN" / "S0.png",
                                                nested / "EN" / "S1.png" }));
    EXPECT_EQ(filesIn(nested), (std::vector<std::string> { "DE/S0.png", "DE/S1.png", "EN/S0.png", "EN/S1.png" }));
    // The linked headline differs by mode; the other scene's does not.
    EXPECT_NE(decodedFile(nested / "DE" / "S0.png"), decodedFile(nested / "EN" / "S0.png"));
    EXPECT_EQ(decodedFile(nested / "DE" / "S1.png"), decodedFile(nested / "EN" / "S1.png"));
    // The active mode's files are the open document's scenes as they are drawn.
    expectFileShowsScene(nested / "EN" / "S0.png", d.scene(0), ExportScale::x1);
    expectFileShowsScene(nested / "EN" / "S1.png", d.scene(1), ExportScale::x1);

    std::vector<std::pair<int, Phase>> starts;
    for (const auto& report : reports) {
        if (report.phase == Phase::preparingMode || report.phase == Phase::done)
            starts.emplace_back(report.index, report.phase);
    }
    EXPECT_EQ(starts, (std::vector<std::pair<int, Phase>> { { 0, Phase::preparingMode }, { 0, Phase::done }, { 1, Phase::done },
                                                            { 2, Phase::preparingMode }, { 2, Phase::done }, { 3, Phase::done } }));

    drainEvents();
    EXPECT_FALSE(savedStateChanged) << "nothing saved or undoable of the open document changed";
    EXPECT_EQ(d.document->modes->activeModeID.peek(), d.en);
    EXPECT_EQ(d.text(0, 0).content.peek().text, "Hello");
    EXPECT_EQ(d.text(0, 0).link.peek(), d.link(d.title, d.first.id));
    for (std::size_t i = 0; i < shownModes.size(); ++i)
        EXPECT_EQ(d.document->scenes.peek()[i]->shownModeID.peek(), shownModes[i]);
    EXPECT_FALSE(history.isBurstOpen());
    EXPECT_EQ(undoManager->undoCount(), undoSteps);
}

TEST_F(ModeExportTest, ModesNamedAlikeButForCaseExportTheirOwnData)
{
    ModeDocument d;
    TemporaryDirectory distinct, alike;
    finish(ModeExport::run(d.sceneIDs(), d.document, ModeExport::jobsForModes({ d.en, d.de }, *d.document), distinct.path(),
                           ExportScale::x1))();
    d.document->modes->renameMode(d.de, "en");
    ASSERT_EQ(d.document->modes->mode(d.de)->name, "en");
    finish(ModeExport::run(d.sceneIDs(), d.document, ModeExport::jobsForModes({ d.de, d.en }, *d.document), alike.path(),
                           ExportScale::x1))();
    EXPECT_EQ(filesIn(alike.path()), (std::vector<std::string> { "EN 2/S0.png", "EN 2/S1.png", "en/S0.png", "en/S1.png" }));
    const QImage english = decodedFile(distinct.path() / "EN" / "S0.png");
    const QImage german = decodedFile(distinct.path() / "DE" / "S0.png");
    ASSERT_FALSE(english.isNull());
    ASSERT_NE(english, german);
    EXPECT_EQ(decodedFile(alike.path() / "en" / "S0.png"), german);
    EXPECT_EQ(decodedFile(alike.path() / "EN 2" / "S0.png"), english);
}

TEST_F(ModeExportTest, ModesWhoseNamesCleanAlikeKeepTheirOwnFiles)
{
    ModeDocument d;
    d.document->modes->renameMode(d.en, "A/B");
    d.document->modes->renameMode(d.de, "A:B");
    TemporaryDirectory folder;
    auto written = finish(ModeExport::run({ d.sceneIDs()[0], UUID() }, d.document, ModeExport::allJobs(*d.document), folder.path(),
                                          ExportScale::x1))();
    EXPECT_EQ(filesIn(folder.path()), (std::vector<std::string> { "A-B 2/S0.png", "A-B/S0.png" }));
    EXPECT_EQ(written.size(), 2u);
    EXPECT_NE(decodedFile(folder.path() / "A-B" / "S0.png"), decodedFile(folder.path() / "A-B 2" / "S0.png"));
    expectFileShowsScene(folder.path() / "A-B" / "S0.png", d.scene(0), ExportScale::x1);

    // A subfolder that cannot be made ends the run with the reason.
    { std::ofstream(folder.path() / "file") << "x"; }
    EXPECT_THROW(finish(ModeExport::run(d.sceneIDs(), d.document, ModeExport::allJobs(*d.document), folder.path() / "file",
                                        ExportScale::x1))(),
                 ExportWriteError);
}
