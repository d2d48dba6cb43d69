#pragma once

#include "model/DeviceMaterialSlot.h"
#include "render/MeshData.h"

#include <cstdint>
#include <map>
#include <vector>

namespace tolvo::DeviceAsset {

// The body of a mesh file before compression: the part count, then one record per slot.
std::vector<std::uint8_t> encodeBody(const std::map<DeviceMaterialSlot, MeshData>& parts);

// A whole mesh file: the header and the compressed body.
std::vector<std::uint8_t> write(const std::map<DeviceMaterialSlot, MeshData>& parts);
std::vector<std::uint8_t> fileWithBody(std::uint32_t version, std::uint32_t inflatedSize,
                                       const std::vector<std::uint8_t>& body);

} // namespace tolvo::DeviceAsset
