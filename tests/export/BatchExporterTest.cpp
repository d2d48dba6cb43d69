#include "ExportFixture.h"
#include "export/BatchExporter.h"
#include "export/AtomicFileWriter.h"
#include "export/ExportSession.h"

#include <gtest/gtest.h>

using namespace tolvo;
using namespace tolvo::test;
using Phase = SceneExporter::Phase;
namespace fs = std::filesystem;

namespace {

class BatchExporterTest : public GPUTest {};

std::vector<ExportSession::Item> itemsFor(const std::vector<std::shared_ptr<MockupScene>>& scenes)
{
    std::vector<std::string> names;
    for (const auto& scene : scenes)
        names.push_back(scene->name.peek());
    const std::vector<std::string> files = BatchExporter::fileNames(names, ExportScale::x1);
    std::vector<ExportSession::Item> items;
    for (std::size_t i = 0; i < scenes.size(); ++i)
        items.push_back({ int(i), names[i], files[i], std::nullopt, std::nullopt });
    return items;
}

} // namespace

TEST_F(BatchExporterTest, WritesEveryFileInOrderReportingEachPhaseOnce)
{
    TemporaryDirectory folder;
    BatchExporter::SceneList scenes { smallScene("Home"), smallScene("home"), smallScene("A/B") };
    std::vector<BatchExporter::Progress> reports;
    auto written = finish(BatchExporter::write(scenes, folder.path(), ExportScale::x1, {},
                                               [&](BatchExporter::Progress p) { reports.push_back(p); }, 6))();
    EXPECT_EQ(written, (std::vector<fs::path> { folder.path() / "Home.png", folder.path() / "home 2.png", folder.path() / "A-B.png" }));
    EXPECT_EQ(filesIn(folder.path()), (std::vector<std::string> { "A-B.png", "Home.png", "home 2.png" }));
    for (std::size_t i = 0; i < scenes.size(); ++i)
        expectFileShowsScene(written[i], *scenes[i], ExportScale::x1);

    for (int index = 6; index <= 8; ++index) {
        std::vector<Phase> phases;
        for (const auto& report : reports) {
            if (report.index == index)
                phases.push_back(report.phase);
        }
        EXPECT_EQ(phases, (std::vector<Phase> { Phase::rendering, Phase::encoding, Phase::writing, Phase::done })) << index;
    }
    EXPECT_EQ(reports.size(), 12u);
    // An empty list writes nothing and reports nothing.
    reports.clear();
    EXPECT_TRUE(finish(BatchExporter::write({}, folder.path(), ExportScale::x1, {},
                                            [&](BatchExporter::Progress p) { reports.push_back(p); }))()
                    .empty());
    EXPECT_TRUE(reports.empty());
}

TEST_F(BatchExporterTest, CancellingDuringTheSecondOfThreeFilesLeavesExactlyTheFirst)
{
    TemporaryDirectory folder;
    BatchExporter::SceneList scenes { smallScene("One"), smallScene("Two"), smallScene("Three") };
    auto session = std::make_shared<ExportSession>(folder.path(), itemsFor(scenes));
    auto operation = [&](BatchExporter::ProgressCallback progress, CancellationToken token) {
        return BatchExporter::write(scenes, folder.path(), ExportScale::x1, token, [progress, session](BatchExporter::Progress p) {
            progress(p);
            if (p.index == 1 && p.phase == Phase::rendering)
                session->cancel();
        });
    };
    finish(session->run(operation))();
    EXPECT_EQ(session->outcome.peek(), ExportSession::Outcome::cancelled());
    EXPECT_EQ(session->files.peek(), (std::vector<fs::path> { folder.path() / "One.png" }));
    EXPECT_EQ(filesIn(folder.path()), (std::vector<std::string> { "One.png" }));
    expectFileShowsScene(folder.path() / "One.png", *scenes[0], ExportScale::x1);
    EXPECT_EQ(session->completedCount(), 1);
    EXPECT_EQ(session->items.peek()[1].phase, std::nullopt);
}

TEST_F(BatchExporterTest, AFileThatFailsToRenderIsNeverWrittenAndEndsTheExportWithItsMessage)
{
    TemporaryDirectory folder;
    BatchExporter::SceneList scenes { smallScene("One"), smallScene("Huge", { 8000, 64 }), smallScene("Three") };
    auto session = std::make_shared<ExportSession>(folder.path(), itemsFor(scenes));
    finish(session->run([&](BatchExporter::ProgressCallback progress, CancellationToken token) {
        return BatchExporter::write(scenes, folder.path(), ExportScale::x3, token, progress);
    }))();
    ASSERT_TRUE(session->outcome.peek());
    EXPECT_EQ(session->outcome.peek()->kind, ExportSession::Outcome::Kind::failed);
    EXPECT_EQ(session->outcome.peek()->message,
              "24000 × 192 px is larger than this computer can render (16384 px per side). Try a smaller scale.");
    EXPECT_EQ(filesIn(folder.path()), (std::vector<std::string> { "One@3x.png" }));
    expectFileShowsScene(folder.path() / "One@3x.png", *scenes[0], ExportScale::x3);
    EXPECT_EQ(session->files.peek().size(), 1u);

    // A folder that does not exist fails the first file with the reason.
    auto missing = finish(BatchExporter::write(scenes, folder.path() / "missing", ExportScale::x1));
    EXPECT_THROW(missing(), ExportWriteError);
}
