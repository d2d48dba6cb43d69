#pragma once

#include <cstddef>

namespace tolvo {

// How many cores this process may run on: those of the calling thread's CPU affinity (a process
// started under taskset, or in a container limited to some cores, gets only those), at least one.
// The worker pool is sized from it, once, when it is first used.
std::size_t usableCoreCount();

} // namespace tolvo
