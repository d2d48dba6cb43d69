/*
 * Turns the document's selection into accent rectangles on an artboard. A layer's frame in scene
 * pixels is scaled by the zoom, and paintEvent strokes the result. The constructor gives the base
 * class a function that yields this rectangle; it looks the layer up in the current selection, so
 * a layer that was deselected or hidden gives the null rectangle and nothing is drawn.
 */
#include "canvas/LayerSelectionOutline.h"

#include "model/LayerProjection.h"
#include "model/MockupDocument.h"
#include "model/SceneSize.h"
#include "ui/WindowTheme.h"

#include <QPainter>
#include <QPen>

#include <algorithm>

namespace tolvo {

Rect layerCanvasFrame(const SceneLayer& layer, const SceneSize& canvas)
{
    // A layer must be a device or a text: one that is no device is read as text without a check.
    if (const DeviceLayer* device = layer.deviceLayer())
        return projectedDeviceFrame(*device, StudioCamera {}, static_cast<double>(canvas.width), static_cast<double>(canvas.height));
    return textLayerFrame(*layer.textLayer());
}

Rect selectionOutlineRect(const Rect& frame, double scale)
{
    if (frame.isNull())
        return Rect::null();
    const double width = frame.width() * scale;
    const double height = frame.height() * scale;
    // Centre and size take the same factor, so the edges do too: a frame from x 100 to 300 at
    // scale 0.5 gets centre 100 and width 100, hence 50 to 150.
    return Rect(frame.midX() * scale - width / 2, frame.midY() * scale - height / 2, width, height);
}

std::vector<UUID> selectionOutlineLayerIDs(const MockupDocument& document, const MockupScene& scene)
{
    std::vector<UUID> ids;
    if (document.selectedSceneID.get() != scene.id)
        return ids;
    for (const SceneLayer& layer : document.selectedLayers()) {
        if (layer.model().isVisible.get())
            ids.push_back(layer.id());
    }
    return ids;
}

LayerSelectionOutline::LayerSelectionOutline(MockupDocument& document, const UUID& sceneID, const UUID& layerID,
    double zoom, QWidget* parent)
    : ArtboardLayerOutline(document, sceneID, layerID, zoom,
        [](const MockupDocument& document, const MockupScene& scene, const SceneLayer& layer, double zoom) {
            const std::vector<UUID> outlined = selectionOutlineLayerIDs(document, scene);
            if (std::find(outlined.begin(), outlined.end(), layer.id()) == outlined.end())
                return Rect::null();
            return selectionOutlineRect(layerCanvasFrame(layer, scene.size.get()), zoom);
        },
        parent)
{
    // Covering the parent makes the outline's coordinates the parent's own.
    if (parent)
        setGeometry(parent->rect());
}

void LayerSelectionOutline::paintEvent(QPaintEvent*)
{
    const Rect rect = outlineRect();
    if (rect.isNull())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(WindowTheme::colors().accent, lineWidth);
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::MiterJoin);
    pen.setMiterLimit(10);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    // Stroked inside its edge: the whole line lies within the rectangle.
    const double inset = lineWidth / 2;
    painter.drawRect(QRectF(rect.minX() + inset, rect.minY() + inset, rect.width() - lineWidth, rect.height() - lineWidth));
}

} // namespace tolvo
