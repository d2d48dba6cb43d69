#include "model/Arranging.h"
#include "model/MockupDocument.h"

#include <algorithm>

namespace tolvo {

namespace {

// Moves a layer by (dx, dy) scene pixels: a text layer's centre, or a device through the camera.
void moveLayer(const SceneLayer& layer, double dx, double dy, const MockupScene& scene)
{
    if (DeviceLayer* device = layer.deviceLayer()) {
        const SceneSize size = scene.size.get();
        moveDeviceLayer(*device, dx, dy, static_cast<double>(size.width), static_cast<double>(size.height));
    } else {
        TextLayer& text = *layer.textLayer();
        text.center.set(text.center.get() + glm::vec2(static_cast<float>(dx), static_cast<float>(dy)));
    }
}

Point alignmentOffset(LayerAlignment alignment, const Rect& reference, const Rect& frame)
{
    switch (alignment) {
    case LayerAlignment::left:
        return { reference.minX() - frame.minX(), 0 };
    case LayerAlignment::horizontalCenter:
        return { reference.midX() - frame.midX(), 0 };
    case LayerAlignment::right:
        return { reference.maxX() - frame.maxX(), 0 };
    case LayerAlignment::top:
        return { 0, reference.minY() - frame.minY() };
    case LayerAlignment::verticalCenter:
        return { 0, reference.midY() - frame.midY() };
    case LayerAlignment::bottom:
        return { 0, reference.maxY() - frame.maxY() };
    }
    return {};
}

// The selected scene once the fork gate lets its targets be edited, or null.
std::shared_ptr<MockupScene> sceneForArranging(MockupDocument& document)
{
    const auto selected = document.scene(document.selectedSceneID.get());
    if (!selected || !document.requestLayerEdit(layerIDs(document.arrangeTargets()), *selected))
        return nullptr;
    return selected;
}

} // namespace

MockupScene::LayerList MockupDocument::arrangeTargets() const
{
    const auto selected = scene(selectedSceneID.get());
    if (!selected || selected->isLocked.get())
        return {};
    MockupScene::LayerList targets = selectedLayers();
    std::erase_if(targets, [](const SceneLayer& layer) { return !layer.model().isVisible.get() || layer.model().isLocked.get(); });
    return targets;
}

void MockupDocument::alignLayers(LayerAlignment alignment)
{
    const auto selected = sceneForArranging(*this);
    if (!selected)
        return;
    // Asked again: the gate may have just made customized copies of the targets.
    const auto frames = layerFrames(arrangeTargets(), *selected);
    if (frames.empty())
        return;
    const SceneSize size = selected->size.get();
    Rect reference = Rect::null();
    if (frames.size() == 1) {
        reference = Rect(0, 0, static_cast<double>(size.width), static_cast<double>(size.height));
    } else {
        for (const ArrangeFrame& frame : frames)
            reference = reference.united(frame.frame);
    }
    for (const ArrangeFrame& frame : frames) {
        const Point offset = alignmentOffset(alignment, reference, frame.frame);
        if (offset.x != 0 || offset.y != 0)
            moveLayer(frame.layer, offset.x, offset.y, *selected);
    }
}

void MockupDocument::distributeLayers(LayerDistribution distribution)
{
    const auto selected = sceneForArranging(*this);
    if (!selected)
        return;
    auto frames = layerFrames(arrangeTargets(), *selected);
    if (frames.size() < 3)
        return;
    const bool horizontal = distribution == LayerDistribution::horizontal;
    const auto mid = [&](const Rect& r) { return horizontal ? r.midX() : r.midY(); };
    const auto min = [&](const Rect& r) { return horizontal ? r.minX() : r.minY(); };
    const auto max = [&](const Rect& r) { return horizontal ? r.maxX() : r.maxY(); };
    const auto length = [&](const Rect& r) { return horizontal ? r.width() : r.height(); };
    std::stable_sort(frames.begin(), frames.end(), [&](const auto& a, const auto& b) { return mid(a.frame) < mid(b.frame); });

    double total = 0;
    for (const ArrangeFrame& frame : frames)
        total += length(frame.frame);
    const double start = min(frames.front().frame);
    const double end = max(frames.back().frame);
    // Negative when the layers overlap more than they leave free.
    const double gap = (end - start - total) / static_cast<double>(frames.size() - 1);
    double cursor = max(frames.front().frame);
    for (std::size_t i = 1; i < frames.size(); ++i) {
        const Rect& frame = frames[i].frame;
        const double target = cursor + gap;
        const double delta = target - min(frame);
        if (delta != 0)
            moveLayer(frames[i].layer, horizontal ? delta : 0, horizontal ? 0 : delta, *selected);
        cursor = target + length(frame);
    }
}

void MockupDocument::nudgeLayers(double dx, double dy)
{
    if (selectedLayerIDs.get().empty()) {
        // A scene's place on the canvas is the same in every mode, so no layer is customized.
        for (const auto& scene : selectedScenes()) {
            if (scene->isLocked.get())
                continue;
            scene->position.set(Point { scene->position.get().x + dx, scene->position.get().y });
            scene->position.set(Point { scene->position.get().x, scene->position.get().y + dy });
        }
        return;
    }
    const auto selected = sceneForArranging(*this);
    if (!selected)
        return;
    const auto targets = arrangeTargets();
    if (dx == 0 && dy == 0)
        return;
    for (const SceneLayer& layer : targets)
        moveLayer(layer, dx, dy, *selected);
}

} // namespace tolvo
