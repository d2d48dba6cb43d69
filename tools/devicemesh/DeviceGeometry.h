#pragma once

#include "tools/devicemesh/DeviceModel.h"

#include "model/DeviceMaterialSlot.h"
#include "render/MeshData.h"

#include <map>

namespace devicemesh {

// The parts of one model in model units (100 mm), centred on the origin, screen facing +z.
std::map<tolvo::DeviceMaterialSlot, tolvo::MeshData> buildDevice(const DeviceModel& model);

} // namespace devicemesh
