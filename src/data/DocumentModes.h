#pragma once

#include "data/DataMode.h"
#include "platform/observation/Observable.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tolvo {

// The project's ordered modes and the active one; one object shared by the document and every
// collection. The first mode is the base mode and there is always at least one.
class DocumentModes : public Observable {
public:
    // An empty list gives one mode named DataMode::defaultName(). Names are made unique in
    // order; an active id not in the list leaves the first mode active.
    explicit DocumentModes(const std::vector<DataMode>& modes = {}, std::optional<UUID> activeID = std::nullopt);

    Observed<std::vector<DataMode>> modes { this };
    Observed<UUID> activeModeID { this };

    // Puts stored modes back as they are (duplicate names included), notifying only what differs.
    void restore(std::vector<DataMode> modes, const UUID& activeID);

    std::string uniqueModeName(std::string_view proposed, std::optional<UUID> leavingOut = std::nullopt) const;

    DataMode activeMode() const;
    std::optional<DataMode> mode(std::optional<UUID> id) const;
    // Compares names ignoring case.
    std::optional<DataMode> modeNamed(std::string_view name) const;
    const DataMode& baseMode() const;
    bool isBaseModeActive() const;

    void selectMode(const UUID& id);
    DataMode addMode(std::string_view name, const UUID& id);
    void renameMode(const UUID& id, std::string_view name);
    void removeMode(UUID id);
    void moveMode(const UUID& id, std::int64_t targetIndex);

private:
    std::optional<std::size_t> indexOf(const UUID& id) const;
};

} // namespace tolvo
