/*
 * Picks the layers of a scene to outline as customized and draws a dashed frame around each one
 * given to a widget. The constructor hands the base class a function that turns the layer's canvas
 * frame into the outline's rectangle, and paintEvent() strokes within what outlineRect() returns.
 */
#include "canvas/ForkedLayerOutline.h"

#include "canvas/LayerSelectionOutline.h"
#include "model/MockupDocument.h"
#include "ui/PanelPainting.h"
#include "ui/WindowTheme.h"

#include <QPainter>

namespace tolvo {

namespace {

constexpr double outlineOutset = 3;

} // namespace

Rect forkedLayerOutlineRect(const Rect& frame, double scale)
{
    const Rect scaled = selectionOutlineRect(frame, scale);
    // Null is passed on without growing it, since paintEvent() takes a null rectangle as nothing
    // to draw.
    if (scaled.isNull())
        return scaled;
    // A scaled frame at (10, 10) of 100 by 50 becomes (7, 7) of 106 by 56.
    return Rect(scaled.minX() - outlineOutset, scaled.minY() - outlineOutset, scaled.width() + 2 * outlineOutset,
        scaled.height() + 2 * outlineOutset);
}

std::vector<UUID> forkedOutlineLayerIDs(const MockupDocument& document, const MockupScene& scene)
{
    std::vector<UUID> ids;
    if (document.modes->isBaseModeActive())
        return ids;
    const UUID mode = document.modes->activeModeID.get();
    for (const SceneLayer& layer : scene.layers()) {
        if (layer.model().isVisible.get() && scene.hasFork(layer.id(), mode))
            ids.push_back(layer.id());
    }
    return ids;
}

ForkedLayerOutline::ForkedLayerOutline(MockupDocument& document, const UUID& sceneID, const UUID& layerID, double zoom, QWidget* parent)
    : ArtboardLayerOutline(document, sceneID, layerID, zoom,
        [](const MockupDocument&, const MockupScene& scene, const SceneLayer& layer, double zoom) {
            return forkedLayerOutlineRect(layerCanvasFrame(layer, scene.size.get()), zoom);
        },
        parent)
{
}

void ForkedLayerOutline::paintEvent(QPaintEvent*)
{
    const Rect rect = outlineRect();
    if (rect.isNull())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(withOpacity(WindowTheme::colors().accent, 0.75), 1);
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::MiterJoin);
    pen.setMiterLimit(10);
    // Dash lengths count in pen widths; at width 1 they are points. The flat caps keep the dashes
    // from growing into the gaps.
    pen.setDashPattern({ 4, 3 });
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    // Stroked inside its edge: the whole line lies within the rectangle.
    const QRectF inner = QRectF(rect.minX(), rect.minY(), rect.width(), rect.height()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.drawPath(continuousRoundedRect(inner, 2.5));
}

} // namespace tolvo
