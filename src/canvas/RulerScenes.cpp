/*
 * Works out what the rulers show from the document and the viewport, without changing either.
 * Three coordinate spaces meet here: positions within a scene, canvas positions, which add the
 * scene's position, and view positions, which the viewport derives from the canvas. Origin,
 * selection bounds and scene lookup answer in canvas space, while bands and guide previews are in
 * view space, ready to paint. The preview of a new guide goes through rulerDrop, so preview and
 * drop pick the same scene.
 */
#include "canvas/RulerScenes.h"

#include "canvas/RulerTicks.h"
#include "model/LayerProjection.h"
#include "model/MockupDocument.h"

#include <algorithm>
#include <cmath>

namespace tolvo {

namespace {

Rect sceneRect(const MockupScene& scene)
{
    const SceneSize size = scene.size.get();
    const Point position = scene.position.get();
    return Rect(position.x, position.y, static_cast<double>(size.width), static_cast<double>(size.height));
}

// A horizontal guide is placed by its y, so its range is the scene's height; a vertical one ranges
// over the width.
double guideExtent(const MockupScene& scene, SnapGuide::Axis axis)
{
    const SceneSize size = scene.size.get();
    return static_cast<double>(axis == SnapGuide::Axis::horizontal ? size.height : size.width);
}

// The frame is relative to the scene, not the canvas. A layer without text must have a device
// layer, because that pointer is dereferenced directly.
Rect layerFrame(const SceneLayer& layer, const MockupScene& scene)
{
    if (const TextLayer* text = layer.textLayer())
        return textLayerFrame(*text);
    const SceneSize size = scene.size.get();
    return projectedDeviceFrame(*layer.deviceLayer(), StudioCamera {}, static_cast<double>(size.width),
                                static_cast<double>(size.height));
}

// The dashed line from the ruler to a guide at view coordinate `at` (y of a horizontal guide,
// x of a vertical one), when the scene leaves room for it beside the ruler.
std::optional<Segment> leader(SnapGuide::Axis axis, double at, const Rect& sceneInView)
{
    // The leader of a horizontal guide starts at the left strip, that of a vertical one at the top
    // strip. A guide lying under the strip it is measured against gets none.
    if (axis == SnapGuide::Axis::horizontal) {
        if (at >= rulerDepth && sceneInView.minX() > rulerDepth)
            return Segment { { rulerDepth, at }, { sceneInView.minX(), at } };
    } else if (at >= rulerDepth && sceneInView.minY() > rulerDepth) {
        return Segment { { at, rulerDepth }, { at, sceneInView.minY() } };
    }
    return std::nullopt;
}

} // namespace

// Without a selected scene the rulers count from the canvas origin.
Point rulerOrigin(const MockupDocument& document)
{
    const auto scene = document.scene(document.selectedSceneID.get());
    return scene ? scene->position.get() : Point {};
}

// Searches from the end of the list, so the later scene wins where two overlap. Hidden and locked
// scenes are passed over, and a scene beneath them can still be found.
std::shared_ptr<MockupScene> sceneAtCanvasPoint(const MockupDocument& document, Point point)
{
    const auto& scenes = document.scenes.get();
    for (auto it = scenes.rbegin(); it != scenes.rend(); ++it) {
        const MockupScene& scene = **it;
        if (scene.isVisible.get() && !scene.isLocked.get() && sceneRect(scene).contains(point))
            return *it;
    }
    return nullptr;
}

// Selected layers take precedence over selected scenes. If none of those layers has a frame the
// result is null; it does not fall back to the scenes.
Rect selectionCanvasBounds(const MockupDocument& document)
{
    const auto primary = document.scene(document.selectedSceneID.get());
    const auto layers = document.selectedLayers();
    if (primary && !layers.empty()) {
        Rect bounds = Rect::null();
        for (const SceneLayer& layer : layers) {
            const Rect frame = layerFrame(layer, *primary);
            if (!frame.isNull())
                bounds = bounds.united(frame);
        }
        // Returns before the shift below, so that a null rectangle is not rebuilt from its
        // coordinates.
        if (bounds.isNull())
            return bounds;
        const Point position = primary->position.get();
        // Moves the union from scene to canvas space: a left edge of 10 in a scene at x = 200
        // becomes 210.
        return Rect(bounds.minX() + position.x, bounds.minY() + position.y, bounds.width(), bounds.height());
    }
    Rect bounds = Rect::null();
    for (const auto& scene : document.selectedScenes())
        bounds = bounds.united(sceneRect(*scene));
    return bounds;
}

RulerBands rulerBands(const Rect& selection, const RulerViewport& viewport)
{
    if (selection.isNull())
        return {};
    const Rect v = viewport.rectToView(selection);
    // Bands start no earlier than the inner edge of the other strip, keeping the corner free. A
    // selection from -50 to 300 in the view gives a width of 300 - rulerDepth, and one that ends
    // under the strip gives 0. The far end is not limited to the view.
    const double left = std::max(rulerDepth, v.minX());
    const double top = std::max(rulerDepth, v.minY());
    return { Rect(left, 0, std::max(0.0, v.maxX() - left), rulerDepth),
             Rect(0, top, rulerDepth, std::max(0.0, v.maxY() - top)) };
}

RulerGuidePreview rulerGuidePreview(const MockupDocument& document, const RulerViewport& viewport,
                                    const std::optional<NewRulerGuide>& newGuide)
{
    RulerGuidePreview preview;
    for (const auto& scene : document.scenes.get()) {
        if (!scene->isVisible.get())
            continue;
        const auto dragged = scene->draggedGuideID.get();
        if (!dragged)
            continue;
        const auto& guides = scene->rulerGuides.get();
        const auto guide = std::find_if(guides.begin(), guides.end(), [&](const SceneGuide& g) { return g.id == *dragged; });
        // A dragged guide may have left its scene or its list, and then has no leader. Both ends
        // of the range count as inside, and the negated test also rejects NaN.
        if (guide == guides.end() || !(guide->position >= 0 && guide->position <= guideExtent(*scene, guide->axis)))
            continue;
        const Rect frame = sceneRect(*scene);
        // Converts both coordinates at once, though only the one matching the guide's axis is
        // used.
        const Point at = viewport.canvasToView({ frame.minX() + guide->position, frame.minY() + guide->position });
        if (auto line = leader(guide->axis, guide->axis == SnapGuide::Axis::horizontal ? at.y : at.x, viewport.rectToView(frame)))
            preview.leaders.push_back(*line);
    }
    if (!newGuide)
        return preview;

    const bool horizontal = newGuide->axis == SnapGuide::Axis::horizontal;
    // Over a scene, the new guide spans just that scene and carries a number. Elsewhere it becomes
    // a stray line across the whole view, without a number.
    if (const auto drop = rulerDrop(document, viewport, *newGuide)) {
        const Rect frame = sceneRect(*drop->scene);
        const Rect s = viewport.rectToView(frame);
        // Line and label use the same whole number, so 120.6 is drawn and shown as 121. rulerDrop
        // returns the unrounded value, so code that places the guide must round the same way to
        // match the preview.
        const double d = std::round(drop->position);
        const Point at = viewport.canvasToView({ frame.minX() + d, frame.minY() + d });
        preview.guide = horizontal ? Segment { { s.minX(), at.y }, { s.maxX(), at.y } }
                                   : Segment { { at.x, s.minY() }, { at.x, s.maxY() } };
        if (auto line = leader(newGuide->axis, horizontal ? at.y : at.x, s))
            preview.leaders.push_back(*line);
        preview.label = d;
        preview.labelOrigin = { newGuide->location.x + 8, newGuide->location.y + 8 };
    } else {
        const Point p = newGuide->location;
        preview.strayGuide = horizontal ? Segment { { 0, p.y }, { viewport.size.width, p.y } }
                                        : Segment { { p.x, 0 }, { p.x, viewport.size.height } };
    }
    return preview;
}

// Gives the distance from the scene's top or left edge: a horizontal guide at canvas y 350 over a
// scene at y 200 gets 150. The result is empty when no visible, unlocked scene lies under the
// pointer.
std::optional<RulerDrop> rulerDrop(const MockupDocument& document, const RulerViewport& viewport,
                                   const NewRulerGuide& guide)
{
    const Point c = viewport.viewToCanvas(guide.location);
    auto scene = sceneAtCanvasPoint(document, c);
    if (!scene)
        return std::nullopt;
    const Point position = scene->position.get();
    const double d = guide.axis == SnapGuide::Axis::horizontal ? c.y - position.y : c.x - position.x;
    // The scene pointer is moved out here, so its position has to be read before this line.
    return RulerDrop { std::move(scene), d };
}

} // namespace tolvo
