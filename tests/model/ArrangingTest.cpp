#include "model/Arranging.h"
#include "model/LayerProjection.h"
#include "DocumentFixture.h"
#include "platform/defaults/UserDefaults.h"
#include "support/ChangeCounter.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

using namespace tolvo;
using namespace tolvo::test;

namespace {

std::shared_ptr<TextLayer> box(float centerX, float centerY, float width = 100, float height = 50)
{
    TextContent content = TextContent::defaultValue();
    content.width = width;
    content.height = height;
    return std::make_shared<TextLayer>(UUID(), content, glm::vec2(centerX, centerY));
}

// A document of one 1000 × 800 scene holding `layers` bottom to top, all of them selected.
struct Arrangement {
    std::unique_ptr<MockupDocument> doc;
    MockupScene* scene;

    explicit Arrangement(const MockupScene::LayerList& layers)
    {
        auto made = makeScene("S", 0, {}, { 1000, 800 });
        made->baseLayers.set(layers);
        scene = made.get();
        doc = std::make_unique<MockupDocument>(MockupDocument::SceneList { made });
        if (!layers.empty())
            doc->selectLayers(layers, *scene);
    }
};

Rect frameOf(const SceneLayer& layer, const MockupScene& scene)
{
    return layerFrames({ layer }, scene).at(0).frame;
}

Point deviceCenter(const DeviceLayer& device, double width, double height)
{
    return projectedDeviceFrame(device, arrangingCamera, width, height).center();
}

} // namespace

TEST(Arranging, TargetsAreTheVisibleUnlockedSelectedLayersOfAnUnlockedScene)
{
    auto a = box(100, 100), b = box(200, 100), hidden = box(300, 100), locked = box(400, 100), unselected = box(500, 100);
    Arrangement arrangement({ a, b, hidden, locked, unselected });
    arrangement.doc->selectLayers({ a, b, hidden, locked }, *arrangement.scene);
    hidden->isVisible.set(false);
    locked->isLocked.set(true);
    EXPECT_EQ(arrangement.doc->arrangeTargets(), (MockupScene::LayerList { a, b }));

    arrangement.scene->isLocked.set(true);
    EXPECT_TRUE(arrangement.doc->arrangeTargets().empty());
    arrangement.doc->nudgeLayers(10, 0);
    arrangement.doc->alignLayers(LayerAlignment::left);
    EXPECT_EQ(a->center.get(), glm::vec2(100, 100));

    arrangement.doc->select(std::nullopt, std::nullopt);
    EXPECT_TRUE(arrangement.doc->arrangeTargets().empty());
}

TEST(Arranging, AlignsOneLayerToTheSceneAndSeveralToTheirUnion)
{
    auto text = box(300, 300, 120, 60);
    Arrangement one({ text });
    one.doc->alignLayers(LayerAlignment::left);
    EXPECT_EQ(text->center.get(), glm::vec2(60, 300));
    one.doc->alignLayers(LayerAlignment::bottom);
    EXPECT_EQ(text->center.get(), glm::vec2(60, 770));

    auto near = box(100, 100), far = box(600, 400);
    Arrangement two({ near, far });
    two.doc->alignLayers(LayerAlignment::right);
    EXPECT_EQ(far->center.get(), glm::vec2(600, 400));
    EXPECT_EQ(near->center.get(), glm::vec2(600, 100));
    two.doc->alignLayers(LayerAlignment::verticalCenter);
    EXPECT_EQ(near->center.get(), glm::vec2(600, 250));
    EXPECT_EQ(far->center.get(), glm::vec2(600, 250));
}

TEST(Arranging, AlignsDevicesByTheirProjectedFrames)
{
    auto device = MockupScene::makeDefaultDeviceLayer();
    auto text = box(100, 100);
    Arrangement arrangement({ device, text });
    const Rect before = frameOf(device, *arrangement.scene);
    arrangement.doc->alignLayers(LayerAlignment::top);
    // The text's top (at 75) is higher, so the device's centre comes up by the difference; its
    // frame's size changes a little with the perspective.
    const Rect after = frameOf(device, *arrangement.scene);
    EXPECT_NEAR(after.midY(), before.midY() + (75 - before.minY()), 0.25);
    EXPECT_NEAR(after.midX(), before.midX(), 0.25);
    EXPECT_EQ(text->center.get(), glm::vec2(100, 100));
}

TEST(Arranging, DistributesFromTheFramesMeasuredBeforeAnyMove)
{
    auto first = box(50, 100), middle = box(100, 300), last = box(450, 500);
    Arrangement arrangement({ last, first, middle }); // the stack order plays no part here
    arrangement.doc->distributeLayers(LayerDistribution::horizontal);
    EXPECT_EQ(first->center.get(), glm::vec2(50, 100));
    EXPECT_EQ(middle->center.get(), glm::vec2(250, 300)); // 50…150 moved by +150 to 200…300
    EXPECT_EQ(last->center.get(), glm::vec2(450, 500));

    arrangement.doc->distributeLayers(LayerDistribution::vertical);
    EXPECT_EQ(middle->center.get(), glm::vec2(250, 300));

    // Fewer than three targets: nothing moves.
    middle->isLocked.set(true);
    arrangement.doc->distributeLayers(LayerDistribution::vertical);
    first->center.set({ 50, 0 });
    arrangement.doc->distributeLayers(LayerDistribution::horizontal);
    EXPECT_EQ(first->center.get(), glm::vec2(50, 0));
    EXPECT_EQ(last->center.get(), glm::vec2(450, 500));
}

TEST(Arranging, NudgesLayersOrElseTheSelectedUnlockedScenes)
{
    auto text = box(100, 100);
    Arrangement arrangement({ text });
    arrangement.doc->nudgeLayers(-1, 10);
    EXPECT_EQ(text->center.get(), glm::vec2(99, 110));

    auto doc = makeDocument(3, 0);
    const auto& scenes = doc->scenes.peek();
    doc->selectScenes({ scenes[0], scenes[1] });
    scenes[1]->isLocked.set(true);
    doc->nudgeLayers(5, -3);
    EXPECT_EQ(scenes[0]->position.get(), (Point { 5, -3 }));
    EXPECT_EQ(scenes[1]->position.get(), (Point { 200, 0 }));
    EXPECT_EQ(scenes[2]->position.get(), (Point { 400, 0 }));
}

TEST(Arranging, InAnotherModeMovesOnlyCustomizedCopiesOnceTheUserConfirms)
{
    TemporaryDirectory defaults;
    UserDefaults::useFileForStandard(defaults.path() / "defaults.ini");
    auto text = box(300, 300);
    Arrangement arrangement({ text });
    MockupDocument& doc = *arrangement.doc;
    doc.modes->selectMode(doc.addMode("DE", std::nullopt, UUID()).id);
    doc.applyActiveMode();

    doc.alignLayers(LayerAlignment::left);
    EXPECT_TRUE(doc.pendingFork.get());
    EXPECT_EQ(text->center.get(), glm::vec2(300, 300));

    doc.confirmPendingFork();
    doc.alignLayers(LayerAlignment::left);
    EXPECT_EQ(arrangement.scene->layers().at(0).textLayer()->center.get(), glm::vec2(50, 300));
    EXPECT_EQ(text->center.get(), glm::vec2(300, 300));
}

TEST(MoveDeviceLayer, EstimatesInWorldUnitsThenCorrectsOnTheProjectedFrame)
{
    constexpr double width = 1320, height = 2868;
    auto device = MockupScene::makeDefaultDeviceLayer();
    const Point before = deviceCenter(*device, width, height);
    // Observers hear of a change before it is stored, so each re-armed read sees the value that a
    // translation replaces; the positions after the translations are those from the third read on.
    std::vector<float> reads;
    ChangeCounter counter([&] { reads.push_back(device->transform.get().position.x); });

    moveDeviceLayer(*device, 10, 0, width, height);
    std::vector<float> positions(reads.begin() + std::min<std::ptrdiff_t>(2, std::ssize(reads)), reads.end());
    positions.push_back(device->transform.get().position.x);
    EXPECT_GE(counter.count(), 1);
    EXPECT_LE(counter.count(), 3);
    EXPECT_NEAR(positions.front(), 10 * (2 * 5.4 * 0.26794916) / 2868, 1e-6);
    const Point after = deviceCenter(*device, width, height);
    EXPECT_LT(std::abs(after.x - (before.x + 10)), 0.25);
    EXPECT_LT(std::abs(after.y - before.y), 0.25);
}

TEST(MoveDeviceLayer, StopsAfterTwoCorrectionsWhenClampedAtTheEdge)
{
    auto device = MockupScene::makeDefaultDeviceLayer();
    DeviceTransform transform = device->transform.get();
    transform.position.x = 2;
    device->transform.set(transform);
    moveDeviceLayer(*device, 50, 0, 1320, 2868);
    EXPECT_EQ(device->transform.get().position.x, 2);
}
