#include "support/GPUTest.h"

#include "platform/gpu/RenderError.h"
#include "render/ScreenTextureCache.h"

#include <vector>

using namespace tolvo;

namespace {

ImageAsset solidImage(std::uint8_t red, int width = 4, int height = 2)
{
    auto bitmap = std::make_shared<RGBAImage>();
    bitmap->width = width;
    bitmap->height = height;
    for (int i = 0; i < width * height; ++i)
        bitmap->bytes.insert(bitmap->bytes.end(), { red, 40, 80, 255 });
    ImageAsset asset;
    asset.image = std::move(bitmap);
    asset.name = "Shot " + std::to_string(red) + ".png";
    return asset;
}

class ScreenTextureCacheTest : public test::GPUTest {
protected:
    void SetUp() override
    {
        test::GPUTest::SetUp();
        if (!IsSkipped() && !HasFatalFailure())
            cache = std::make_unique<ScreenTextureCache>(device);
    }

    std::unique_ptr<ScreenTextureCache> cache;
};

TEST_F(ScreenTextureCacheTest, UploadsOnceWithAFullMipmapChain)
{
    const ImageAsset shot = solidImage(200);
    const auto texture = cache->texture(shot);
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->label(), "Screen Shot 200.png");
    EXPECT_EQ(texture->pixelFormat(), gpu::PixelFormat::rgba8Unorm_srgb);
    EXPECT_EQ(texture->mipmapLevelCount(), 3);
    std::uint8_t smallest[4] = {};
    ASSERT_TRUE(texture->getBytes(smallest, 4, { 0, 0, 1, 1 }, 2));
    EXPECT_NEAR(smallest[0], 200, 1);
    EXPECT_NEAR(smallest[2], 80, 1);

    // The same image on a second device of the frame is the same texture, and stays the newest.
    const ImageAsset other = solidImage(10);
    cache->texture(other);
    EXPECT_EQ(cache->texture(shot), texture);
    EXPECT_EQ(cache->recent(), (std::vector<UUID> { other.id, shot.id }));
}

TEST_F(ScreenTextureCacheTest, KeepsTheSixteenMostRecentlyUsed)
{
    std::vector<ImageAsset> shots;
    for (int i = 0; i < 17; ++i)
        shots.push_back(solidImage(std::uint8_t(i), 1, 1));
    const auto firstTexture = cache->texture(shots[0]);
    for (int i = 1; i < 17; ++i)
        ASSERT_TRUE(cache->texture(shots[i]));
    ASSERT_EQ(cache->recent().size(), 16u);
    EXPECT_EQ(cache->recent().front(), shots[1].id);

    const auto again = cache->texture(shots[0]);
    EXPECT_NE(again, firstTexture);
    EXPECT_EQ(cache->recent().front(), shots[2].id);
    EXPECT_EQ(cache->recent().back(), shots[0].id);
}

TEST_F(ScreenTextureCacheTest, AnImageWithoutPixelsGivesNothingAndTheFallbackIsOpaqueBlack)
{
    ImageAsset empty = solidImage(1);
    empty.image = nullptr;
    ImageAsset truncated = solidImage(2);
    auto shortBitmap = std::make_shared<RGBAImage>(*truncated.image);
    shortBitmap->bytes.resize(8);
    truncated.image = shortBitmap;
    EXPECT_FALSE(cache->texture(empty));
    EXPECT_FALSE(cache->texture(truncated));
    EXPECT_TRUE(cache->recent().empty());

    // A new id is a new upload even when the pixels are the same.
    ImageAsset first = solidImage(3);
    ImageAsset copy = first;
    copy.id = UUID();
    EXPECT_NE(cache->texture(first), cache->texture(copy));

    const auto& fallback = cache->fallback();
    ASSERT_TRUE(fallback);
    std::uint8_t pixel[4] = { 9, 9, 9, 9 };
    ASSERT_TRUE(fallback->getBytes(pixel, 4, { 0, 0, 1, 1 }));
    EXPECT_EQ(std::vector<std::uint8_t>(pixel, pixel + 4), (std::vector<std::uint8_t> { 0, 0, 0, 255 }));
}

TEST_F(ScreenTextureCacheTest, FailedMipmapsAreAnErrorAndLeaveNothingCached)
{
    const ImageAsset shot = solidImage(120);
    cache->setBeforeUploadCommit([](gpu::CommandBuffer& commandBuffer) { commandBuffer.recordError("simulated fault"); });
    try {
        cache->texture(shot);
        ADD_FAILURE() << "a texture whose mipmaps failed was returned";
    } catch (const RenderError& error) {
        EXPECT_EQ(error.errorCase(), RenderError::Case::textureAllocationFailed);
        EXPECT_STREQ(error.what(), "Could not allocate texture Screen Shot 120.png.");
    }
    EXPECT_TRUE(cache->recent().empty());

    // The next use uploads the image again.
    cache->setBeforeUploadCommit(nullptr);
    EXPECT_TRUE(cache->texture(shot));
    EXPECT_EQ(cache->recent(), (std::vector<UUID> { shot.id }));
}

} // namespace
