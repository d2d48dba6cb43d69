#include "model/DeviceSpec.h"
#include "model/DeviceTransform.h"

#include <gtest/gtest.h>

#include <glm/vec4.hpp>

using namespace tolvo;

namespace {

glm::vec3 apply(const glm::mat4& m, glm::vec3 p) { return glm::vec3(m * glm::vec4(p, 1.0f)); }

void expectNear(glm::vec3 actual, glm::vec3 expected)
{
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(actual[i], expected[i], 1e-6f) << "component " << i;
}

} // namespace

TEST(DeviceTransform, TranslateClampsEachAxisToItsRange)
{
    struct Case { glm::vec3 start, delta, expected; };
    const Case cases[] = {
        { { 0, 0, 0 }, { 3, -3, 6 }, { 2, -2, 5 } },
        { { 0, 0, 0 }, { 0, 0, -4 }, { 0, 0, -3 } },
        { { -7, 9, 12 }, { 0, 0, 0 }, { -2, 2, 5 } },
        { { 0.5f, -1.5f, 4 }, { 0.25f, 0.25f, -6.5f }, { 0.75f, -1.25f, -2.5f } },
    };
    for (const Case& c : cases) {
        DeviceTransform t { c.start, {} };
        t.translate(c.delta);
        EXPECT_EQ(t.position, c.expected);
    }
}

TEST(DeviceTransform, RotateWrapsIntoHalfTurns)
{
    struct Case { glm::vec3 start, delta, expected; };
    const Case cases[] = {
        { { 170, 0, 0 }, { 20, 0, 0 }, { -170, 0, 0 } },
        { { 0, -170, 0 }, { 0, -20, 0 }, { 0, 170, 0 } },
        { { 0, 0, 0 }, { 0, 0, 540 }, { 0, 0, 180 } },
        { { 0, 0, 0 }, { 360, 720, -360 }, { 0, 0, 0 } },
        { { 180, -180, 0 }, { 0, 0, 0 }, { 180, -180, 0 } },
    };
    for (const Case& c : cases) {
        DeviceTransform t { {}, c.start };
        t.rotate(c.delta);
        EXPECT_EQ(t.rotationDegrees, c.expected);
    }
}

TEST(DeviceTransform, ModelMatrixTurnsAboutZThenXThenYThenMoves)
{
    DeviceTransform quarterY { {}, { 0, 90, 0 } };
    expectNear(apply(quarterY.modelMatrix(), { 1, 0, 0 }), { 0, 0, -1 });
    expectNear(apply(quarterY.modelMatrix(), { 0, 0, 1 }), { 1, 0, 0 });

    DeviceTransform xThenY { {}, { 90, 90, 0 } };
    expectNear(apply(xThenY.modelMatrix(), { 0, 1, 0 }), { 1, 0, 0 });

    DeviceTransform zThenX { { 0.5f, -1, 2 }, { 90, 0, 90 } };
    // Z takes (1, 0, 0) to (0, 1, 0), X then to (0, 0, 1), and the position is added last.
    expectNear(apply(zThenX.modelMatrix(), { 1, 0, 0 }), { 0.5f, -1, 3 });

    EXPECT_EQ(DeviceTransform {}.modelMatrix(), glm::mat4(1.0f));
}

TEST(DeviceTransform, DeviceScaleShrinksOnlyDevicesLargerThanTheReferencePhone)
{
    DeviceSpec phone = DeviceSpec::all()[0];
    phone.widthMM = 71.5f;
    phone.heightMM = 149.6f;
    EXPECT_EQ(deviceScale(phone), 1.0f);
    DeviceSpec tablet = phone;
    tablet.widthMM = 215;
    tablet.heightMM = 281;
    EXPECT_EQ(deviceScale(tablet), 110.0f / 215.0f);

    const DeviceTransform placed { { 1, 0, 0 }, {} };
    expectNear(apply(deviceModelMatrix(placed, tablet), { 1, 1, 1 }), glm::vec3(1, 0, 0) + glm::vec3(110.0f / 215.0f));
}

TEST(DeviceTransform, CodesBothVectorsAndRequiresThem)
{
    const DeviceTransform t { { 0.25f, -1.5f, 3 }, { 10, -170.5f, 0.1f } };
    const coding::Json json = coding::encode(t);
    EXPECT_EQ(json["position"].size(), 3u);
    EXPECT_EQ(coding::decodeDocument<DeviceTransform>(coding::serialize(json)), t);

    EXPECT_THROW(coding::decodeDocument<DeviceTransform>(R"({"position":[0,0,0]})"), coding::DecodingError);
    EXPECT_THROW(coding::decodeDocument<DeviceTransform>(R"({"position":[0,0],"rotationDegrees":[0,0,0]})"), coding::DecodingError);
    EXPECT_THROW(coding::decodeDocument<DeviceTransform>(R"({"position":[0,0,0],"rotationDegrees":[0,0,0,0]})"), coding::DecodingError);
    EXPECT_THROW(coding::decodeDocument<DeviceTransform>(R"({"position":[0,true,0],"rotationDegrees":[0,0,0]})"), coding::DecodingError);
}
