#include "platform/async/CoreCount.h"

#include <gtest/gtest.h>

#include <pthread.h>
#include <sched.h>

#include <thread>
#include <vector>

using namespace tolvo;

namespace {

// The cores the process may use now, by number.
std::vector<int> allowedCores()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    std::vector<int> cores;
    if (sched_getaffinity(0, sizeof(set), &set) == 0) {
        for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
            if (CPU_ISSET(cpu, &set))
                cores.push_back(cpu);
        }
    }
    return cores;
}

// usableCoreCount() asked on a thread of its own, pinned to the first `count` allowed cores.
std::size_t countPinnedTo(const std::vector<int>& cores, std::size_t count)
{
    std::size_t answer = 0;
    std::thread pinned([&] {
        cpu_set_t set;
        CPU_ZERO(&set);
        for (std::size_t i = 0; i < count; ++i)
            CPU_SET(cores[i], &set);
        if (pthread_setaffinity_np(pthread_self(), sizeof(set), &set) == 0)
            answer = usableCoreCount();
    });
    pinned.join();
    return answer;
}

} // namespace

TEST(CoreCount, FollowsTheCoresTheProcessIsPinnedTo)
{
    const std::vector<int> cores = allowedCores();
    ASSERT_FALSE(cores.empty());
    EXPECT_EQ(usableCoreCount(), cores.size());
    EXPECT_LE(usableCoreCount(), std::max(1u, std::thread::hardware_concurrency()));
    EXPECT_EQ(countPinnedTo(cores, 1), 1u);
    if (cores.size() >= 2) {
        EXPECT_EQ(countPinnedTo(cores, 2), 2u);
    }
}
