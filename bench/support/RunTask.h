#pragma once

#include "platform/async/Task.h"

#include <QCoreApplication>

#include <functional>
#include <optional>

namespace tolvo::bench {

// Runs a task to its end on the main thread's loop; its value, or its error rethrown. Sleeps
// between events as the application's loop does, so the wait takes no core.
template <class T>
T runTask(Task<T> task)
{
    std::optional<std::function<T()>> result;
    std::move(task).start([&](std::function<T()> value) { result = std::move(value); });
    while (!result)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    return (*result)();
}

} // namespace tolvo::bench
