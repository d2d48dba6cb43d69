#include "platform/compression/RawDeflate.h"
#include "platform/compression/RawInflate.h"
#include "render/DeviceAsset.h"
#include "render/DeviceAssetWriter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

using namespace tolvo;

namespace {

using Bytes = std::vector<std::uint8_t>;

// Builds a body record by record, so a test can break any field.
struct Body {
    Bytes bytes;

    Body& u8(std::uint8_t v) { bytes.push_back(v); return *this; }
    Body& u32(std::uint32_t v)
    {
        for (int s = 0; s < 32; s += 8)
            bytes.push_back(static_cast<std::uint8_t>(v >> s));
        return *this;
    }
    Body& f32(float v)
    {
        std::uint32_t bits;
        std::memcpy(&bits, &v, 4);
        return u32(bits);
    }
    Body& name(const std::string& text)
    {
        u8(static_cast<std::uint8_t>(text.size()));
        bytes.insert(bytes.end(), text.begin(), text.end());
        return *this;
    }
    // A part whose vertices lie along x, with normal +z, uv (i, 0) and occlusion 1.
    Body& part(const std::string& partName, std::uint32_t vertexCount, const std::vector<std::uint32_t>& indices)
    {
        name(partName).u32(vertexCount).u32(static_cast<std::uint32_t>(indices.size()));
        for (std::uint32_t i = 0; i < vertexCount; ++i)
            f32(float(i)).f32(0).f32(0).f32(0).f32(0).f32(1).f32(float(i)).f32(0).f32(1);
        for (std::uint32_t index : indices)
            u32(index);
        return *this;
    }
    Bytes file(std::uint32_t version = 2) const { return DeviceAsset::fileWithBody(version, static_cast<std::uint32_t>(bytes.size()), bytes); }
};

std::string failureOf(const Bytes& file)
{
    try {
        DeviceAsset::parse(file);
    } catch (const DeviceAsset::LoadError& error) {
        EXPECT_EQ(error.kind(), DeviceAsset::LoadError::Kind::malformed);
        EXPECT_EQ(std::string(error.what()), "malformed(\"" + error.reason() + "\")");
        return error.reason();
    }
    return "(parsed)";
}

} // namespace

TEST(DeviceAsset, RejectsBrokenFilesWithTheirReason)
{
    Bytes shortFile { 'T', 'L', 'V', 'D', 2, 0, 0, 0, 0, 0, 0 };
    Bytes wrongMagic = Body().u32(0).file();
    wrongMagic[0] = 't';

    Bytes longerBody = Body().u32(0).u8(7).file();
    longerBody[8] = 4; // claims 4 bytes; the stream holds 5

    const struct {
        const char* label;
        Bytes file;
        std::string reason;
    } cases[] = {
        { "short", shortFile, "bad header" },
        { "magic", wrongMagic, "bad header" },
        { "version 1", Body().u32(0).file(1), "version 1" },
        { "version 3", Body().u32(0).file(3), "version 3" },
        { "longer body", longerBody, "body is 5 bytes, expected 4" },
        { "empty body", Body().file(), "truncated" },
        { "header only", Bytes { 'T', 'L', 'V', 'D', 2, 0, 0, 0, 0, 0, 0, 0 }, "truncated" },
        { "header only, size claimed", Bytes { 'T', 'L', 'V', 'D', 2, 0, 0, 0, 9, 0, 0, 0 }, "body is 0 bytes, expected 9" },
        { "cut in a name", Body().u32(1).u8(5).u8('f').file(), "truncated" },
        { "cut in vertices", Body().u32(1).name("frame").u32(3).u32(0).f32(1).file(), "truncated" },
        { "second part missing", Body().u32(2).part("frame", 3, { 0, 1, 2 }).file(), "truncated" },
        // A declared length over the cap is refused before anything is inflated; one at the cap is
        // taken at its word and measured.
        { "body over the cap", DeviceAsset::fileWithBody(2, 0xFFFFFFFF, Body().u32(0).bytes),
          "body of 4294967295 bytes is over the limit of 67108864" },
        { "body at the cap", DeviceAsset::fileWithBody(2, DeviceAsset::maximumBodyLength, Body().u32(0).bytes),
          "body is 4 bytes, expected 67108864" },
        { "huge counts", Body().u32(1).name("frame").u32(0xFFFFFFFF).u32(0xFFFFFFFF).file(), "truncated" },
        { "bad utf-8", Body().u32(1).name("fr\xC3").u32(0).u32(0).file(), "bad name" },
        { "capital", Body().u32(1).part("Frame", 0, {}).file(), "unknown slot Frame" },
        { "index", Body().u32(1).part("frame", 3, { 0, 1, 3 }).file(), "frame: index out of range" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(failureOf(c.file), c.reason) << c.label;

    EXPECT_STREQ(DeviceAsset::LoadError::missing().what(), "missing");
}

TEST(DeviceAsset, DamagedCompressedStreamThrowsTheDecompressorsError)
{
    Bytes file = Body().u32(1).part("screen", 40, {}).file();
    file.resize(file.size() / 2);
    EXPECT_THROW(DeviceAsset::parse(file), DecompressionError);

    Bytes garbage { 'T', 'L', 'V', 'D', 2, 0, 0, 0, 4, 0, 0, 0, 0xFF, 0xFF, 0xFF };
    EXPECT_THROW(DeviceAsset::parse(garbage), DecompressionError);
}

TEST(DeviceAsset, MergesRepeatedSlotsAndKeepsEmptyParts)
{
    const Bytes file = Body().u32(4).part("screen", 4, { 0, 1, 2, 0, 2, 3 }).part("frontGlass", 0, {})
        .part("screen", 3, { 0, 1, 2 }).part("coverGlass", 3, { 2, 1, 0 }).u8(0xAB).file();
    const auto parts = DeviceAsset::parse(file);
    ASSERT_EQ(parts.size(), 3u);
    const MeshData& screen = parts.at(DeviceMaterialSlot::screen);
    EXPECT_EQ(screen.vertices.size(), 7u);
    EXPECT_EQ(screen.indices, (std::vector<std::uint32_t> { 0, 1, 2, 0, 2, 3, 4, 5, 6 }));
    EXPECT_EQ(screen.vertices[5].position, glm::vec3(1, 0, 0));
    EXPECT_TRUE(parts.at(DeviceMaterialSlot::frontGlass).isEmpty());
    EXPECT_EQ(parts.count(DeviceMaterialSlot::frame), 0u);

    EXPECT_TRUE(DeviceAsset::parse(Body().u32(0).file()).empty());
}

TEST(DeviceAsset, WrittenMeshesReadBackUnchanged)
{
    MeshData frame;
    frame.vertices = {
        { { -0.5f, 0.25f, 0.1f }, { 0, 0, 1 }, { 0, 0 }, 1 },
        { { 0.5f, 0.25f, 0.1f }, { 0.6f, 0, 0.8f }, { 1, 0 }, 0.75f },
        { { 0, -0.75f, -0.1f }, { 0, -1, 0 }, { 0.5f, 1 }, 0.5f },
    };
    frame.indices = { 0, 2, 1 };
    MeshData screen = frame;
    screen.indices = { 1, 0, 2, 2, 0, 1 };
    const std::map<DeviceMaterialSlot, MeshData> parts { { DeviceMaterialSlot::frame, frame }, { DeviceMaterialSlot::screen, screen } };
    EXPECT_EQ(DeviceAsset::parse(DeviceAsset::write(parts)), parts);
}

TEST(MeshData, AppendPlacesPositionsAndNormalsAndOffsetsIndices)
{
    MeshData mesh;
    const std::vector<MeshVertex> triangle {
        { { 1, 0, 0 }, { 1, 0, 0 }, { 0, 0 }, 1 },
        { { 0, 1, 0 }, { 0, 1, 0 }, { 1, 0 }, 1 },
        { { 0, 0, 1 }, { 0, 0, 1 }, { 0, 1 }, 0.5f },
    };
    mesh.append(triangle, { 0, 1, 2 }, glm::mat4(1.0f));
    // Stretching x by 2 must tilt a slanted normal towards the other axes, not along x.
    glm::mat4 stretch(1.0f);
    stretch[0][0] = 2;
    stretch[3] = { 0, 0, 5, 1 };
    const std::vector<MeshVertex> slanted { { { 1, 1, 0 }, glm::normalize(glm::vec3(1, 1, 0)), { 0, 0 }, 1 } };
    mesh.append(slanted, { 0, 0, 0 }, stretch);

    EXPECT_EQ(mesh.indices, (std::vector<std::uint32_t> { 0, 1, 2, 3, 3, 3 }));
    EXPECT_EQ(mesh.vertices[3].position, glm::vec3(2, 1, 5));
    const glm::vec3 expected = glm::normalize(glm::vec3(0.5f, 1, 0));
    EXPECT_NEAR(mesh.vertices[3].normal.x, expected.x, 1e-6);
    EXPECT_NEAR(mesh.vertices[3].normal.y, expected.y, 1e-6);
    EXPECT_EQ(mesh.vertices[2].occlusion, 0.5f);
}

TEST(RawInflate, KeepsAtMostTheExpectedBytesButCountsThemAll)
{
    const Bytes data(300000, 'x');
    const Bytes compressed = deflateRaw(data);
    const InflateResult small = inflateRaw(compressed, 10);
    EXPECT_EQ(small.inflatedLength, data.size());
    EXPECT_EQ(small.bytes.size(), 10u);
    const InflateResult huge = inflateRaw(compressed, 0xFFFFFFFF);
    EXPECT_EQ(huge.bytes, data);
}
