#pragma once

#include <string>
#include <string_view>
#include <unordered_set>

namespace tolvo {

// `proposed` (or `fallback` when it is blank) made unique against `taken` by appending " 2",
// " 3", …; names compare case-sensitively and a non-blank proposal is kept untrimmed.
std::string uniqueName(std::string_view proposed, std::string_view fallback, const std::unordered_set<std::string>& taken);

} // namespace tolvo
