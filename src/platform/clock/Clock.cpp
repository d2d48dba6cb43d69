#include "platform/clock/Clock.h"

#include <QTimer>

namespace tolvo {

namespace {

class SteadyTimer final : public ClockTimer {
public:
    SteadyTimer(Clock::Duration delay, std::function<void()> action)
    {
        const auto milliseconds = std::chrono::ceil<std::chrono::milliseconds>(delay).count();
        m_timer.setSingleShot(true);
        m_timer.setTimerType(Qt::PreciseTimer);
        QObject::connect(&m_timer, &QTimer::timeout, std::move(action));
        m_timer.start(static_cast<int>(std::max<long long>(0, milliseconds)));
    }
    void cancel() override { m_timer.stop(); }

private:
    QTimer m_timer;
};

class SteadyClock final : public Clock {
public:
    TimePoint now() const override { return std::chrono::steady_clock::now(); }
    std::unique_ptr<ClockTimer> schedule(Duration delay, std::function<void()> action) override
    {
        return std::make_unique<SteadyTimer>(delay, std::move(action));
    }
};

} // namespace

std::shared_ptr<Clock> Clock::steady()
{
    static const std::shared_ptr<Clock> clock = std::make_shared<SteadyClock>();
    return clock;
}

} // namespace tolvo
