/*
 * Draws rulers over the canvas and turns a drag that starts on a strip into a guide on a scene.
 * refresh() gathers the camera, the document and the drag into m_picture, and both the mask and
 * the painting work from that. The mouse handlers change the drag's fields and refresh through the
 * binding. A release, hiding the rulers and losing the window all end a drag in finishDrag().
 */
#include "canvas/CanvasRulersView.h"

#include "canvas/CanvasCamera.h"
#include "canvas/CanvasPreferences.h"
#include "canvas/RulerTicks.h"
#include "model/MockupDocument.h"
#include "platform/localized/Localized.h"
#include "ui/ModelBinding.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>

#include <cmath>

namespace tolvo {

namespace {

// A press that moves less than this is a click on the strip, which does nothing.
constexpr double rulerMinimumDragDistance = 2;

QLineF line(const Segment& s)
{
    return QLineF(s.from.x, s.from.y, s.to.x, s.to.y);
}

} // namespace

CanvasRulersView::CanvasRulersView(MockupDocument& document, CanvasCamera& camera, CanvasPreferences& preferences,
                                   QWidget* parent)
    : QWidget(parent)
    , m_document(document)
    , m_camera(camera)
    , m_preferences(preferences)
{
    setAttribute(Qt::WA_NoSystemBackground);
    setMouseTracking(true);
    setToolTip(QString::fromStdString(localized("Drag onto a scene to add a guide")));
    m_binding = ModelBinding::bind(this, [this] { refresh(); });
}

CanvasRulersView::~CanvasRulersView() = default;

void CanvasRulersView::refresh()
{
    m_picture.viewport = RulerViewport { m_camera.offset(), m_camera.zoom(), Size { double(width()), double(height()) } };
    m_picture.origin = rulerOrigin(m_document);
    m_picture.selection = selectionCanvasBounds(m_document);
    m_picture.preview = rulerGuidePreview(m_document, m_picture.viewport, m_newGuide);
    updateMask();
    update();
}

// A widget's mask cuts its mouse area as well as its painting, so it is rebuilt with each picture.
void CanvasRulersView::updateMask()
{
    const int w = width();
    const int h = height();
    const int depth = static_cast<int>(rulerDepth);
    QRegion region = QRegion(0, 0, w, depth) + QRegion(0, 0, depth, h);
    // What is drawn for a guide on the move must show, so it joins the mask in thin bands.
    auto add = [&](const Segment& s) {
        // A level or upright line spans a rectangle without height or width, so 2 is added on each
        // side: a line from (10, 50) to (90, 50) covers 8 to 92 across and 48 to 52 down.
        // normalized() takes care of segments that run backwards.
        region += QRectF(line(s).p1(), line(s).p2()).normalized().adjusted(-2, -2, 2, 2).toAlignedRect();
    };
    const RulerGuidePreview& preview = m_picture.preview;
    for (const Segment& leader : preview.leaders)
        add(leader);
    if (preview.guide)
        add(*preview.guide);
    if (preview.strayGuide)
        add(*preview.strayGuide);
    if (preview.label)
        region += m_painter.previewLabelRect(preview).adjusted(-1, -1, 1, 1).toAlignedRect();
    setMask(region & rect());
}

std::optional<SnapGuide::Axis> CanvasRulersView::stripAxis(QPointF point) const
{
    // The left strip lies over the top one, so the corner belongs to it.
    if (point.x() >= 0 && point.x() < rulerDepth && point.y() >= 0 && point.y() < height())
        return SnapGuide::Axis::vertical;
    if (point.y() >= 0 && point.y() < rulerDepth && point.x() >= 0 && point.x() < width())
        return SnapGuide::Axis::horizontal;
    return std::nullopt;
}

void CanvasRulersView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The picture holds the widget's size, so a new size needs a new viewport and mask.
    m_binding->refreshNow();
}

void CanvasRulersView::mousePressEvent(QMouseEvent* event)
{
    const auto axis = stripAxis(event->position());
    if (event->button() != Qt::LeftButton || !axis) {
        // An ignored press goes on to the parent, and with m_pressedAxis left empty no drag
        // begins.
        event->ignore();
        return;
    }
    m_pressedAxis = axis;
    m_pressPosition = event->position();
    event->accept();
}

void CanvasRulersView::mouseMoveEvent(QMouseEvent* event)
{
    // Mouse tracking also brings moves without a press; those only choose the cursor.
    if (!m_pressedAxis) {
        if (const auto axis = stripAxis(event->position()))
            setCursor(*axis == SnapGuide::Axis::horizontal ? Qt::SplitVCursor : Qt::SplitHCursor);
        else
            unsetCursor();
        return;
    }
    const QPointF moved = event->position() - m_pressPosition;
    // The threshold counts only until the guide exists; from then on the guide follows the
    // pointer, even back to where it was pressed.
    if (!m_newGuide && std::hypot(moved.x(), moved.y()) < rulerMinimumDragDistance)
        return;
    // The rulers lie over the canvas view from its corner, so their points are the canvas view's.
    m_newGuide = NewRulerGuide { *m_pressedAxis, Point { event->position().x(), event->position().y() } };
    m_binding->refreshNow();
}

void CanvasRulersView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !m_pressedAxis)
        return;
    // The release can lie past the last move, so the guide takes its final place from it.
    if (m_newGuide)
        m_newGuide->location = Point { event->position().x(), event->position().y() };
    finishDrag();
}

void CanvasRulersView::finishDrag()
{
    m_pressedAxis.reset();
    // Emptied before the scene changes, so any refresh from here on shows no guide on the move.
    const auto guide = std::exchange(m_newGuide, std::nullopt);
    if (guide) {
        // The viewport is that of the last refresh, which the preview was worked out with too.
        if (const auto drop = rulerDrop(m_document, m_picture.viewport, *guide)) {
            // A guide added while guides are hidden would not be seen, so a successful add
            // switches them on; a refused one leaves the toggle alone.
            if (drop->scene->addRulerGuide(guide->axis, drop->position) && !m_preferences.showsGuides())
                m_preferences.setShowsGuides(true);
        }
    }
    m_binding->refreshNow();
}

void CanvasRulersView::hideEvent(QHideEvent* event)
{
    // Rulers switched off mid-drag never see the release: end the drag as released.
    if (m_pressedAxis)
        finishDrag();
    QWidget::hideEvent(event);
}

bool CanvasRulersView::event(QEvent* event)
{
    if (event->type() == QEvent::WindowDeactivate && m_pressedAxis)
        finishDrag();
    return QWidget::event(event);
}

void CanvasRulersView::changeEvent(QEvent* event)
{
    // Neither change alters m_picture, so a repaint is enough.
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::LocaleChange)
        update();
    QWidget::changeEvent(event);
}

void CanvasRulersView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    m_painter.paint(painter, m_picture);
}

} // namespace tolvo
