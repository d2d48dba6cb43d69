#include "canvas/LayerSelectionOutline.h"

#include "model/LayerProjection.h"
#include "model/MockupDocument.h"
#include "model/SceneSize.h"
#include "ui/ModelBinding.h"
#include "ui/WindowTheme.h"

#include <QPainter>
#include <QPen>

#include <algorithm>

namespace tolvo {

Rect layerCanvasFrame(const SceneLayer& layer, const SceneSize& canvas)
{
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
    : QWidget(parent)
    , m_document(document)
    , m_sceneID(sceneID)
    , m_layerID(layerID)
    , m_zoom(zoom)
{
    // Pure decoration: clicks go to the layers underneath.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    if (parent)
        setGeometry(parent->rect());
    ModelBinding::bind(this, [this] { refresh(); });
}

void LayerSelectionOutline::setZoom(double zoom)
{
    if (m_zoom == zoom)
        return;
    m_zoom = zoom;
    refresh();
}

void LayerSelectionOutline::refresh()
{
    Rect rect = Rect::null();
    // Drawn only while the layer is still outlined, even before the artboard drops the outline.
    if (const auto scene = m_document.scene(m_sceneID)) {
        const std::vector<UUID> outlined = selectionOutlineLayerIDs(m_document, *scene);
        const auto layer = scene->findLayer(m_layerID);
        if (layer && std::find(outlined.begin(), outlined.end(), m_layerID) != outlined.end())
            rect = selectionOutlineRect(layerCanvasFrame(*layer, scene->size.get()), m_zoom);
    }
    if (rect == m_rect)
        return;
    m_rect = rect;
    update();
}

void LayerSelectionOutline::paintEvent(QPaintEvent*)
{
    if (m_rect.isNull())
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
    painter.drawRect(QRectF(m_rect.minX() + inset, m_rect.minY() + inset, m_rect.width() - lineWidth, m_rect.height() - lineWidth));
}

} // namespace tolvo
