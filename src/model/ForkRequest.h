#pragma once

#include "platform/uuid/UUID.h"

#include <vector>

namespace tolvo {

// A request to customize layers of a scene for a mode, waiting for the user's answer.
struct ForkRequest {
    UUID id;
    UUID sceneID;
    std::vector<UUID> layerIDs;
    UUID modeID;

    friend bool operator==(const ForkRequest&, const ForkRequest&) = default;
};

} // namespace tolvo
