#include "canvas/CanvasRulersView.h"

#include "canvas/CanvasCamera.h"
#include "canvas/CanvasPreferences.h"
#include "canvas/GuideColor.h"
#include "canvas/RulerTicks.h"
#include "model/MockupDocument.h"
#include "platform/localized/Localized.h"
#include "ui/ModelBinding.h"
#include "ui/TextStyle.h"
#include "ui/WindowTheme.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace tolvo {

namespace {

// A press that moves less than this is a click on the strip, which does nothing.
constexpr double minimumDragDistance = 2;
// Where tick labels sit beside their tick, and where a minor tick starts across the strip.
constexpr double labelGap = 3;
constexpr double labelInset = 2;
constexpr double minorTickStart = 13;

QFont tickFont()
{
    QFont font = textStyleFont(TextStyle::caption2);
    font.setPixelSize(9);
    return font;
}

QPen dashedPen(QColor color)
{
    QPen pen(color, 1);
    pen.setDashPattern({ 4, 3 });
    return pen;
}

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
    , m_tickDigits(tickFont())
    , m_labelDigits(textStyleFont(TextStyle::caption2, QFont::Medium))
{
    setAttribute(Qt::WA_NoSystemBackground);
    setMouseTracking(true);
    setToolTip(QString::fromStdString(localized("Drag onto a scene to add a guide")));
    m_binding = ModelBinding::bind(this, [this] { refresh(); });
}

CanvasRulersView::~CanvasRulersView() = default;

void CanvasRulersView::refresh()
{
    m_viewport = RulerViewport { m_camera.offset(), m_camera.zoom(), Size { double(width()), double(height()) } };
    m_origin = rulerOrigin(m_document);
    m_selection = selectionCanvasBounds(m_document);
    m_preview = rulerGuidePreview(m_document, m_viewport, m_newGuide);
    updateMask();
    update();
}

void CanvasRulersView::updateMask()
{
    const int w = width();
    const int h = height();
    const int depth = static_cast<int>(rulerDepth);
    QRegion region = QRegion(0, 0, w, depth) + QRegion(0, 0, depth, h);
    // What is drawn for a guide on the move must show, so it joins the mask in thin bands.
    auto add = [&](const Segment& s) {
        region += QRectF(line(s).p1(), line(s).p2()).normalized().adjusted(-2, -2, 2, 2).toAlignedRect();
    };
    for (const Segment& leader : m_preview.leaders)
        add(leader);
    if (m_preview.guide)
        add(*m_preview.guide);
    if (m_preview.strayGuide)
        add(*m_preview.strayGuide);
    if (m_preview.label) {
        const QString text = formatRulerNumber(*m_preview.label, currentLocale());
        const QPointF at(m_preview.labelOrigin.x, m_preview.labelOrigin.y);
        region += QRectF(at, QSizeF(m_labelDigits.width(text), m_labelDigits.height())).adjusted(-1, -1, 1, 1).toAlignedRect();
    }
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
    m_binding->refreshNow();
}

void CanvasRulersView::mousePressEvent(QMouseEvent* event)
{
    const auto axis = stripAxis(event->position());
    if (event->button() != Qt::LeftButton || !axis) {
        event->ignore();
        return;
    }
    m_pressedAxis = axis;
    m_pressPosition = event->position();
    event->accept();
}

void CanvasRulersView::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_pressedAxis) {
        if (const auto axis = stripAxis(event->position()))
            setCursor(*axis == SnapGuide::Axis::horizontal ? Qt::SplitVCursor : Qt::SplitHCursor);
        else
            unsetCursor();
        return;
    }
    const QPointF moved = event->position() - m_pressPosition;
    if (!m_newGuide && std::hypot(moved.x(), moved.y()) < minimumDragDistance)
        return;
    // The rulers lie over the canvas view from its corner, so their points are the canvas view's.
    m_newGuide = NewRulerGuide { *m_pressedAxis, Point { event->position().x(), event->position().y() } };
    m_binding->refreshNow();
}

void CanvasRulersView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !m_pressedAxis)
        return;
    if (m_newGuide)
        m_newGuide->location = Point { event->position().x(), event->position().y() };
    finishDrag();
}

void CanvasRulersView::finishDrag()
{
    m_pressedAxis.reset();
    const auto guide = std::exchange(m_newGuide, std::nullopt);
    if (guide) {
        if (const auto drop = rulerDrop(m_document, m_viewport, *guide)) {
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
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::LocaleChange)
        update();
    QWidget::changeEvent(event);
}

void CanvasRulersView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paintPreview(painter);
    paintScale(painter);
}

void CanvasRulersView::paintPreview(QPainter& painter) const
{
    if (m_preview.leaders.empty() && !m_preview.guide && !m_preview.strayGuide)
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor color = guideColor();
    painter.setPen(dashedPen(withOpacity(color, 0.7)));
    for (const Segment& leader : m_preview.leaders)
        painter.drawLine(line(leader));
    if (m_preview.guide) {
        painter.setPen(QPen(color, 1));
        painter.drawLine(line(*m_preview.guide));
    }
    if (m_preview.strayGuide) {
        painter.setPen(dashedPen(withOpacity(color, 0.4)));
        painter.drawLine(line(*m_preview.strayGuide));
    }
    if (m_preview.label) {
        painter.setPen(color);
        m_labelDigits.draw(painter, QPointF(m_preview.labelOrigin.x, m_preview.labelOrigin.y),
                           formatRulerNumber(*m_preview.label, currentLocale()));
    }
    painter.restore();
}

void CanvasRulersView::paintScale(QPainter& painter) const
{
    const ThemeColors& colors = WindowTheme::colors();
    const double w = width();
    const double h = height();
    const QColor strip = colors.windowBackground;
    painter.fillRect(QRectF(0, 0, w, rulerDepth), strip);
    painter.fillRect(QRectF(0, 0, rulerDepth, h), strip);

    const RulerBands bands = rulerBands(m_selection, m_viewport);
    const QColor band = withOpacity(colors.accent, 0.25);
    for (const Rect& r : { bands.top, bands.left }) {
        if (!r.isNull() && !r.isEmpty())
            painter.fillRect(QRectF(r.minX(), r.minY(), r.width(), r.height()), band);
    }

    painter.setRenderHint(QPainter::Antialiasing);
    const QLocale locale = currentLocale();
    const auto across = rulerTicks(m_origin.x, m_viewport.zoom, m_viewport.offset.x, w);
    const auto down = rulerTicks(m_origin.y, m_viewport.zoom, m_viewport.offset.y, h);
    QPainterPath ticks;
    for (const RulerTick& tick : across) {
        ticks.moveTo(tick.position, tick.isMajor ? 0 : minorTickStart);
        ticks.lineTo(tick.position, rulerDepth);
    }
    for (const RulerTick& tick : down) {
        ticks.moveTo(tick.isMajor ? 0 : minorTickStart, tick.position);
        ticks.lineTo(rulerDepth, tick.position);
    }
    painter.strokePath(ticks, QPen(colors.secondaryLabel, 0.5));

    painter.setPen(colors.secondaryLabel);
    for (const RulerTick& tick : across) {
        if (tick.isMajor)
            m_tickDigits.draw(painter, QPointF(tick.position + labelGap, labelInset), formatRulerNumber(tick.value, locale));
    }
    for (const RulerTick& tick : down) {
        if (!tick.isMajor)
            continue;
        // Turned a quarter anticlockwise, reading upwards from just above the tick.
        painter.save();
        painter.translate(labelInset, tick.position - labelGap);
        painter.rotate(-90);
        m_tickDigits.draw(painter, QPointF(0, 0), formatRulerNumber(tick.value, locale));
        painter.restore();
    }

    painter.setPen(QPen(colors.separator, 0.5));
    painter.drawLine(QLineF(0, rulerDepth - 0.25, w, rulerDepth - 0.25));
    painter.drawLine(QLineF(rulerDepth - 0.25, 0, rulerDepth - 0.25, h));
}

} // namespace tolvo
