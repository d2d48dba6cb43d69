#include "render/DepthSlice.h"
#include "render/SceneUniforms.h"
#include "render/TextQuad.h"
#include "model/DeviceFinish.h"

#include <glm/matrix.hpp>
#include <gtest/gtest.h>

namespace tolvo {
namespace {

const Size sceneSize { 1320, 2868 };

SceneUniforms uniformsFor(const SceneBackground& background, const Rect& region, double w, double h)
{
    return makeSceneUniforms(sceneSize, background, LightSetup::softbox, StudioCamera {}, region, w, h,
                             float(sceneSize.width / sceneSize.height));
}

TEST(SceneUniformsTest, RightHalfRegionStretchesOverTheDrawable)
{
    const glm::mat4 r = regionTransform(sceneSize, Rect(660, 0, 660, 2868));
    EXPECT_FLOAT_EQ(r[0][0], 2);
    EXPECT_FLOAT_EQ(r[1][1], 1);
    EXPECT_FLOAT_EQ(r[3][0], -1);
    EXPECT_FLOAT_EQ(r[3][1], 0);

    // The gradient is placed on the whole scene as it would be drawn at this scale.
    const SceneUniforms u = uniformsFor(SceneBackground::color({ 1, 1, 1 }), Rect(660, 0, 660, 2868), 330, 1434);
    EXPECT_FLOAT_EQ(u.regionOrigin.x, 330);
    EXPECT_FLOAT_EQ(u.regionOrigin.y, 0);
    EXPECT_FLOAT_EQ(u.gradient.z, 660);
    EXPECT_FLOAT_EQ(u.gradient.w, 1434);
}

TEST(SceneUniformsTest, WholeSceneRegionLeavesTheProjectionAlone)
{
    const glm::mat4 r = regionTransform(sceneSize, Rect(0, 0, 1320, 2868));
    EXPECT_EQ(r, glm::mat4(1.0f));
}

TEST(SceneUniformsTest, FlatBackgroundIsOneStoredStopAndALinearClearColour)
{
    const Color c { 0.5f, 0.2f, 0.04f };
    const SceneUniforms u = uniformsFor(SceneBackground::color(c), Rect(0, 0, 1320, 2868), 1320, 2868);
    EXPECT_EQ(u.gradientStop0, glm::vec4(c, 0));
    EXPECT_EQ(u.gradientStop1, glm::vec4(0));
    EXPECT_FLOAT_EQ(u.gradient.x, 1);
    EXPECT_FLOAT_EQ(u.gradient.y, 0);
    EXPECT_NEAR(u.clearColor.r, 0.21404f, 1e-4);
    EXPECT_NEAR(u.clearColor.g, 0.03310f, 1e-4);
    EXPECT_NEAR(u.clearColor.b, 0.04f / 12.92f, 1e-6);
    EXPECT_FLOAT_EQ(u.clearColor.a, 1);
}

TEST(SceneUniformsTest, GradientSendsThreeStopsButAveragesAll)
{
    BackgroundGradient g;
    g.stops = { { { 1, 0, 0 }, 0 }, { { 0, 1, 0 }, 0.3f }, { { 0, 0, 1 }, 0.6f }, { { 1, 1, 1 }, 1 } };
    g.angle = 90;
    const SceneUniforms u = uniformsFor(SceneBackground::gradient(g), Rect(0, 0, 1320, 2868), 1320, 2868);
    EXPECT_EQ(u.gradientStop0, glm::vec4(1, 0, 0, 0));
    EXPECT_EQ(u.gradientStop1, glm::vec4(0, 1, 0, 0.3f));
    EXPECT_EQ(u.gradientStop2, glm::vec4(0, 0, 1, 0.6f));
    EXPECT_FLOAT_EQ(u.gradient.x, 3);
    EXPECT_FLOAT_EQ(u.gradient.y, 90 * 3.1415925f / 180);
    const float average = linearFromSRGB(0.5f);
    EXPECT_FLOAT_EQ(u.clearColor.r, average);
    EXPECT_FLOAT_EQ(u.clearColor.g, average);
    EXPECT_FLOAT_EQ(u.clearColor.b, average);
}

TEST(SceneUniformsTest, LightComesFromTheSceneSetup)
{
    const SceneUniforms u = makeSceneUniforms(sceneSize, SceneBackground::defaultValue(), LightSetup::spotlight,
                                              StudioCamera {}, Rect(0, 0, 1320, 2868), 1320, 2868, 0.46f);
    const LightRig lights = rig(LightSetup::spotlight);
    EXPECT_EQ(u.lightDirection, glm::vec4(lights.keyDirection, 0));
    EXPECT_EQ(u.keyLight, glm::vec4(lights.keyColor * lights.keyIntensity, 0));
    EXPECT_EQ(u.lightTerms, lights.lightTerms);
    EXPECT_FLOAT_EQ(u.shadowParameters.x, 1.0f / 2048);
    EXPECT_FLOAT_EQ(u.shadowParameters.y, 21.9f);
    EXPECT_FLOAT_EQ(u.shadowParameters.z, 7.2f);
    EXPECT_FLOAT_EQ(u.shadowParameters.w, lights.shadowSoftness);
    EXPECT_EQ(u.lightViewProjection, ShadowLight::forSetup(LightSetup::spotlight).viewProjection());
}

TEST(SceneUniformsTest, FrontGlassCarriesTheScreenFinish)
{
    const DeviceSpec& spec = DeviceSpec::all()[0];
    const DeviceAppearance appearance = tolvo::appearance(spec.finishes[0]);
    const SlotMaterial glass = material(DeviceMaterialSlot::frontGlass, appearance, spec.surface);
    struct Case {
        ScreenFinish finish;
        float roughness;
        float parameter;
    };
    for (const Case& c : { Case { ScreenFinish::plain, glass.roughness, 0.85f },
                           Case { ScreenFinish::glossy, glass.roughness, 0 },
                           Case { ScreenFinish::matte, 0.4f, 0.5f } }) {
        const DrawUniforms u = devicePartUniforms(DeviceMaterialSlot::frontGlass, glass, glm::mat4(1.0f), spec, c.finish, true);
        EXPECT_EQ(u.material, glm::vec4(glass.metallic, c.roughness, 0, c.parameter));
        EXPECT_EQ(u.color, glm::vec4(linearFromSRGB(glass.color), 1));
    }
    // Other parts ignore the finish.
    const SlotMaterial frame = material(DeviceMaterialSlot::frame, appearance, spec.surface);
    const DrawUniforms u = devicePartUniforms(DeviceMaterialSlot::frame, frame, glm::mat4(1.0f), spec, ScreenFinish::matte, true);
    EXPECT_EQ(u.material, glm::vec4(frame.metallic, frame.roughness, 0, 0));
}

TEST(SceneUniformsTest, ScreenCarriesItsSizeImageAndFinish)
{
    const DeviceSpec& spec = DeviceSpec::all()[0];
    const SlotMaterial screen = material(DeviceMaterialSlot::screen, DeviceAppearance {}, spec.surface);
    const glm::mat4 model = glm::mat4(2.0f);
    const DrawUniforms u = devicePartUniforms(DeviceMaterialSlot::screen, screen, model, spec, ScreenFinish::glossy, false);
    EXPECT_EQ(u.color, glm::vec4(spec.screenWidthMM * 0.01f, spec.screenHeightMM * 0.01f, 0, 1));
    EXPECT_EQ(u.material, glm::vec4(0, 0.03f, 1, 0));
    EXPECT_EQ(u.model, model);
    EXPECT_EQ(u.normalMatrix, glm::transpose(glm::inverse(model)));
}

TEST(DepthSliceTest, HigherDevicesGetNearerSlices)
{
    EXPECT_EQ(backdropDepthSlice(0), (DepthSlice { 0, 1 }));
    EXPECT_EQ(backdropDepthSlice(3), (DepthSlice { 0.75, 1 }));
    EXPECT_EQ(deviceDepthSlice(0, 3), (DepthSlice { 0.5, 0.75 }));
    EXPECT_EQ(deviceDepthSlice(1, 3), (DepthSlice { 0.25, 0.5 }));
    EXPECT_EQ(deviceDepthSlice(2, 3), (DepthSlice { 0, 0.25 }));
    // Text lies between the slices of the devices below and above it.
    EXPECT_EQ(textDepth(0, 3), 0.75);
    EXPECT_EQ(textDepth(1, 3), 0.5);
    EXPECT_EQ(textDepth(3, 3), 0.0);
    EXPECT_EQ(textDepth(0, 0), 0.0);
}

TEST(TextQuadTest, VisiblePixelsAreTheShownPartGrownByOneAndClampedToTheBitmap)
{
    struct Case {
        Rect frame;
        Rect region;
        double scale;
        std::optional<Rect> pixels;
    };
    const Case cases[] = {
        // Wholly visible: the full bitmap, the margin clamped away.
        { Rect(110, 160, 1100, 280), Rect(0, 0, 1320, 2868), 0.5, Rect(0, 0, 550, 140) },
        // Fractional scale: the full bitmap is made integral before clamping.
        { Rect(110, 160, 1100, 280), Rect(0, 0, 1320, 2868), 0.3, Rect(0, 0, 330, 84) },
        // Cut by the region's left edge at 660: visible from 550 in the box, 1100 at scale 2.
        { Rect(110, 160, 1100, 280), Rect(660, 0, 660, 2868), 2, Rect(1099, 0, 1101, 560) },
        // Outside the region.
        { Rect(110, 160, 1100, 280), Rect(0, 600, 1320, 400), 1, std::nullopt },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scale);
        EXPECT_EQ(visibleTextPixels(c.frame, c.region, c.scale), c.pixels);
    }
}

TEST(TextQuadTest, QuadCoversThePixelsPlacedInTheRegion)
{
    const Rect frame(110, 160, 1100, 280);
    const Rect region(660, 0, 660, 2868);
    const std::array<float, 4> quad = textQuad(frame, region, 2, Rect(1099, 0, 1101, 560), 1101, 560);
    EXPECT_FLOAT_EQ(quad[0], float((110 - 660 + 549.5) / 660));
    EXPECT_FLOAT_EQ(quad[1], float(160.0 / 2868));
    EXPECT_FLOAT_EQ(quad[2], float((110 - 660 + 549.5 + 550.5) / 660));
    EXPECT_FLOAT_EQ(quad[3], float(440.0 / 2868));
}

} // namespace
} // namespace tolvo

namespace tolvo {

TEST(SceneUniformsTest, SRGBEncodingUndoesTheLinearDecoding)
{
    for (float c : { 0.0f, 0.002f, 0.04045f, 0.2f, 0.5f, 0.9f, 1.0f })
        EXPECT_NEAR(sRGBFromLinear(linearFromSRGB(c)), c, 1e-6f) << c;
    // Mid grey in linear light is a light grey when encoded.
    EXPECT_NEAR(sRGBFromLinear(0.5f), 0.7354f, 1e-4f);
    const Color encoded = sRGBFromLinear(glm::vec3(0, 1, 0.5f));
    EXPECT_EQ(encoded.r, 0);
    EXPECT_NEAR(encoded.g, 1, 1e-6f);
    EXPECT_FLOAT_EQ(encoded.b, sRGBFromLinear(0.5f));
}

} // namespace tolvo
