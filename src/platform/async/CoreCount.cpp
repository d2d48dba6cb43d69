#include "platform/async/CoreCount.h"

#include <sched.h>

#include <algorithm>
#include <cerrno>
#include <thread>

namespace tolvo {

std::size_t usableCoreCount()
{
    // The kernel refuses a set smaller than its own: grow it until it fits.
    for (int cpus = 1024; cpus <= (1 << 20); cpus *= 2) {
        cpu_set_t* set = CPU_ALLOC(cpus);
        if (!set)
            break;
        const std::size_t size = CPU_ALLOC_SIZE(cpus);
        CPU_ZERO_S(size, set);
        const int result = sched_getaffinity(0, size, set);
        const int count = result == 0 ? CPU_COUNT_S(size, set) : 0;
        const bool tooSmall = result != 0 && errno == EINVAL;
        CPU_FREE(set);
        if (count > 0)
            return std::size_t(count);
        if (!tooSmall)
            break;
    }
    return std::max<std::size_t>(1, std::thread::hardware_concurrency());
}

} // namespace tolvo
