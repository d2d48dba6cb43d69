#include "FuzzTargets.h"

namespace tolvo::fuzz {

void check(bool holds, const char* promise)
{
    if (!holds)
        throw InvariantBroken(promise);
}

} // namespace tolvo::fuzz
