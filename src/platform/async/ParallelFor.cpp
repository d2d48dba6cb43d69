#include "platform/async/ParallelFor.h"

#include "platform/async/CoreCount.h"
#include "platform/async/ThreadPool.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>

namespace tolvo {

namespace {

// Shared with the helpers, which may start only after the caller has returned: a late helper
// finds no piece left and touches nothing but this.
struct Pieces {
    std::size_t count = 0;
    const std::function<void(std::size_t)>* body = nullptr;
    std::atomic<std::size_t> next { 0 };
    std::mutex mutex;
    std::condition_variable allEnded;
    std::size_t ended = 0;
    std::exception_ptr error;

    void take()
    {
        for (std::size_t i = next.fetch_add(1); i < count; i = next.fetch_add(1)) {
            std::exception_ptr thrown;
            try {
                (*body)(i);
            } catch (...) {
                thrown = std::current_exception();
            }
            std::lock_guard lock(mutex);
            if (thrown && !error)
                error = thrown;
            if (++ended == count)
                allEnded.notify_all();
        }
    }
};

} // namespace

std::size_t parallelWidth()
{
    static const std::size_t width = usableCoreCount();
    return width;
}

void parallelFor(std::size_t count, const std::function<void(std::size_t)>& body)
{
    if (count == 0)
        return;
    auto pieces = std::make_shared<Pieces>();
    pieces->count = count;
    pieces->body = &body;
    const std::size_t helpers = std::min(count, parallelWidth()) - 1;
    for (std::size_t i = 0; i < helpers; ++i)
        ThreadPool::shared().run([pieces] { pieces->take(); });
    pieces->take();
    std::unique_lock lock(pieces->mutex);
    pieces->allEnded.wait(lock, [&] { return pieces->ended == count; });
    if (pieces->error)
        std::rethrow_exception(pieces->error);
}

} // namespace tolvo
