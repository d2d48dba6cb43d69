#pragma once

#include "platform/uuid/UUID.h"

#include <unordered_set>

namespace tolvo {

// A request to export some scenes: the picker is shown for it, starting with these scenes chosen.
struct ExportRequest {
    UUID id;
    std::unordered_set<UUID> sceneIDs;
    friend bool operator==(const ExportRequest&, const ExportRequest&) = default;
};

} // namespace tolvo
