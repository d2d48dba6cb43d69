/*
 * Converts the stored text of recent fonts to a list and back, and filters family names for a
 * search. Nothing here keeps state or touches the settings; the caller passes in the text, the
 * installed test and the lists.
 */
#include "inspector/FontFamilyList.h"

#include "platform/localized/Localized.h"

#include <algorithm>

namespace tolvo {

std::vector<std::string> recentFontFamilies(std::string_view stored, const std::function<bool(const std::string&)>& isInstalled)
{
    std::vector<std::string> recent;
    std::size_t start = 0;
    // Empty text or a trailing line feed leaves a last empty piece at start == size, which is
    // dropped; start then passes the size and the loop ends.
    while (start <= stored.size()) {
        std::size_t end = stored.find('\n', start);
        if (end == std::string_view::npos)
            end = stored.size();
        std::string name(stored.substr(start, end - start));
        if (!name.empty() && isInstalled(name))
            recent.push_back(std::move(name));
        start = end + 1;
    }
    return recent;
}

std::string recentFontFamiliesAfterPick(const std::string& family, const std::vector<std::string>& recent)
{
    std::vector<std::string> names { family };
    for (const std::string& name : recent) {
        // The limit counts the new pick too. Picking B from A, B, C gives B, A, C.
        if (names.size() == recentFontFamilyLimit)
            break;
        if (name != family)
            names.push_back(name);
    }
    std::string joined;
    for (const std::string& name : names) {
        if (!joined.empty())
            joined += '\n';
        joined += name;
    }
    return joined;
}

std::vector<std::string> fontFamiliesMatching(const std::vector<std::string>& families, const QString& query)
{
    const QString trimmed = query.trimmed();
    if (trimmed.isEmpty())
        return families;
    // Case folded as the user's language folds it (a dotted capital I in Turkish, for one).
    const QLocale locale = currentLocale();
    const QString folded = locale.toLower(trimmed);
    std::vector<std::string> shown;
    for (const std::string& family : families)
        if (locale.toLower(QString::fromStdString(family)).contains(folded))
            shown.push_back(family);
    // Matches keep the order of the given list.
    return shown;
}

} // namespace tolvo
