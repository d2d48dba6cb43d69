#pragma once

#include <QString>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tolvo {

// How many recently picked families are remembered.
inline constexpr std::size_t recentFontFamilyLimit = 6;

// The recently picked families as the picker shows them: the stored text split at line feeds,
// empty pieces dropped, keeping the installed families only, in stored order.
std::vector<std::string> recentFontFamilies(std::string_view stored, const std::function<bool(const std::string&)>& isInstalled);

// The stored text after picking `family`: it comes first, followed by the shown recent families
// other than it, at most six in all, joined with line feeds.
std::string recentFontFamiliesAfterPick(const std::string& family, const std::vector<std::string>& recent);

// The families a search shows: every one for a query that is blank once trimmed, else those that
// contain the trimmed query, ignoring case.
std::vector<std::string> fontFamiliesMatching(const std::vector<std::string>& families, const QString& query);

} // namespace tolvo
