#include "canvas/TextFrameHandles.h"

#include "model/LayerProjection.h"
#include "model/MockupDocument.h"
#include "platform/localized/Localized.h"
#include "ui/ModelBinding.h"
#include "ui/PanelText.h"
#include "ui/WindowTheme.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace tolvo {

namespace {

constexpr double hitSide = TextFrameHandles::handleSide + 2 * TextFrameHandles::handlePadding;
static_assert(TextFrameHandles::margin >= hitSide / 2, "a handle on the scene's edge fits in the margin");
constexpr double handleCornerRadius = 2;

QRectF hitRect(QPointF center)
{
    return QRectF(center.x() - hitSide / 2, center.y() - hitSide / 2, hitSide, hitSide);
}

Qt::CursorShape resizeCursor(TextFrameHandle handle)
{
    if (handle.fx != 0 && handle.fy != 0)
        return handle.fx == handle.fy ? Qt::SizeFDiagCursor : Qt::SizeBDiagCursor;
    return handle.fx != 0 ? Qt::SizeHorCursor : Qt::SizeVerCursor;
}

std::shared_ptr<TextLayer> findTextLayer(const MockupDocument& document, const UUID& sceneID, const UUID& layerID)
{
    const auto scene = document.scene(sceneID);
    if (!scene)
        return nullptr;
    const auto layer = scene->findLayer(layerID);
    return layer && layer->text() ? *layer->text() : nullptr;
}

} // namespace

std::optional<UUID> textFrameHandlesLayerID(const MockupDocument& document, const MockupScene& scene)
{
    if (document.selectedSceneID.get() != scene.id || scene.isLocked.get() || document.selectedLayerIDs.get().size() != 1)
        return std::nullopt;
    const auto layer = document.selectedLayer();
    const TextLayer* text = layer ? layer->textLayer() : nullptr;
    if (!text || !text->isVisible.get() || text->isLocked.get() || text->isEditing.get())
        return std::nullopt;
    return text->id;
}

TextFrameHandles::TextFrameHandles(MockupDocument& document, const UUID& sceneID, const UUID& layerID, double zoom, QWidget* parent)
    : QWidget(parent)
    , m_document(document)
    , m_sceneID(sceneID)
    , m_layerID(layerID)
    , m_zoom(zoom)
{
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    setMouseTracking(true);
    setToolTip(plainTooltip(QString::fromStdString(localized("Drag to resize the text box"))));
    if (parent)
        setGeometry(parent->rect());
    m_binding = ModelBinding::bind(this, [this] { refresh(); });
}

void TextFrameHandles::setZoom(double zoom)
{
    if (m_zoom == zoom)
        return;
    m_zoom = zoom;
    refresh();
}

void TextFrameHandles::setOrigin(QPointF origin)
{
    if (m_origin == origin)
        return;
    m_origin = origin;
    refresh();
}

QPointF TextFrameHandles::handleCenter(int index) const
{
    const Point center = textFrameHandleCenter(m_frame, textFrameHandles[static_cast<std::size_t>(index)], m_zoom);
    return m_origin + QPointF(center.x, center.y);
}

void TextFrameHandles::refresh()
{
    // Between the model's change and the artboard's next pass the handles may have lost their
    // place (another selection, a lock, the editor opened): they hide, but a drag keeps them.
    const auto scene = m_document.scene(m_sceneID);
    const bool placed = scene && textFrameHandlesLayerID(m_document, *scene) == m_layerID;
    const bool shown = placed || (scene && isDragging());
    const auto layer = shown ? findTextLayer(m_document, m_sceneID, m_layerID) : nullptr;
    m_frame = layer ? textLayerFrame(*layer) : Rect::null();
    // Only the handles take the mouse; everywhere else clicks reach the layers underneath. An
    // empty mask would mean no mask at all, so without handles the widget lets every click through.
    QRegion mask;
    if (!m_frame.isNull()) {
        for (int i = 0; i < int(textFrameHandles.size()); ++i)
            mask += hitRect(handleCenter(i)).toAlignedRect();
    }
    setAttribute(Qt::WA_TransparentForMouseEvents, mask.isEmpty());
    if (mask.isEmpty())
        clearMask();
    else
        setMask(mask);
    update();
}

std::optional<int> TextFrameHandles::handleAt(QPointF point) const
{
    if (m_frame.isNull())
        return std::nullopt;
    // The last handle drawn lies on top where hit areas overlap on a small box.
    for (int i = int(textFrameHandles.size()) - 1; i >= 0; --i) {
        if (hitRect(handleCenter(i)).contains(point))
            return i;
    }
    return std::nullopt;
}

void TextFrameHandles::paintEvent(QPaintEvent*)
{
    if (m_frame.isNull())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor accent = WindowTheme::colors().accent;
    for (int i = 0; i < int(textFrameHandles.size()); ++i) {
        const QPointF center = handleCenter(i);
        const QRectF square(center.x() - handleSide / 2, center.y() - handleSide / 2, handleSide, handleSide);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::white);
        painter.drawRoundedRect(square, handleCornerRadius, handleCornerRadius);
        // The stroke lies inside the square's edge.
        const double inset = lineWidth / 2;
        painter.setPen(QPen(accent, lineWidth));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(square.adjusted(inset, inset, -inset, -inset), handleCornerRadius - inset, handleCornerRadius - inset);
    }
}

void TextFrameHandles::mousePressEvent(QMouseEvent* event)
{
    const auto handle = event->button() == Qt::LeftButton ? handleAt(event->position()) : std::nullopt;
    if (!handle) {
        event->ignore();
        return;
    }
    endDrag();
    m_handle = handle;
    m_gesture.emplace();
    m_pressGlobal = event->globalPosition();
    setCursor(resizeCursor(textFrameHandles[static_cast<std::size_t>(*handle)]));
    event->accept();
}

void TextFrameHandles::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_handle) {
        // Hovering: the cursor tells which way the handle under it resizes.
        if (const auto handle = handleAt(event->position()))
            setCursor(resizeCursor(textFrameHandles[static_cast<std::size_t>(*handle)]));
        else
            unsetCursor();
        return;
    }
    // A drag whose release went elsewhere ends as if released.
    if (!(event->buttons() & Qt::LeftButton)) {
        endDrag();
        return;
    }
    const QPointF translation = event->globalPosition() - m_pressGlobal;
    if (!m_moved && std::hypot(translation.x(), translation.y()) < 1)
        return;
    m_moved = true;
    drag(translation);
}

void TextFrameHandles::mouseReleaseEvent(QMouseEvent* event)
{
    if (m_handle && event->button() == Qt::LeftButton)
        endDrag();
}

void TextFrameHandles::hideEvent(QHideEvent* event)
{
    endDrag();
    QWidget::hideEvent(event);
}

bool TextFrameHandles::event(QEvent* event)
{
    // Losing the window or being disabled ends the drag as a release would: the release will
    // go elsewhere.
    if (event->type() == QEvent::WindowDeactivate || event->type() == QEvent::EnabledChange)
        endDrag();
    return QWidget::event(event);
}

void TextFrameHandles::drag(QPointF translation)
{
    if (!m_prepared && !m_ignoringDrag) {
        // Asked once per drag: in another mode this customizes the layer, or the user is asked
        // first and the rest of this drag does nothing.
        m_prepared = prepareTextLayerEdit(m_document, m_sceneID, m_layerID) != nullptr;
        m_ignoringDrag = !m_prepared;
    }
    if (!m_prepared)
        return;
    const auto target = findTextLayer(m_document, m_sceneID, m_layerID);
    if (!target)
        return;
    if (!m_startFrame)
        m_startFrame = textLayerFrame(*target);
    const TextFrameHandle handle = textFrameHandles[static_cast<std::size_t>(*m_handle)];
    setTextFrame(*target, resizedTextFrame(*m_startFrame, handle, Size { translation.x(), translation.y() }, m_zoom));
}

void TextFrameHandles::endDrag()
{
    const bool wasDragging = isDragging();
    m_handle.reset();
    m_gesture.reset();
    m_moved = false;
    m_startFrame.reset();
    m_prepared = false;
    m_ignoringDrag = false;
    unsetCursor();
    // The drag kept the handles whatever happened meanwhile; now they follow the model again.
    if (wasDragging)
        m_binding->refreshNow();
}

} // namespace tolvo
