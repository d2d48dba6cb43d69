#include "platform/async/ThreadPool.h"

#include "platform/async/CoreCount.h"

#include <QThreadPool>

namespace tolvo {

namespace {

QThreadPool& pool()
{
    static QThreadPool* instance = [] {
        auto* p = new QThreadPool();
        p->setMaxThreadCount(int(usableCoreCount()));
        return p;
    }();
    return *instance;
}

} // namespace

ThreadPool::ThreadPool() = default;

ThreadPool& ThreadPool::shared()
{
    static ThreadPool instance;
    return instance;
}

void ThreadPool::run(std::function<void()> work)
{
    pool().start(std::move(work));
}

void ThreadPool::waitForDone()
{
    pool().waitForDone();
}

} // namespace tolvo
