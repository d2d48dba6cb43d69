#include "FuzzTargets.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    tolvo::fuzz::imageTarget({ data, size });
    return 0;
}
