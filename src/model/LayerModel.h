#pragma once

#include "platform/observation/Observable.h"
#include "platform/uuid/UUID.h"

#include <optional>
#include <string>

namespace tolvo {

// What device and text layers have in common: identity, the user's name, visibility and lock.
class LayerModel : public Observable {
public:
    virtual ~LayerModel() = default;

    const UUID id;
    Observed<std::optional<std::string>> customName { this };
    Observed<bool> isVisible { this, true };
    Observed<bool> isLocked { this, false };

    // The name lists show when the layer has no custom name.
    virtual std::string displayName() const = 0;

protected:
    explicit LayerModel(const UUID& id) : id(id) {}
    void copyCommonFields(const LayerModel& source)
    {
        customName.set(source.customName.get());
        isVisible.set(source.isVisible.get());
        isLocked.set(source.isLocked.get());
    }
};

} // namespace tolvo
