/*
 * Turns the scene model into the numbers the shaders read. makeSceneUniforms builds the block that
 * a whole pass shares, combining camera, light rig, background and the region shown.
 * devicePartUniforms and shadowUniforms build the block of a single draw, the first starting from
 * the second so that both place a part identically. The sRGB helpers convert between stored
 * colours and linear light, and the block carries both kinds.
 */
#include "render/SceneUniforms.h"

#include <glm/matrix.hpp>

#include <algorithm>
#include <cmath>

namespace tolvo {

float linearFromSRGB(float c)
{
    // The straight piece near black also takes negative input, which pow could not. Both pieces
    // meet at about 0.0031308, the threshold of the inverse below; 0.5 becomes about 0.214.
    return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}

glm::vec3 linearFromSRGB(Color color)
{
    return { linearFromSRGB(color.r), linearFromSRGB(color.g), linearFromSRGB(color.b) };
}

float sRGBFromLinear(float c)
{
    return c <= 0.0031308f ? c * 12.92f : 1.055f * std::pow(c, 1.0f / 2.4f) - 0.055f;
}

Color sRGBFromLinear(glm::vec3 linear)
{
    return { sRGBFromLinear(linear.r), sRGBFromLinear(linear.g), sRGBFromLinear(linear.b) };
}

glm::mat4 regionTransform(Size sceneSize, const Rect& region)
{
    // Scales and shifts clip space so that the region's edges land on -1 and 1. With a scene 1000
    // wide and a region from x 500 to 1000, sx is 2 and tx is -1, so the scene's centre moves to
    // the left edge. The signs of ty are swapped because scene y runs down and clip y runs up.
    const double sx = sceneSize.width / region.width();
    const double sy = sceneSize.height / region.height();
    const double tx = (sceneSize.width - 2 * region.midX()) / region.width();
    const double ty = (2 * region.midY() - sceneSize.height) / region.height();
    glm::mat4 r(1.0f);
    r[0][0] = float(sx);
    r[1][1] = float(sy);
    r[3] = { float(tx), float(ty), 0, 1 };
    return r;
}

SceneUniforms makeSceneUniforms(Size sceneSize, const SceneBackground& background, LightSetup lighting,
                                const StudioCamera& camera, const Rect& region, double drawableWidth,
                                double drawableHeight, float aspect)
{
    SceneUniforms u;
    // The region transform is applied last, in clip space, so the camera's perspective is the same
    // whichever region is drawn.
    u.viewProjection = regionTransform(sceneSize, region) * camera.projection(aspect) * camera.view();

    const LightRig lights = rig(lighting);
    const ShadowLight shadow = ShadowLight::forSetup(lighting);
    u.lightViewProjection = shadow.viewProjection();
    u.cameraPosition = { camera.eye, 1 };
    u.lightDirection = { lights.keyDirection, 0 };
    u.shadowParameters = { 1.0f / float(shadowMapSize), shadow.far - shadow.near, 2 * shadow.halfExtent, lights.shadowSoftness };

    Color clearSource { 0.0f };
    if (const Color* flat = background.colorValue()) {
        u.gradientStop0 = { *flat, 0 };
        u.gradient = { 1, 0, 0, 0 };
        clearSource = *flat;
    } else if (const BackgroundGradient* gradient = background.gradientValue()) {
        glm::vec4* stops[] = { &u.gradientStop0, &u.gradientStop1, &u.gradientStop2 };
        // The block has room for three stops; further ones are not passed on.
        const std::size_t used = std::min<std::size_t>(gradient->stops.size(), 3);
        for (std::size_t i = 0; i < used; ++i)
            *stops[i] = { gradient->stops[i].color, gradient->stops[i].location };
        u.gradient = { float(used), gradient->angle * 3.1415925f / 180.0f, 0, 0 };
        clearSource = gradient->averageColor();
    }
    u.clearColor = { linearFromSRGB(clearSource), 1 };
    // Set after the branches above, which overwrite the whole vector. A scene 1000 wide whose
    // 500-wide region fills 800 pixels gives 1600.
    u.gradient.z = float(sceneSize.width * drawableWidth / region.width());
    u.gradient.w = float(sceneSize.height * drawableHeight / region.height());

    u.keyLight = { lights.keyColor * lights.keyIntensity, 0 };
    u.lightTerms = lights.lightTerms;
    u.fillColor = { lights.fillColor, 0 };
    u.regionOrigin = { float(region.minX() / region.width() * drawableWidth),
                       float(region.minY() / region.height() * drawableHeight) };
    return u;
}

DrawUniforms devicePartUniforms(DeviceMaterialSlot slot, const SlotMaterial& material, const glm::mat4& model,
                                const DeviceSpec& spec, ScreenFinish screenFinish, bool screenTextured)
{
    DrawUniforms u = shadowUniforms(model);
    float roughness = material.roughness;
    float finishParameter = 0;
    if (slot == DeviceMaterialSlot::frontGlass) {
        if (screenFinish == ScreenFinish::plain) {
            finishParameter = 0.85f;
        } else if (screenFinish == ScreenFinish::matte) {
            roughness = 0.4f;
            finishParameter = 0.5f;
        }
    }
    if (slot == DeviceMaterialSlot::screen)
        u.color = { spec.screenWidthMM * 0.01f, spec.screenHeightMM * 0.01f, screenTextured ? 1.0f : 0.0f, float(static_cast<int>(screenFinish)) };
    else
        u.color = { linearFromSRGB(material.color), 1 };
    u.material = { material.metallic, roughness, float(static_cast<int>(material.kind)), finishParameter };
    return u;
}

DrawUniforms shadowUniforms(const glm::mat4& model)
{
    DrawUniforms u;
    u.model = model;
    // The inverse transpose keeps normals perpendicular to their surfaces under uneven scaling;
    // the model matrix must be invertible.
    u.normalMatrix = glm::transpose(glm::inverse(model));
    u.color = glm::vec4(0.0f);
    u.material = glm::vec4(0.0f);
    return u;
}

} // namespace tolvo
