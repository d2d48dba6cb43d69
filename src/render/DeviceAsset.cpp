#include "render/DeviceAsset.h"

#include "platform/compression/RawInflate.h"
#include "platform/text/UTF8.h"

#include <cstring>
#include <limits>
#include <string_view>

namespace tolvo::DeviceAsset {

LoadError::LoadError(Kind kind, std::string reason)
    : std::runtime_error(kind == Kind::missing ? std::string("missing") : "malformed(\"" + reason + "\")")
    , m_kind(kind)
    , m_reason(std::move(reason))
{
}

LoadError LoadError::malformed(std::string reason) { return LoadError(Kind::malformed, std::move(reason)); }

LoadError LoadError::missing() { return LoadError(Kind::missing, {}); }

namespace {

constexpr std::size_t headerSize = 12;
constexpr std::size_t fileVertexSize = 36;

std::uint32_t readUInt32(const std::uint8_t* p)
{
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
}

float readFloat(const std::uint8_t* p)
{
    const std::uint32_t bits = readUInt32(p);
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// Reads the body front to back; every read checks what remains before it takes or allocates anything.
class BodyReader {
public:
    explicit BodyReader(std::span<const std::uint8_t> body) : m_body(body) {}

    const std::uint8_t* take(std::uint64_t count)
    {
        if (count > m_body.size() - m_offset)
            throw LoadError::malformed("truncated");
        const std::uint8_t* p = m_body.data() + m_offset;
        m_offset += static_cast<std::size_t>(count);
        return p;
    }
    std::uint8_t uint8() { return *take(1); }
    std::uint32_t uint32() { return readUInt32(take(4)); }

private:
    std::span<const std::uint8_t> m_body;
    std::size_t m_offset = 0;
};

} // namespace

std::map<DeviceMaterialSlot, MeshData> parse(std::span<const std::uint8_t> data)
{
    if (data.size() < headerSize || std::memcmp(data.data(), "TLVD", 4) != 0)
        throw LoadError::malformed("bad header");
    const std::uint32_t version = readUInt32(data.data() + 4);
    if (version != formatVersion)
        throw LoadError::malformed("version " + std::to_string(version));
    const std::uint32_t expected = readUInt32(data.data() + 8);
    // Refused before inflating: a small file of a highly compressible stream could otherwise make
    // the reader produce gigabytes only to find the length wrong.
    if (expected > maximumBodyLength)
        throw LoadError::malformed("body of " + std::to_string(expected) + " bytes is over the limit of "
                                   + std::to_string(maximumBodyLength));

    const InflateResult inflated = inflateRaw(data.subspan(headerSize), expected);
    if (inflated.inflatedLength != expected)
        throw LoadError::malformed("body is " + std::to_string(inflated.inflatedLength) + " bytes, expected "
                                   + std::to_string(expected));

    BodyReader body(inflated.bytes);
    std::map<DeviceMaterialSlot, MeshData> result;
    const std::uint32_t partCount = body.uint32();
    for (std::uint32_t part = 0; part < partCount; ++part) {
        const std::uint8_t nameLength = body.uint8();
        const auto* nameBytes = reinterpret_cast<const char*>(body.take(nameLength));
        const std::string name(nameBytes, nameLength);
        if (!isValidUTF8(name))
            throw LoadError::malformed("bad name");
        const auto slot = enumFromString<DeviceMaterialSlot>(name);
        if (!slot)
            throw LoadError::malformed("unknown slot " + name);

        const std::uint32_t vertexCount = body.uint32();
        const std::uint32_t indexCount = body.uint32();
        const std::uint8_t* vertexBytes = body.take(std::uint64_t(vertexCount) * fileVertexSize);
        const std::uint8_t* indexBytes = body.take(std::uint64_t(indexCount) * 4);

        std::vector<MeshVertex> vertices(vertexCount);
        for (std::uint32_t v = 0; v < vertexCount; ++v) {
            const std::uint8_t* p = vertexBytes + std::size_t(v) * fileVertexSize;
            MeshVertex& vertex = vertices[v];
            vertex.position = { readFloat(p), readFloat(p + 4), readFloat(p + 8) };
            vertex.normal = { readFloat(p + 12), readFloat(p + 16), readFloat(p + 20) };
            vertex.uv = { readFloat(p + 24), readFloat(p + 28) };
            vertex.occlusion = readFloat(p + 32);
        }
        std::vector<std::uint32_t> indices(indexCount);
        for (std::uint32_t i = 0; i < indexCount; ++i) {
            indices[i] = readUInt32(indexBytes + std::size_t(i) * 4);
            if (indices[i] >= vertexCount)
                throw LoadError::malformed(name + ": index out of range");
        }

        MeshData& mesh = result[*slot];
        if (mesh.vertices.size() + vertexCount > std::numeric_limits<std::uint32_t>::max())
            throw LoadError::malformed(name + ": too many vertices");
        mesh.append(vertices, indices, glm::mat4(1.0f));
    }
    return result;
}

} // namespace tolvo::DeviceAsset
