#include "export/ExportSession.h"

#include "platform/localized/Localized.h"

#include <algorithm>
#include <numeric>

namespace tolvo {

namespace {

double phaseWeight(std::optional<SceneExporter::Phase> phase)
{
    if (!phase)
        return 0;
    switch (*phase) {
    case SceneExporter::Phase::rendering:
        return 0.15;
    case SceneExporter::Phase::encoding:
        return 0.5;
    case SceneExporter::Phase::writing:
        return 0.9;
    case SceneExporter::Phase::preparingMode:
    case SceneExporter::Phase::done:
        return 0;
    }
    return 0;
}

constexpr std::size_t averagedDurations = 8;

} // namespace

ExportSession::ExportSession(std::filesystem::path folderPath, std::vector<Item> plannedItems, std::shared_ptr<Clock> clock)
    : folder(std::move(folderPath))
    , items(this, std::move(plannedItems))
    , files(this)
    , currentIndex(this)
    , outcome(this)
    , startedAt(clock->now())
    , finishedAt(this)
    , m_clock(std::move(clock))
{
}

double ExportSession::secondsSince(TimePoint start) const
{
    return std::chrono::duration<double>(m_clock->now() - start).count();
}

int ExportSession::completedCount() const
{
    const auto& list = items.get();
    return int(std::count_if(list.begin(), list.end(), [](const Item& item) { return item.phase == Phase::done; }));
}

std::optional<ExportSession::Item> ExportSession::currentItem() const
{
    const std::optional<int> index = currentIndex.get();
    if (!index)
        return std::nullopt;
    return items.get().at(std::size_t(*index));
}

double ExportSession::fractionCompleted() const
{
    const std::size_t count = items.get().size();
    if (count == 0)
        return 0;
    const std::optional<Item> current = currentItem();
    const double weight = current ? phaseWeight(current->phase) : 0;
    return std::min(1.0, (completedCount() + weight) / double(count));
}

std::optional<double> ExportSession::timeLeft() const
{
    if (outcome.get() || m_durations.empty())
        return std::nullopt;
    const std::size_t n = std::min(m_durations.size(), averagedDurations);
    const double average = std::accumulate(m_durations.end() - std::ptrdiff_t(n), m_durations.end(), 0.0) / double(n);
    double elapsed = 0;
    if (const std::optional<int> index = currentIndex.get()) {
        if (auto start = m_startTimes.find(*index); start != m_startTimes.end())
            elapsed = secondsSince(start->second);
    }
    const double remaining = double(items.get().size()) - completedCount();
    return std::max(0.0, remaining * average - std::min(average, elapsed));
}

void ExportSession::apply(const BatchExporter::Progress& progress)
{
    const int index = progress.index;
    if (index < 0 || std::size_t(index) >= items.peek().size())
        return;
    if (!m_startTimes.contains(index))
        m_startTimes.emplace(index, m_clock->now());
    items.mutate([&](std::vector<Item>& list) { list[std::size_t(index)].phase = progress.phase; });
    currentIndex.set(index);
    if (progress.phase == Phase::done) {
        if (auto start = m_startTimes.find(index); start != m_startTimes.end())
            m_durations.push_back(secondsSince(start->second));
        files.mutate([&](std::vector<std::filesystem::path>& list) { list.push_back(folder / items.peek()[std::size_t(index)].path); });
    }
}

void ExportSession::finish(Outcome result)
{
    if (const std::optional<int> index = currentIndex.peek()) {
        if (items.peek()[std::size_t(*index)].phase != Phase::done)
            items.mutate([&](std::vector<Item>& list) { list[std::size_t(*index)].phase.reset(); });
        currentIndex.set(std::nullopt);
    }
    finishedAt.set(m_clock->now());
    outcome.set(std::move(result));
}

Task<> ExportSession::run(Operation operation)
{
    // The session stays alive until the run has finished it; reports reach it only while it exists.
    const std::shared_ptr<ExportSession> self = shared_from_this();
    std::weak_ptr<ExportSession> weak = self;
    BatchExporter::ProgressCallback report = [weak](BatchExporter::Progress progress) {
        if (auto session = weak.lock())
            session->apply(progress);
    };
    std::optional<Outcome> result;
    try {
        std::vector<std::filesystem::path> written = co_await operation(report, m_cancellation);
        files.set(std::move(written));
        result = Outcome::finished();
    } catch (const CancellationError&) {
        result = Outcome::cancelled();
    } catch (const std::exception& error) {
        result = Outcome::failed(error.what());
    } catch (...) {
        result = Outcome::failed(localized("An unknown error ended the export."));
    }
    finish(std::move(*result));
}

} // namespace tolvo
