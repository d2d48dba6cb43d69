#include "FuzzTargets.h"

#include "platform/compression/RawDeflate.h"
#include "platform/compression/RawInflate.h"
#include "render/DeviceAsset.h"
#include "render/DeviceAssetWriter.h"

#include <cstring>

namespace tolvo::fuzz {

void meshTarget(Input input)
{
    const bool stored = input.size() >= 4 && std::memcmp(input.data(), "TLVD", 4) == 0;
    std::vector<std::uint8_t> file;
    if (!stored) {
        const std::vector<std::uint8_t> body(input.begin(), input.end());
        file = DeviceAsset::fileWithBody(DeviceAsset::formatVersion, static_cast<std::uint32_t>(body.size()), body);
    }
    const Input bytes = stored ? input : Input(file);

    std::map<DeviceMaterialSlot, MeshData> meshes;
    try {
        meshes = DeviceAsset::parse(bytes);
    } catch (const DeviceAsset::LoadError& error) {
        check(error.kind() == DeviceAsset::LoadError::Kind::malformed, "a file that breaks the format is malformed");
        if (!stored) {
            const std::string& reason = error.reason();
            check(reason.rfind("body ", 0) != 0 && reason != "bad header" && reason.rfind("version ", 0) != 0,
                "a body behind a valid header fails only in the body");
        }
        return;
    } catch (const DecompressionError&) {
        check(stored, "a body compressed here always inflates");
        return;
    }
    for (const auto& [slot, mesh] : meshes)
        for (const std::uint32_t index : mesh.indices)
            check(index < mesh.vertices.size(), "every index names a vertex");
    // What was read writes back and reads the same.
    const auto rewritten = DeviceAsset::parse(DeviceAsset::write(meshes));
    check(rewritten.size() == meshes.size(), "a written mesh file reads back with its parts");
    for (const auto& [slot, mesh] : meshes) {
        const MeshData& again = rewritten.at(slot);
        check(again.indices == mesh.indices && again.vertices.size() == mesh.vertices.size(),
            "a written mesh file reads back unchanged");
    }
}

} // namespace tolvo::fuzz
