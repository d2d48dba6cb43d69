#include "model/LightSetup.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <cmath>
#include <string>
#include <vector>

using namespace tolvo;

namespace {

// The three rigs as written down for the studio: the key direction before normalising.
struct RigRow {
    LightSetup setup;
    glm::vec3 keyTowards;
    glm::vec3 keyColor;
    float keyIntensity;
    float shadowSoftness;
    glm::vec4 lightTerms;
    glm::vec3 fillColor;
};

const std::vector<RigRow> rigs {
    { LightSetup::softbox, { -0.32f, 0.5f, 1.0f }, { 1, 1, 1 }, 3.2f, 0.2f, { 1.0f, 0.55f, 0.38f, 0 }, { 1, 1, 1 } },
    { LightSetup::spotlight, { 0.45f, 0.95f, 0.5f }, { 1, 0.96f, 0.9f }, 4.6f, 0.045f, { 0.35f, 0.22f, 0.62f, 0.6f },
      { 1, 0.97f, 0.93f } },
    { LightSetup::daylight, { -0.9f, 0.42f, 0.6f }, { 1.06f, 0.97f, 0.85f }, 2.8f, 0.55f, { 0.75f, 0.78f, 0.26f, 0.12f },
      { 0.93f, 0.97f, 1.06f } },
};

} // namespace

TEST(LightRig, EveryRigAndItsShadowLight)
{
    ASSERT_EQ(allCases<LightSetup>().size(), rigs.size());
    for (std::size_t i = 0; i < rigs.size(); ++i) {
        const RigRow& row = rigs[i];
        SCOPED_TRACE(std::string(toString(row.setup)));
        EXPECT_EQ(allCases<LightSetup>()[i], row.setup);
        const LightRig lights = rig(row.setup);
        const float length = std::sqrt(row.keyTowards.x * row.keyTowards.x + row.keyTowards.y * row.keyTowards.y
                                       + row.keyTowards.z * row.keyTowards.z);
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(lights.keyDirection[c], row.keyTowards[c] / length, 1e-6f) << "key direction " << c;
        EXPECT_EQ(lights.keyColor, row.keyColor);
        EXPECT_EQ(lights.keyIntensity, row.keyIntensity);
        EXPECT_EQ(lights.shadowSoftness, row.shadowSoftness);
        EXPECT_EQ(lights.lightTerms, row.lightTerms);
        EXPECT_EQ(lights.fillColor, row.fillColor);

        // The shadow light differs between setups only in its direction and softness.
        const ShadowLight light = ShadowLight::forSetup(row.setup);
        EXPECT_EQ(light.direction, lights.keyDirection);
        EXPECT_EQ(light.softness, row.shadowSoftness);
        EXPECT_EQ(light.center, glm::vec3(0, -0.3f, -0.5f));
        EXPECT_EQ(light.distance, 10.0f);
        EXPECT_EQ(light.halfExtent, 3.6f);
        EXPECT_EQ(light.near, 0.1f);
        EXPECT_EQ(light.far, 22.0f);
    }
}
