/*
 * Derives what mode lists and tooltips say from the document, without changing it. Counts of text
 * problems become a short line, and the scenes' fork maps, keyed by mode, tell which modes have
 * customized layers. modeRowStates() gathers the facts for each mode and scans the scenes again
 * for every row.
 */
#include "dataui/ModeSummaries.h"

#include "model/MockupDocument.h"
#include "platform/localized/Localized.h"

#include <algorithm>

namespace tolvo {

// A count of zero or less adds no part. Counts of 1 and 4 give "1 doesn’t fit · 4 to translate",
// and 0 and 0 give no text rather than an empty one.
std::optional<std::string> modeHealthSummary(std::int64_t overflowing, std::int64_t untranslated)
{
    std::vector<std::string> parts;
    if (overflowing >= 1)
        parts.push_back(overflowing == 1 ? localized("%lld doesn’t fit", ShownCount(overflowing)) : localized("%lld don’t fit", ShownCount(overflowing)));
    if (untranslated > 0)
        parts.push_back(localized("%lld to translate", ShownCount(untranslated)));
    if (parts.empty())
        return std::nullopt;
    std::string joined = parts.front();
    for (std::size_t i = 1; i < parts.size(); ++i)
        joined += " · " + parts[i];
    return joined;
}

bool modeHasForks(const MockupDocument& document, const UUID& modeID)
{
    const auto& scenes = document.scenes.get();
    return std::any_of(scenes.begin(), scenes.end(), [&](const auto& scene) {
        const MockupScene::ForkMap& forks = scene->forks.get();
        const auto entry = forks.find(modeID);
        // An entry that holds nothing counts as no customization, which agrees with
        // customizedLayerCount() answering 0 for it.
        return entry != forks.end() && !entry->second.empty();
    });
}

std::int64_t customizedLayerCount(const MockupDocument& document, const UUID& modeID)
{
    std::int64_t count = 0;
    for (const auto& scene : document.scenes.get()) {
        const MockupScene::ForkMap& forks = scene->forks.get();
        if (const auto entry = forks.find(modeID); entry != forks.end())
            count += std::int64_t(entry->second.size());
    }
    return count;
}

std::vector<ModeRowState> modeRowStates(const MockupDocument& document)
{
    const std::vector<DataMode>& modes = document.modes->modes.get();
    const UUID active = document.modes->activeMode().id;
    std::vector<ModeRowState> rows;
    rows.reserve(modes.size());
    for (std::size_t i = 0; i < modes.size(); ++i) {
        const DataMode& mode = modes[i];
        // The default mode is known by its place alone: whichever mode is first in the list.
        rows.push_back({ mode, i == 0, mode.id == active, document.modeHealth(mode.id), modeHasForks(document, mode.id) });
    }
    return rows;
}

std::string modeSwitcherTooltip(const std::string& name, bool isDefaultMode)
{
    return isDefaultMode ? localized("Showing %@, the default mode. Click to switch or add modes.", name)
                         : localized("Showing %@. Click to switch or add modes.", name);
}

} // namespace tolvo
