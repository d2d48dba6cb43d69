#include "data/DocumentModes.h"

#include "data/UniqueName.h"
#include "model/StringFunctions.h"
#include "platform/localized/Localized.h"

#include <QString>
#include <algorithm>
#include <unordered_set>

namespace tolvo {

DocumentModes::DocumentModes(const std::vector<DataMode>& given, std::optional<UUID> activeID)
{
    const std::vector<DataMode> list = given.empty() ? std::vector<DataMode> { DataMode { UUID(), DataMode::defaultName() } } : given;
    activeModeID.set(list.front().id);
    for (const DataMode& mode : list) {
        const std::string name = uniqueModeName(mode.name);
        modes.mutate([&](auto& modes) { modes.push_back(DataMode { mode.id, name }); });
    }
    if (activeID && std::any_of(list.begin(), list.end(), [&](const DataMode& m) { return m.id == *activeID; }))
        activeModeID.set(*activeID);
}

void DocumentModes::restore(std::vector<DataMode> list, const UUID& activeID)
{
    if (list.empty())
        list.push_back(DataMode { UUID(), localized("Default") });
    const bool known = std::any_of(list.begin(), list.end(), [&](const DataMode& m) { return m.id == activeID; });
    const UUID target = known ? activeID : list.front().id;
    modes.set(std::move(list));
    activeModeID.set(target);
}

std::string DocumentModes::uniqueModeName(std::string_view proposed, std::optional<UUID> leavingOut) const
{
    std::unordered_set<std::string> taken;
    for (const DataMode& mode : modes.get()) {
        if (mode.id != leavingOut)
            taken.insert(mode.name);
    }
    return uniqueName(proposed, localized("Default"), taken);
}

DataMode DocumentModes::activeMode() const
{
    if (auto active = mode(activeModeID.get()))
        return *active;
    return baseMode();
}

std::optional<DataMode> DocumentModes::mode(std::optional<UUID> id) const
{
    if (!id)
        return std::nullopt;
    for (const DataMode& mode : modes.get()) {
        if (mode.id == *id)
            return mode;
    }
    return std::nullopt;
}

std::optional<DataMode> DocumentModes::modeNamed(std::string_view name) const
{
    const QString wanted = QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
    for (const DataMode& mode : modes.get()) {
        if (QString::fromStdString(mode.name).compare(wanted, Qt::CaseInsensitive) == 0)
            return mode;
    }
    return std::nullopt;
}

const DataMode& DocumentModes::baseMode() const
{
    return modes.get().front();
}

bool DocumentModes::isBaseModeActive() const
{
    return activeModeID.get() == baseMode().id;
}

std::optional<std::size_t> DocumentModes::indexOf(const UUID& id) const
{
    const auto& list = modes.get();
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list[i].id == id)
            return i;
    }
    return std::nullopt;
}

void DocumentModes::selectMode(const UUID& id)
{
    if (indexOf(id))
        activeModeID.set(id);
}

DataMode DocumentModes::addMode(std::string_view name, const UUID& id)
{
    DataMode mode { id, uniqueModeName(name) };
    modes.mutate([&](auto& modes) { modes.push_back(mode); });
    return mode;
}

void DocumentModes::renameMode(const UUID& id, std::string_view name)
{
    const auto index = indexOf(id);
    if (!index)
        return;
    const std::string trimmed = trimmingWhitespaceAndNewlines(name);
    if (trimmed.empty() || trimmed == modes.get()[*index].name)
        return;
    const std::string unique = uniqueModeName(trimmed, id);
    modes.mutate([&](auto& modes) { modes[*index].name = unique; });
}

void DocumentModes::removeMode(UUID id)
{
    if (modes.get().size() < 2)
        return;
    const auto index = indexOf(id);
    if (!index)
        return;
    modes.mutate([&](auto& modes) { modes.erase(modes.begin() + static_cast<std::ptrdiff_t>(*index)); });
    if (activeModeID.get() == id)
        activeModeID.set(modes.get().front().id);
}

void DocumentModes::moveMode(const UUID& id, std::int64_t targetIndex)
{
    const auto index = indexOf(id);
    if (!index)
        return;
    const auto last = static_cast<std::int64_t>(modes.get().size()) - 1;
    const auto target = static_cast<std::size_t>(std::clamp<std::int64_t>(targetIndex, 0, last));
    if (target == *index)
        return;
    DataMode moving = modes.get()[*index];
    modes.mutate([&](auto& modes) { modes.erase(modes.begin() + static_cast<std::ptrdiff_t>(*index)); });
    modes.mutate([&](auto& modes) { modes.insert(modes.begin() + static_cast<std::ptrdiff_t>(target), std::move(moving)); });
}

} // namespace tolvo
