/*
 * Builds, copies and resizes a scene and manages its ruler guides. A scene owns a base layer stack
 * plus customized copies per mode, which share the ids of their base layers; duplicate therefore
 * has to give a layer and its copies the same new id. Text layers are measured in scene units, so
 * resize scales them along with the scene and makeTextLayer derives their size from it. Guide
 * positions are rounded to whole units before they are stored.
 */
#include "model/MockupScene.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace tolvo {

// The parameters share their names with members, so inside the initializers the inner name means
// the argument. Several arguments are moved from, so code added to the body must read the members
// through `this`.
MockupScene::MockupScene(const UUID& id, std::string name, SceneBackground background, LightSetup lighting, LayerList layers,
    Point position, SceneSize size)
    : id(id)
    , name(this, std::move(name))
    , background(this, std::move(background))
    , lighting(this, lighting)
    , baseLayers(this, std::move(layers))
    , forks(this)
    , shownModeID(this)
    , position(this, position)
    , size(this, size)
    , rowLink(this)
    , isVisible(this, true)
    , isLocked(this, false)
    , rulerGuides(this)
    , draggedGuideID(this)
    , guides(this)
    , marquee(this)
{
}

MockupScene::MockupScene(std::string name, Point position)
    : MockupScene(UUID(), std::move(name), SceneBackground::defaultValue(), LightSetup::softbox,
          LayerList { SceneLayer(makeDefaultDeviceLayer()) }, position, defaultSize)
{
}

// Takes the first device and its first finish, so the device list and that device's finish list
// must not be empty.
std::shared_ptr<DeviceLayer> MockupScene::makeDefaultDeviceLayer()
{
    const DeviceSpec& spec = DeviceSpec::all().front();
    return std::make_shared<DeviceLayer>(UUID(), spec, DeviceTransform::defaultPlacement(), appearance(spec.finishes.front()));
}

std::shared_ptr<MockupScene> MockupScene::duplicate(std::string newName, Point newPosition) const
{
    // Maps each old layer id to its new one, so that the customized copies can be attached to the
    // right new layers further down.
    std::unordered_map<UUID, UUID> newIDs;
    LayerList copies;
    for (const SceneLayer& layer : baseLayers.get()) {
        const UUID newID;
        newIDs.emplace(layer.id(), newID);
        copies.push_back(layer.copy(newID));
    }
    // The new base layers go in through the constructor because setFork ignores a layer whose id
    // is not in the base stack. The dragged guide, snap guides and marquee are not carried over.
    auto copy = std::make_shared<MockupScene>(UUID(), std::move(newName), background.get(), lighting.get(), std::move(copies),
        newPosition, size.get());
    copy->rowLink.set(rowLink.get());
    copy->isVisible.set(isVisible.get());
    copy->isLocked.set(isLocked.get());
    std::vector<SceneGuide> copiedGuides;
    for (const SceneGuide& guide : rulerGuides.get())
        copiedGuides.push_back(SceneGuide { UUID(), guide.axis, guide.position });
    copy->rulerGuides.set(std::move(copiedGuides));
    for (const auto& [modeID, entry] : forks.get()) {
        for (const auto& [layerID, fork] : entry) {
            // A customized copy whose base layer is absent has no new id and is left out.
            if (auto mapped = newIDs.find(layerID); mapped != newIDs.end())
                copy->setFork(fork.copy(mapped->second), modeID);
        }
    }
    copy->shownModeID.set(shownModeID.get());
    return copy;
}

void MockupScene::resize(std::int64_t width, std::int64_t height)
{
    const SceneSize old = size.get();
    if (old.width == width && old.height == height)
        return;
    // A stored scene may carry a side of 0 or less; there is no ratio to scale its texts by then.
    if (old.width > 0 && old.height > 0) {
        const float sx = static_cast<float>(width) / static_cast<float>(old.width);
        const float sy = static_cast<float>(height) / static_cast<float>(old.height);
        // Type and boxes use one factor so that they keep their proportions. Going from 1320 x
        // 2868 to 660 x 2868 gives sx 0.5, sy 1 and s 0.5: a centre at (660, 330) moves to (330,
        // 330) and a 100 unit font becomes 50.
        const float s = std::min(sx, sy);
        // Includes the customized copies of modes not shown now, which would otherwise keep their
        // old size.
        for (const SceneLayer& layer : allLayers()) {
            TextLayer* text = layer.textLayer();
            if (!text)
                continue;
            text->center.mutate([&](glm::vec2& c) { c = glm::vec2(c.x * sx, c.y * sy); });
            text->content.mutate([&](TextContent& content) {
                // Because of the limits, resizing there and back may not restore a text: a font of
                // 10 halved is held at 8, and doubling gives 16.
                content.fontSize = std::clamp(content.fontSize * s, 8.0f, 480.0f);
                content.width = std::clamp(content.width * s, 20.0f, 8192.0f);
                content.height = std::clamp(content.height * s, 20.0f, 8192.0f);
            });
        }
    }
    size.set(SceneSize { width, height });
}

std::shared_ptr<TextLayer> MockupScene::makeTextLayer() const
{
    const SceneSize sceneSize = size.get();
    // The factor is 1 at the default size, and the tighter side decides otherwise. A scene of 660
    // x 2868 gives 0.5.
    const auto f = static_cast<float>(std::min(static_cast<double>(sceneSize.width) / 1320.0, static_cast<double>(sceneSize.height) / 2868.0));
    TextContent content = TextContent::defaultValue();
    content.fontSize = std::clamp(content.fontSize * f, 8.0f, 480.0f);
    content.width = static_cast<float>(sceneSize.width) * 0.83f;
    // The box height follows the clamped font size, so it still suits the type when a limit
    // applied.
    content.height = std::round(content.fontSize * 2.6f);
    const glm::vec2 center(static_cast<float>(sceneSize.width) * 0.5f, static_cast<float>(sceneSize.height) * 0.115f);
    return std::make_shared<TextLayer>(UUID(), std::move(content), center);
}

std::optional<SceneGuide> MockupScene::addRulerGuide(SnapGuide::Axis axis, double position)
{
    const double p = std::round(position);
    const SceneSize sceneSize = size.get();
    // A vertical guide is placed along the width, a horizontal one along the height.
    const auto limit = static_cast<double>(axis == SnapGuide::Axis::vertical ? sceneSize.width : sceneSize.height);
    // Written as a negated range test so that NaN, which fails both comparisons, is rejected too.
    // Both edges count as on the scene: with a width of 1320, a position of 1320.4 rounds to 1320
    // and is accepted, while 1320.5 rounds to 1321 and is not.
    if (!(p >= 0 && p <= limit))
        return std::nullopt;
    SceneGuide guide { UUID(), axis, p };
    rulerGuides.mutate([&](auto& list) { list.push_back(guide); });
    return guide;
}

// Unlike addRulerGuide, this does not limit the position to the scene. An unknown id is ignored.
void MockupScene::moveRulerGuide(const UUID& guideID, double position)
{
    // A guide at infinity or NaN could never be drawn, dragged back or saved.
    if (!std::isfinite(position))
        return;
    const auto& list = rulerGuides.get();
    auto it = std::find_if(list.begin(), list.end(), [&](const SceneGuide& g) { return g.id == guideID; });
    if (it == list.end())
        return;
    const double p = std::round(position);
    // Small drag steps often round to the same position; returning here avoids a needless
    // mutation.
    if (p == it->position)
        return;
    // `it` comes from the read-only list and cannot be written through, so the element is
    // addressed by index inside the mutation.
    const auto index = static_cast<std::size_t>(it - list.begin());
    rulerGuides.mutate([&](auto& guides) { guides[index].position = p; });
}

void MockupScene::removeRulerGuide(UUID guideID)
{
    rulerGuides.mutate([&](auto& list) { std::erase_if(list, [&](const SceneGuide& g) { return g.id == guideID; }); });
}

} // namespace tolvo
