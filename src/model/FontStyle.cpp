/*
 * Wraps the installed fonts reported by FontManager as FontStyle values, moving each face's
 * strings across in the order given, and hashes those values.
 */
#include "model/FontStyle.h"

#include "platform/hashing/Hasher.h"
#include "platform/text/FontManager.h"

namespace tolvo {

std::vector<std::string> FontStyle::availableFamilies() { return FontManager::availableFamilies(); }

std::vector<FontStyle> FontStyle::members(std::string_view family)
{
    std::vector<FontStyle> styles;
    for (auto& face : FontManager::members(family))
        styles.push_back({ std::move(face.postScriptName), std::move(face.styleName), face.weight });
    return styles;
}

} // namespace tolvo

// Combines the same three fields that equality compares, so equal styles get equal hashes.
std::size_t std::hash<tolvo::FontStyle>::operator()(const tolvo::FontStyle& style) const noexcept
{
    tolvo::Hasher hasher;
    hasher.combine(std::string_view(style.postScriptName));
    hasher.combine(std::string_view(style.name));
    hasher.combine(style.weight);
    return hasher.finalize();
}
