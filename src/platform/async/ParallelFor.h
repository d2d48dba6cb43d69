#pragma once

#include <cstddef>
#include <functional>

namespace tolvo {

// Runs `body(i)` for every i below `count` on the worker pool, the calling thread taking part,
// and returns when all have run. The caller takes pieces itself instead of only waiting, so it
// finishes even when every worker is busy (or is itself the caller): pool work may call it.
// The first exception a piece throws is rethrown here once all pieces have ended.
void parallelFor(std::size_t count, const std::function<void(std::size_t)>& body);

// How many threads parallelFor can keep busy at once: the pool's workers.
std::size_t parallelWidth();

} // namespace tolvo
