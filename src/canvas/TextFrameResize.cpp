/*
 * Converts between the zoomed artboard and the text layer's stored box while a handle is dragged.
 * A box in scene pixels is multiplied by the zoom to place a handle, and pointer travel is divided
 * by it to move edges. The resulting box is stored as a size and a centre, on a layer obtained
 * through prepareTextLayerEdit, which can return null.
 */
#include "canvas/TextFrameResize.h"

#include "model/MockupDocument.h"

#include <algorithm>

namespace tolvo {

Point textFrameHandleCenter(const Rect& frame, TextFrameHandle handle, double zoom)
{
    return { (frame.midX() + frame.width() * handle.fx * 0.5) * zoom, (frame.midY() + frame.height() * handle.fy * 0.5) * zoom };
}

Rect resizedTextFrame(const Rect& start, TextFrameHandle handle, Size translation, double zoom)
{
    const double dx = translation.width / zoom;
    const double dy = translation.height / zoom;
    double minX = start.minX();
    double maxX = start.maxX();
    double minY = start.minY();
    double maxY = start.maxY();
    // Each moving edge is clamped against the fixed one, so dragging past it stops at the minimum
    // side instead of flipping the box: edges 100 and 200 with fx -1 and dx 150 give min(180, 250)
    // = 180.
    if (handle.fx < 0)
        minX = std::min(maxX - minimumTextFrameSide, start.minX() + dx);
    else if (handle.fx > 0)
        maxX = std::max(minX + minimumTextFrameSide, start.maxX() + dx);
    if (handle.fy < 0)
        minY = std::min(maxY - minimumTextFrameSide, start.minY() + dy);
    else if (handle.fy > 0)
        maxY = std::max(minY + minimumTextFrameSide, start.maxY() + dy);
    return Rect::fromEdges(minX, minY, maxX, maxY);
}

void setTextFrame(TextLayer& layer, const Rect& frame)
{
    TextContent content = layer.content.get();
    content.width = static_cast<float>(frame.width());
    content.height = static_cast<float>(frame.height());
    layer.content.set(std::move(content));
    layer.center.set(glm::vec2(static_cast<float>(frame.midX()), static_cast<float>(frame.midY())));
}

std::shared_ptr<TextLayer> prepareTextLayerEdit(MockupDocument& document, const UUID& sceneID, const UUID& layerID)
{
    const auto scene = document.scene(sceneID);
    if (!scene || !document.requestLayerEdit({ layerID }, *scene))
        return nullptr;
    const auto layer = scene->findLayer(layerID);
    if (!layer || !layer->text())
        return nullptr;
    return *layer->text();
}

} // namespace tolvo
