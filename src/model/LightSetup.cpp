#include "model/LightSetup.h"

#include "model/StudioCamera.h"
#include "platform/localized/Localized.h"

#include <glm/geometric.hpp>

namespace tolvo {

std::string title(LightSetup setup)
{
    switch (setup) {
    case LightSetup::softbox: return localized("Softbox");
    case LightSetup::spotlight: return localized("Spotlight");
    case LightSetup::daylight: return localized("Daylight");
    }
    return {};
}

std::string summary(LightSetup setup)
{
    switch (setup) {
    case LightSetup::softbox: return localized("Even, clean studio light with soft shadows.");
    case LightSetup::spotlight: return localized("A single hard light with deep shadows and a pool of light.");
    case LightSetup::daylight: return localized("Warm window light from the side with airy fill.");
    }
    return {};
}

LightRig rig(LightSetup setup)
{
    switch (setup) {
    case LightSetup::softbox:
        return { glm::normalize(glm::vec3(-0.32f, 0.5f, 1.0f)), { 1, 1, 1 }, 3.2f, 0.2f, { 1.0f, 0.55f, 0.38f, 0 }, { 1, 1, 1 } };
    case LightSetup::spotlight:
        return { glm::normalize(glm::vec3(0.45f, 0.95f, 0.5f)), { 1, 0.96f, 0.9f }, 4.6f, 0.045f, { 0.35f, 0.22f, 0.62f, 0.6f }, { 1, 0.97f, 0.93f } };
    case LightSetup::daylight:
        return { glm::normalize(glm::vec3(-0.9f, 0.42f, 0.6f)), { 1.06f, 0.97f, 0.85f }, 2.8f, 0.55f, { 0.75f, 0.78f, 0.26f, 0.12f }, { 0.93f, 0.97f, 1.06f } };
    }
    return {};
}

ShadowLight ShadowLight::forSetup(LightSetup setup)
{
    const LightRig lights = rig(setup);
    ShadowLight light;
    light.direction = lights.keyDirection;
    light.softness = lights.shadowSoftness;
    return light;
}

glm::mat4 ShadowLight::viewProjection() const
{
    const float s = halfExtent, n = near, f = far;
    glm::mat4 ortho(0.0f);
    ortho[0] = { 1 / s, 0, 0, 0 };
    ortho[1] = { 0, 1 / s, 0, 0 };
    ortho[2] = { 0, 0, 1 / (n - f), 0 };
    ortho[3] = { 0, 0, n / (n - f), 1 };
    return ortho * lookAt(center + direction * distance, center, { 0, 1, 0 });
}

} // namespace tolvo
