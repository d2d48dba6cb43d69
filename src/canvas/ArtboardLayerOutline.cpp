#include "canvas/ArtboardLayerOutline.h"

#include "model/MockupDocument.h"
#include "ui/ModelBinding.h"

namespace tolvo {

ArtboardLayerOutline::ArtboardLayerOutline(MockupDocument& document, const UUID& sceneID, const UUID& layerID,
    double zoom, Placement placement, QWidget* parent)
    : QWidget(parent)
    , m_document(document)
    , m_sceneID(sceneID)
    , m_layerID(layerID)
    , m_zoom(zoom)
    , m_placement(std::move(placement))
{
    // Pure decoration: clicks go to the layers underneath.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    ModelBinding::bind(this, [this] { refresh(); });
}

void ArtboardLayerOutline::setZoom(double zoom)
{
    if (m_zoom == zoom)
        return;
    m_zoom = zoom;
    refresh();
}

void ArtboardLayerOutline::refresh()
{
    Rect rect = Rect::null();
    if (const auto scene = m_document.scene(m_sceneID)) {
        if (const auto layer = scene->findLayer(m_layerID))
            rect = m_placement(m_document, *scene, *layer, m_zoom);
    }
    if (rect == m_rect)
        return;
    m_rect = rect;
    update();
}

} // namespace tolvo
