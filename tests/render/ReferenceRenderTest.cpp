#include "RenderTestScenes.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace tolvo {
namespace {

// Renders scenes worth looking at into the build tree; they are checked by eye, the test only
// proves they render.
class ReferenceRenderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!test::renderDevice())
            GTEST_SKIP() << "no OpenGL device";
    }

    void render(const std::string& name, const RenderScene& scene, int width)
    {
        auto shared = std::make_shared<RenderScene>(scene);
        const int height = int(width * scene.size.height / scene.size.width);
        const OffscreenImage image = test::renderScene(test::makeRenderer(shared), width, height);
        test::writePNG(image, test::outputDirectory("render") / (name + ".png"));
    }
};

TEST_F(ReferenceRenderTest, EachModel)
{
    for (const DeviceSpec& spec : DeviceSpec::all()) {
        RenderScene scene;
        RenderScene::Device device = test::deviceLayer(spec.identifier, glm::vec3(0.0f), glm::vec3(-6, -22, 0));
        device.screenImage = test::appScreenshot(430, 932);
        scene.layers.push_back({ device, true });
        render("model-" + spec.identifier, scene, 440);
    }
}

} // namespace
} // namespace tolvo
