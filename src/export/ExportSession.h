#pragma once

#include "export/BatchExporter.h"
#include "export/SceneExporter.h"
#include "platform/async/Awaitables.h"
#include "platform/async/Task.h"
#include "platform/clock/Clock.h"
#include "platform/observation/Observable.h"
#include "platform/uuid/UUID.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace tolvo {

// The observable record of one folder export: the planned files, the phase each has reached,
// the files written, how long files took, the time left and how the export ended. It runs an
// export operation handed to it, feeding the operation's progress into itself. Main thread.
class ExportSession final : public Observable, public std::enable_shared_from_this<ExportSession> {
public:
    using Phase = SceneExporter::Phase;
    using TimePoint = Clock::TimePoint;

    // One planned file.
    struct Item {
        int id = 0;
        // The scene's name when the export was planned, as the user wrote it.
        std::string sceneName;
        // Relative to the session's folder: the file name, or the mode's folder, "/" and the name.
        std::string path;
        // The mode's folder name in a per-mode export.
        std::optional<std::string> modeName;
        std::optional<Phase> phase;
        friend bool operator==(const Item&, const Item&) = default;
    };

    struct Outcome {
        enum class Kind { failed, finished, cancelled };
        Kind kind = Kind::finished;
        // The failure's description, for `failed`.
        std::string message;

        static Outcome failed(std::string message) { return { Kind::failed, std::move(message) }; }
        static Outcome finished() { return { Kind::finished, {} }; }
        static Outcome cancelled() { return { Kind::cancelled, {} }; }
        friend bool operator==(const Outcome&, const Outcome&) = default;
    };

    // What the session runs: writes the files, reporting progress, and returns the files written;
    // it checks the token and throws CancellationError once it is cancelled.
    using Operation = std::function<Task<std::vector<std::filesystem::path>>(BatchExporter::ProgressCallback, CancellationToken)>;

    ExportSession(std::filesystem::path folder, std::vector<Item> items, std::shared_ptr<Clock> clock = Clock::steady());

    const UUID id;
    const std::filesystem::path folder;
    Observed<std::vector<Item>> items;
    Observed<std::vector<std::filesystem::path>> files;
    Observed<std::optional<int>> currentIndex;
    Observed<std::optional<Outcome>> outcome;
    const TimePoint startedAt;
    Observed<std::optional<TimePoint>> finishedAt;

    // Per item, when its first report came.
    const std::unordered_map<int, TimePoint>& startTimes() const { return m_startTimes; }
    // Seconds per finished item, in the order they finished.
    const std::vector<double>& durations() const { return m_durations; }

    int completedCount() const;
    std::optional<Item> currentItem() const;
    // 0…1: finished items plus a share of the current one by its phase.
    double fractionCompleted() const;
    // Seconds, from the average of the last eight files; none before the first file is done
    // and once the export has ended.
    std::optional<double> timeLeft() const;

    void apply(const BatchExporter::Progress& progress);
    void finish(Outcome outcome);

    // Runs `operation` to its end and finishes the session with its outcome; never throws.
    Task<> run(Operation operation);
    // Asks the running operation to stop at its next check.
    void cancel() const { m_cancellation.cancel(); }
    const CancellationToken& cancellationToken() const { return m_cancellation; }

private:
    double secondsSince(TimePoint start) const;

    std::shared_ptr<Clock> m_clock;
    std::unordered_map<int, TimePoint> m_startTimes;
    std::vector<double> m_durations;
    CancellationToken m_cancellation;
};

} // namespace tolvo
