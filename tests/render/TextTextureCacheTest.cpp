#include "support/GPUTest.h"

#include "render/TextTextureCache.h"

using namespace tolvo;

namespace {

class TextTextureCacheTest : public test::GPUTest {
protected:
    std::shared_ptr<gpu::Texture> draw(const TextContent& content, double scale, const Rect& pixels)
    {
        return cache.texture(layer, content, "Headline", *device, scale, pixels);
    }

    TextTextureCache cache;
    UUID layer;
    TextContent content = [] {
        TextContent c = TextContent::defaultValue();
        c.text = "Plan *every* trip";
        c.fontSize = 40;
        c.width = 300;
        c.height = 100;
        return c;
    }();
    Rect whole { 0, 0, 300, 100 };
};

TEST_F(TextTextureCacheTest, UploadsTheRasterisedTextAsItIs)
{
    const auto texture = draw(content, 1, whole);
    ASSERT_TRUE(texture);
    const auto bitmap = content.renderBitmap(whole, 1);
    ASSERT_TRUE(bitmap);
    EXPECT_EQ(texture->width(), bitmap->width);
    EXPECT_EQ(texture->height(), bitmap->height);
    EXPECT_EQ(texture->pixelFormat(), gpu::PixelFormat::bgra8Unorm);
    EXPECT_EQ(texture->label(), "Text Headline");
    std::vector<std::uint8_t> bytes(bitmap->bytes.size());
    ASSERT_TRUE(texture->getBytes(bytes.data(), std::size_t(bitmap->width) * 4, { 0, 0, bitmap->width, bitmap->height }));
    EXPECT_EQ(bytes, bitmap->bytes);
}

TEST_F(TextTextureCacheTest, RasterisesAgainOnlyWhenContentScaleOrPixelsChange)
{
    const auto first = draw(content, 1, whole);
    ASSERT_TRUE(first);
    EXPECT_EQ(draw(content, 1, whole), first);

    TextContent spaced = content;
    spaced.letterSpacing = 2;
    const auto second = draw(spaced, 1, whole);
    EXPECT_NE(second, first);
    const auto third = draw(spaced, 1, Rect(10, 0, 290, 100));
    EXPECT_NE(third, second);
    const auto fourth = draw(spaced, 2, Rect(10, 0, 290, 100));
    EXPECT_NE(fourth, third);
    EXPECT_EQ(draw(spaced, 2, Rect(10, 0, 290, 100)), fourth);
    EXPECT_EQ(cache.entries().size(), 1u);
}

TEST_F(TextTextureCacheTest, PruningAndEmptyTextDropTheEntry)
{
    const auto first = draw(content, 1, whole);
    ASSERT_TRUE(first);
    cache.prune({ layer });
    EXPECT_EQ(draw(content, 1, whole), first);
    cache.prune({});
    EXPECT_TRUE(cache.entries().empty());
    EXPECT_NE(draw(content, 1, whole), first);

    // A part without a pixel draws nothing and forgets the layer.
    EXPECT_FALSE(draw(content, 1, Rect(0, 0, 0, 0)));
    EXPECT_TRUE(cache.entries().empty());
}

} // namespace
