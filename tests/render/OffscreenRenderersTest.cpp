#include "RenderTestScenes.h"

#include "render/OffscreenRenderers.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace tolvo {
namespace {

class OffscreenRenderersTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!test::renderDevice())
            GTEST_SKIP() << "no OpenGL device";
        // No renderer left idle by an earlier test.
        OffscreenRenderers::take(test::renderDevice(), nullptr).discard();
    }

    // A small scene of one phone, turned by `yaw`, showing a screen of `red`.
    static std::shared_ptr<const RenderScene> phoneScene(float yaw, std::uint8_t red)
    {
        auto scene = std::make_shared<RenderScene>();
        scene->size = { 132, 287 };
        scene->background = SceneBackground::color(colorFromBytes(40, 120, 200));
        RenderScene::Device device = test::deviceLayer("iphone-18-pro", glm::vec3(0.0f), { 0, yaw, 0 });
        device.screenImage = test::solidScreenshot(8, 8, red, 40, 40);
        scene->layers = { { device, true } };
        return scene;
    }

    static OffscreenImage render(const OffscreenRenderers::Lease& lease)
    {
        return test::renderScene(lease.renderer(), 132, 287);
    }

    // The same scene through a renderer of its own.
    static OffscreenImage renderFresh(const std::shared_ptr<const RenderScene>& scene)
    {
        return test::renderScene(test::makeRenderer(std::make_shared<RenderScene>(*scene)), 132, 287);
    }
};

TEST_F(OffscreenRenderersTest, APictureLikeTheLastReusesItsShadowsAndDrawsWhatAFreshRendererDraws)
{
    const auto device = test::renderDevice();
    const ViewportRenderer* first = nullptr;
    {
        auto lease = OffscreenRenderers::take(device, phoneScene(-20, 200));
        first = lease.renderer().get();
        render(lease);
    }
    // The same phone with another screen: the shadows stand.
    const auto sameStand = phoneScene(-20, 30);
    {
        auto lease = OffscreenRenderers::take(device, sameStand);
        EXPECT_EQ(lease.renderer().get(), first);
        EXPECT_EQ(render(lease).bytes, renderFresh(sameStand).bytes);
        EXPECT_EQ(lease->shadowPassCount(), 1);
    }
    // Turned otherwise: drawn again.
    const auto turned = phoneScene(25, 30);
    {
        auto lease = OffscreenRenderers::take(device, turned);
        EXPECT_EQ(lease.renderer().get(), first);
        EXPECT_EQ(render(lease).bytes, renderFresh(turned).bytes);
        EXPECT_EQ(lease->shadowPassCount(), 2);
    }
}

TEST_F(OffscreenRenderersTest, ARendererInUseOrDiscardedIsNotHandedOut)
{
    const auto device = test::renderDevice();
    auto held = OffscreenRenderers::take(device, phoneScene(0, 200));
    auto other = OffscreenRenderers::take(device, phoneScene(0, 200));
    EXPECT_NE(held.renderer(), other.renderer());

    // A discarded renderer is let go, not kept for the next picture.
    const std::weak_ptr<ViewportRenderer> discarded = other.renderer();
    other.discard();
    EXPECT_TRUE(discarded.expired());
    const auto next = OffscreenRenderers::take(device, phoneScene(0, 200));
    EXPECT_NE(next.renderer(), held.renderer());
}

TEST_F(OffscreenRenderersTest, RowsToldOfDuringTheReadBackAreFinalAndComeOnceEachInOrder)
{
    // A phone in the middle: the picture around it and the phone's own part are read apart, so
    // a strip is told of only once both parts of it are in.
    const auto scene = phoneScene(-20, 200);
    std::vector<std::pair<int, int>> told;
    std::vector<std::uint8_t> seen;
    const OffscreenImage image = test::renderScene(
        test::makeRenderer(std::make_shared<RenderScene>(*scene)), 132, 287, std::nullopt,
        [&](const OffscreenImage& picture, int first, int end) {
            told.emplace_back(first, end);
            seen.insert(seen.end(), picture.pixel(0, first), picture.pixel(0, end));
        });

    ASSERT_GT(told.size(), 1u);
    int next = 0;
    for (const auto& [first, end] : told) {
        EXPECT_EQ(first, next);
        EXPECT_GT(end, first);
        next = end;
    }
    EXPECT_EQ(next, 287);
    EXPECT_EQ(seen, image.bytes) << "a row changed after it was told of";
    EXPECT_EQ(image.bytes, renderFresh(scene).bytes);
}

} // namespace
} // namespace tolvo
