#include "data/UniqueName.h"

#include "model/StringFunctions.h"

namespace tolvo {

std::string uniqueName(std::string_view proposed, std::string_view fallback, const std::unordered_set<std::string>& taken)
{
    const std::string base(isBlank(proposed) ? fallback : proposed);
    if (!taken.contains(base))
        return base;
    for (long long number = 2;; ++number) {
        std::string candidate = base + " " + std::to_string(number);
        if (!taken.contains(candidate))
            return candidate;
    }
}

} // namespace tolvo
