#include "export/ExportSession.h"
#include "platform/clock/ManualClock.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

using namespace tolvo;
using Phase = SceneExporter::Phase;
using namespace std::chrono_literals;

namespace {

std::vector<ExportSession::Item> plannedItems(int count)
{
    std::vector<ExportSession::Item> items;
    for (int i = 0; i < count; ++i)
        items.push_back({ i, "Scene " + std::to_string(i), "S" + std::to_string(i) + ".png", std::nullopt, std::nullopt });
    return items;
}

struct SessionFixture {
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    std::shared_ptr<ExportSession> session;

    explicit SessionFixture(int count) : session(std::make_shared<ExportSession>("/out", plannedItems(count), clock)) {}

    // Item `index` goes from rendering to done in `seconds`.
    void finishItem(int index, std::chrono::milliseconds duration)
    {
        session->apply({ index, Phase::rendering });
        clock->advance(duration);
        session->apply({ index, Phase::done });
    }
};

std::optional<std::function<void()>> runSession(ExportSession& session, ExportSession::Operation operation)
{
    std::optional<std::function<void()>> outcome;
    session.run(std::move(operation)).start([&](std::function<void()> result) { outcome = std::move(result); });
    test::spinUntil([&] { return outcome.has_value(); });
    return outcome;
}

} // namespace

TEST(ExportSession, EstimatesTimeLeftFromTheLastEightFiles)
{
    SessionFixture f(10);
    EXPECT_EQ(f.session->timeLeft(), std::nullopt) << "nothing is known before the first file is done";
    f.finishItem(0, 2s);
    f.finishItem(1, 2s);
    f.finishItem(2, 3s);
    f.finishItem(3, 3s);
    f.session->apply({ 4, Phase::rendering });
    f.clock->advance(1s);
    EXPECT_DOUBLE_EQ(*f.session->timeLeft(), 14.0);
    f.clock->advance(3s);
    EXPECT_DOUBLE_EQ(*f.session->timeLeft(), 12.5);
    EXPECT_DOUBLE_EQ(f.session->fractionCompleted(), (4 + 0.15) / 10);

    SessionFixture many(20);
    for (int i = 0; i < 4; ++i)
        many.finishItem(i, 100s);
    for (int i = 4; i < 12; ++i)
        many.finishItem(i, 1s);
    EXPECT_EQ(many.session->durations().size(), 12u);
    EXPECT_DOUBLE_EQ(*many.session->timeLeft(), 8.0 - 1.0) << "8 left at the average of the last 8, less the current item's time";

    // Nothing left while the last item's time still counts: never below zero.
    SessionFixture last(2);
    last.finishItem(0, 1s);
    last.finishItem(1, 1s);
    EXPECT_EQ(*last.session->timeLeft(), 0.0);
}

TEST(ExportSession, FollowsReportsAndIgnoresThoseOutsideItsItems)
{
    SessionFixture f(3);
    EXPECT_DOUBLE_EQ(f.session->fractionCompleted(), 0.0);
    f.session->apply({ 7, Phase::rendering });
    f.session->apply({ -1, Phase::done });
    EXPECT_EQ(f.session->currentIndex.peek(), std::nullopt);
    EXPECT_TRUE(f.session->files.peek().empty());

    f.session->apply({ 0, Phase::rendering });
    f.session->apply({ 0, Phase::encoding });
    EXPECT_DOUBLE_EQ(f.session->fractionCompleted(), 0.5 / 3);
    f.session->apply({ 0, Phase::done });
    EXPECT_EQ(f.session->durations().size(), 1u);
    EXPECT_EQ(f.session->files.peek(), (std::vector<std::filesystem::path> { "/out/S0.png" }));
    EXPECT_EQ(f.session->completedCount(), 1);

    f.session->apply({ 1, Phase::writing });
    EXPECT_EQ(f.session->currentItem()->id, 1);
    f.session->finish(ExportSession::Outcome::failed("Disk full"));
    EXPECT_EQ(f.session->items.peek()[1].phase, std::nullopt) << "an unfinished file loses its phase";
    EXPECT_EQ(f.session->items.peek()[0].phase, Phase::done);
    EXPECT_EQ(f.session->currentIndex.peek(), std::nullopt);
    EXPECT_TRUE(f.session->finishedAt.peek().has_value());
    EXPECT_EQ(f.session->timeLeft(), std::nullopt);

    SessionFixture last(1);
    last.finishItem(0, 1s);
    last.session->finish(ExportSession::Outcome::finished());
    EXPECT_EQ(last.session->items.peek()[0].phase, Phase::done);
}

TEST(ExportSession, TurnsTheOperationsEndIntoItsOutcome)
{
    SessionFixture empty(0);
    auto nothing = [](BatchExporter::ProgressCallback, CancellationToken) -> Task<std::vector<std::filesystem::path>> {
        co_return std::vector<std::filesystem::path> {};
    };
    ASSERT_TRUE(runSession(*empty.session, nothing));
    EXPECT_EQ(empty.session->outcome.peek(), ExportSession::Outcome::finished());
    EXPECT_TRUE(empty.session->files.peek().empty());

    SessionFixture done(2);
    auto writesTwo = [](BatchExporter::ProgressCallback progress, CancellationToken) -> Task<std::vector<std::filesystem::path>> {
        progress({ 0, Phase::done });
        progress({ 1, Phase::done });
        co_return std::vector<std::filesystem::path> { "/out/a.png", "/out/b.png" };
    };
    ASSERT_TRUE(runSession(*done.session, writesTwo));
    EXPECT_EQ(done.session->outcome.peek(), ExportSession::Outcome::finished());
    EXPECT_EQ(done.session->files.peek(), (std::vector<std::filesystem::path> { "/out/a.png", "/out/b.png" }));

    SessionFixture cancelled(3);
    auto cancelsAfterOne = [](BatchExporter::ProgressCallback progress, CancellationToken token) -> Task<std::vector<std::filesystem::path>> {
        progress({ 0, Phase::done });
        progress({ 1, Phase::rendering });
        token.throwIfCancelled();
        co_return std::vector<std::filesystem::path> {};
    };
    cancelled.session->cancel();
    ASSERT_TRUE(runSession(*cancelled.session, cancelsAfterOne));
    EXPECT_EQ(cancelled.session->outcome.peek(), ExportSession::Outcome::cancelled());
    EXPECT_EQ(cancelled.session->files.peek(), (std::vector<std::filesystem::path> { "/out/S0.png" }));

    SessionFixture failed(1);
    auto fails = [](BatchExporter::ProgressCallback, CancellationToken) -> Task<std::vector<std::filesystem::path>> {
        throw std::runtime_error("Couldn\u2019t encode the PNG.");
        co_return std::vector<std::filesystem::path> {};
    };
    ASSERT_TRUE(runSession(*failed.session, fails));
    EXPECT_EQ(failed.session->outcome.peek(), ExportSession::Outcome::failed("Couldn\u2019t encode the PNG."));
}
