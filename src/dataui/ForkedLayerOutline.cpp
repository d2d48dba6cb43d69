/*
 * Draws a dashed frame around one customized layer of an artboard. The free functions work out the
 * frame's rectangle and which layers deserve one; the widget keeps only ids and looks up scene and
 * layer again on each refresh. Model changes reach refresh() through the binding and zoom changes
 * through setZoom(), and a repaint follows only when the resulting rectangle differs.
 */
#include "dataui/ForkedLayerOutline.h"

#include "canvas/LayerSelectionOutline.h"
#include "model/MockupDocument.h"
#include "ui/ModelBinding.h"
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
    if (scaled.isNull())
        return scaled;
    // The outset is added after scaling, so the gap stays 3 points at any zoom: a scaled rectangle
    // at (10, 20) of 100 by 50 becomes (7, 17) of 106 by 56.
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
    : QWidget(parent)
    , m_document(document)
    , m_sceneID(sceneID)
    , m_layerID(layerID)
    , m_zoom(zoom)
{
    // The widget covers the whole artboard, so without this it would take the mouse events meant
    // for what lies beneath it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    ModelBinding::bind(this, [this] { refresh(); });
}

void ForkedLayerOutline::setZoom(double zoom)
{
    if (zoom == m_zoom)
        return;
    m_zoom = zoom;
    // The zoom is a plain member, not part of the model, so the new value needs a refresh of its
    // own.
    refresh();
}

void ForkedLayerOutline::refresh()
{
    // Starts out null so that a missing scene or layer clears an outline drawn earlier.
    Rect rect = Rect::null();
    if (const auto scene = m_document.scene(m_sceneID)) {
        if (const auto layer = scene->findLayer(m_layerID))
            rect = forkedLayerOutlineRect(layerCanvasFrame(*layer, scene->size.get()), m_zoom);
    }
    if (rect == m_rect)
        return;
    m_rect = rect;
    update();
}

void ForkedLayerOutline::paintEvent(QPaintEvent*)
{
    if (m_rect.isNull())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(withOpacity(WindowTheme::colors().accent, 0.75), 1);
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::MiterJoin);
    pen.setMiterLimit(10);
    // Dash lengths count in pen widths; at width 1 this gives 4 points of line and 3 of gap. The
    // flat cap keeps dashes from growing into the gaps.
    pen.setDashPattern({ 4, 3 });
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    // Stroked inside its edge: the whole line lies within the rectangle.
    const QRectF inner = QRectF(m_rect.minX(), m_rect.minY(), m_rect.width(), m_rect.height()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.drawPath(continuousRoundedRect(inner, 2.5));
}

} // namespace tolvo
