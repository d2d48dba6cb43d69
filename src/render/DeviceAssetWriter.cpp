#include "render/DeviceAssetWriter.h"

#include "platform/compression/RawDeflate.h"
#include "render/DeviceAsset.h"

#include <cstring>

namespace tolvo::DeviceAsset {

namespace {

void putUInt32(std::vector<std::uint8_t>& out, std::uint32_t value)
{
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<std::uint8_t>(value >> shift));
}

void putFloat(std::vector<std::uint8_t>& out, float value)
{
    std::uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    putUInt32(out, bits);
}

} // namespace

std::vector<std::uint8_t> encodeBody(const std::map<DeviceMaterialSlot, MeshData>& parts)
{
    std::vector<std::uint8_t> body;
    putUInt32(body, static_cast<std::uint32_t>(parts.size()));
    for (const auto& [slot, mesh] : parts) {
        const std::string_view name = toString(slot);
        body.push_back(static_cast<std::uint8_t>(name.size()));
        body.insert(body.end(), name.begin(), name.end());
        putUInt32(body, static_cast<std::uint32_t>(mesh.vertices.size()));
        putUInt32(body, static_cast<std::uint32_t>(mesh.indices.size()));
        for (const MeshVertex& v : mesh.vertices) {
            for (float f : { v.position.x, v.position.y, v.position.z, v.normal.x, v.normal.y, v.normal.z, v.uv.x, v.uv.y, v.occlusion })
                putFloat(body, f);
        }
        for (std::uint32_t index : mesh.indices)
            putUInt32(body, index);
    }
    return body;
}

std::vector<std::uint8_t> fileWithBody(std::uint32_t version, std::uint32_t inflatedSize, const std::vector<std::uint8_t>& body)
{
    std::vector<std::uint8_t> file { 'T', 'L', 'V', 'D' };
    putUInt32(file, version);
    putUInt32(file, inflatedSize);
    const std::vector<std::uint8_t> compressed = deflateRaw(body);
    file.insert(file.end(), compressed.begin(), compressed.end());
    return file;
}

std::vector<std::uint8_t> write(const std::map<DeviceMaterialSlot, MeshData>& parts)
{
    const std::vector<std::uint8_t> body = encodeBody(parts);
    return fileWithBody(formatVersion, static_cast<std::uint32_t>(body.size()), body);
}

} // namespace tolvo::DeviceAsset
