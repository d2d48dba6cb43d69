#include "platform/mainqueue/MainQueue.h"

#include <QCoreApplication>
#include <QThread>
#include <QTimer>
#include <deque>
#include <mutex>

namespace tolvo {

namespace {

// One queue for every thread keeps a total order, and a single scheduled drain per batch keeps
// the event queue short when a worker posts many closures at once.
struct Queue {
    std::mutex mutex;
    std::deque<MainQueue::Closure> closures;
    bool drainScheduled = false;
};

Queue& queue()
{
    static Queue instance;
    return instance;
}

// Runs only the closures queued when it starts, so a closure that posts another lets the event
// loop breathe in between; popping one at a time keeps the order when a closure spins a nested
// event loop that drains too.
void drain()
{
    Queue& q = queue();
    std::size_t count = 0;
    {
        std::lock_guard lock(q.mutex);
        q.drainScheduled = false;
        count = q.closures.size();
    }
    for (; count > 0; --count) {
        MainQueue::Closure closure;
        {
            std::lock_guard lock(q.mutex);
            if (q.closures.empty())
                return;
            closure = std::move(q.closures.front());
            q.closures.pop_front();
        }
        closure();
    }
}

// Called with the lock held.
void scheduleDrainLocked(Queue& q)
{
    QCoreApplication* app = QCoreApplication::instance();
    if (q.drainScheduled || !app || q.closures.empty())
        return;
    q.drainScheduled = true;
    QMetaObject::invokeMethod(app, &drain, Qt::QueuedConnection);
}

void scheduleAtStartup()
{
    Queue& q = queue();
    std::lock_guard lock(q.mutex);
    q.drainScheduled = false;
    scheduleDrainLocked(q);
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(scheduleAtStartup)

void MainQueue::post(Closure closure)
{
    Queue& q = queue();
    std::lock_guard lock(q.mutex);
    q.closures.push_back(std::move(closure));
    scheduleDrainLocked(q);
}

void MainQueue::postDelayed(int milliseconds, Closure closure)
{
    if (isMainThread()) {
        QTimer::singleShot(milliseconds, QCoreApplication::instance(), std::move(closure));
        return;
    }
    // A timer must be started on the thread that owns it, so the main thread starts it.
    post([milliseconds, closure = std::move(closure)]() mutable {
        QTimer::singleShot(milliseconds, QCoreApplication::instance(), std::move(closure));
    });
}

bool MainQueue::isMainThread()
{
    const QCoreApplication* app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

} // namespace tolvo
