#pragma once

#include "model/DeviceMaterialSlot.h"
#include "render/MeshData.h"

#include <cstdint>
#include <map>
#include <span>
#include <stdexcept>
#include <string>

namespace tolvo {

// The mesh file of a catalog device: a 12-byte header ("TLVD", version 2, inflated size,
// little-endian) and a raw DEFLATE body of named parts with vertices and indices.
namespace DeviceAsset {

class LoadError : public std::runtime_error {
public:
    enum class Kind { malformed, missing };

    static LoadError malformed(std::string reason);
    static LoadError missing();

    Kind kind() const { return m_kind; }
    // The short reason of a malformed file; empty for a missing one.
    const std::string& reason() const { return m_reason; }
    // what() is the printed form: malformed("truncated") or missing.

private:
    LoadError(Kind kind, std::string reason);

    Kind m_kind;
    std::string m_reason;
};

inline constexpr std::uint32_t formatVersion = 2;
// The longest body a file may declare: far above the devices' own (about 2 MB inflated).
inline constexpr std::uint32_t maximumBodyLength = 64u * 1024 * 1024;

// The meshes of one file by slot; slots the file does not name are absent. Throws LoadError
// for a file that breaks the format, DecompressionError for a body that does not inflate.
std::map<DeviceMaterialSlot, MeshData> parse(std::span<const std::uint8_t> data);

} // namespace DeviceAsset

} // namespace tolvo
