/*
 * Paints a prepared picture of the rulers: first the guide preview, then the opaque strips, which
 * cover whatever part of the preview lies beneath them. Straight guides and strip edges go through
 * fillCrispLine, while dashed lines and ticks are stroked with antialiasing. Colours that lie on a
 * strip are mixed with its background beforehand, so the strip, band and edge colours depend on
 * one another and on the order of painting. The painter holds only its two digit fonts; theme
 * colours and locale are read again at each paint.
 */
#include "canvas/RulerPainter.h"

#include "canvas/GuideColor.h"
#include "canvas/RulerTicks.h"
#include "platform/localized/Localized.h"
#include "ui/TextStyle.h"
#include "ui/WindowTheme.h"

#include <QPainter>
#include <QPainterPath>
#include <QPaintDevice>

#include <cmath>

namespace tolvo {

namespace {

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

// Dash lengths count in pen widths, so the width of 1 makes them 4 on and 3 off.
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

// Weights each channel by the alpha of top: 1.0 at alpha 0.25 over 0.2 gives 0.25 + 0.15 = 0.4.
// The result is opaque and the alpha of bottom is ignored.
QColor compositeOver(const QColor& top, const QColor& bottom)
{
    const float a = top.alphaF();
    return QColor::fromRgbF(top.redF() * a + bottom.redF() * (1 - a), top.greenF() * a + bottom.greenF() * (1 - a),
                            top.blueF() * a + bottom.blueF() * (1 - a), 1.0f);
}

void fillCrispLine(QPainter& painter, Qt::Orientation orientation, double at, double from, double to, double width,
                   QColor color, std::optional<QColor> backdrop)
{
    // Written as a negation so that NaN ends are rejected along with empty and reversed spans;
    // edgeLine relies on this for its pieces.
    if (!(to > from))
        return;
    const double ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    const double pixels = width * ratio;
    // A width of 0.5 at a ratio of 1 covers half a pixel, so the line takes an opacity of 0.5.
    // This must come before the compositing, which removes the alpha.
    if (pixels < 1)
        color = withOpacity(color, pixels);
    if (backdrop)
        color = compositeOver(color, *backdrop);
    const double thickness = std::max(1.0, std::round(pixels));
    const double start = std::round(at * ratio - thickness / 2) / ratio;
    const double across = thickness / ratio;
    const QRectF line = orientation == Qt::Horizontal ? QRectF(from, start, to - from, across)
                                                      : QRectF(start, from, across, to - from);
    // Restoring brings back the caller's antialiasing hint, which paintPreview needs for the
    // dashed lines it draws afterwards.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.fillRect(line, color);
    painter.restore();
}

RulerPainter::RulerPainter()
    : m_tickDigits(tickFont())
    , m_labelDigits(textStyleFont(TextStyle::caption2, QFont::Medium))
{
}

// Must format and measure with the same locale and digits as paintPreview, or the mask would cut
// off part of the number.
QRectF RulerPainter::previewLabelRect(const RulerGuidePreview& preview) const
{
    if (!preview.label)
        return {};
    const QString text = formatRulerNumber(*preview.label, currentLocale());
    return QRectF(QPointF(preview.labelOrigin.x, preview.labelOrigin.y), QSizeF(m_labelDigits.width(text), m_labelDigits.height()));
}

void RulerPainter::paint(QPainter& painter, const RulerPicture& picture) const
{
    paintPreview(painter, picture.preview);
    paintScale(painter, picture);
}

void RulerPainter::paintPreview(QPainter& painter, const RulerGuidePreview& preview) const
{
    // The label is not tested because rulerGuidePreview sets it only together with a guide.
    if (preview.leaders.empty() && !preview.guide && !preview.strayGuide)
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor color = guideColor();
    painter.setPen(dashedPen(withOpacity(color, 0.7)));
    for (const Segment& leader : preview.leaders)
        painter.drawLine(line(leader));
    if (const auto& guide = preview.guide) {
        // Exact comparison works because rulerGuidePreview gives both ends of a horizontal guide
        // the same y value.
        const bool horizontal = guide->from.y == guide->to.y;
        if (horizontal)
            fillCrispLine(painter, Qt::Horizontal, guide->from.y, guide->from.x, guide->to.x, 1, color);
        else
            fillCrispLine(painter, Qt::Vertical, guide->from.x, guide->from.y, guide->to.y, 1, color);
    }
    if (preview.strayGuide) {
        painter.setPen(dashedPen(withOpacity(color, 0.4)));
        painter.drawLine(line(*preview.strayGuide));
    }
    if (preview.label) {
        painter.setPen(color);
        m_labelDigits.draw(painter, QPointF(preview.labelOrigin.x, preview.labelOrigin.y),
                           formatRulerNumber(*preview.label, currentLocale()));
    }
    painter.restore();
}

// Works from the bottom up: strips, selection band, inner edges, ticks, numbers. The fills come
// first because they are opaque and would hide anything painted earlier.
void RulerPainter::paintScale(QPainter& painter, const RulerPicture& picture) const
{
    const ThemeColors& colors = WindowTheme::colors();
    const RulerViewport& viewport = picture.viewport;
    const double w = viewport.size.width;
    const double h = viewport.size.height;
    painter.save();
    // The strips are opaque, so what lies on them is composited in advance (see fillCrispLine).
    const QColor strip = colors.windowBackground;
    painter.fillRect(QRectF(0, 0, w, rulerDepth), strip);
    painter.fillRect(QRectF(0, 0, rulerDepth, h), strip);

    const RulerBands bands = rulerBands(picture.selection, viewport);
    const QColor band = compositeOver(withOpacity(colors.accent, 0.25), strip);
    // A selection hidden behind the strip's corner leaves a band of zero width, which counts as no
    // band, so the edge is drawn in one piece.
    const bool hasTopBand = !bands.top.isNull() && bands.top.width() > 0;
    const bool hasLeftBand = !bands.left.isNull() && bands.left.height() > 0;
    if (hasTopBand)
        painter.fillRect(QRectF(bands.top.minX(), 0, bands.top.width(), rulerDepth), band);
    if (hasLeftBand)
        painter.fillRect(QRectF(0, bands.left.minY(), rulerDepth, bands.left.height()), band);

    // The inner edges, over the strip and over the band where it crosses them.
    const double edge = rulerDepth - 0.25;
    // Each stretch of the edge is mixed with the colour beneath it, so a band splits the line into
    // three. Empty stretches vanish in fillCrispLine: a band from 40 to 900 in a view 600 long
    // makes the last one run from 900 to 600, which is skipped.
    auto edgeLine = [&](Qt::Orientation orientation, double length, bool hasBand, double bandFrom, double bandTo) {
        if (!hasBand) {
            fillCrispLine(painter, orientation, edge, 0, length, 0.5, colors.separator, strip);
            return;
        }
        fillCrispLine(painter, orientation, edge, 0, bandFrom, 0.5, colors.separator, strip);
        fillCrispLine(painter, orientation, edge, bandFrom, bandTo, 0.5, colors.separator, band);
        fillCrispLine(painter, orientation, edge, bandTo, length, 0.5, colors.separator, strip);
    };
    edgeLine(Qt::Horizontal, w, hasTopBand, bands.top.minX(), bands.top.maxX());
    edgeLine(Qt::Vertical, h, hasLeftBand, bands.left.minY(), bands.left.maxY());

    painter.setRenderHint(QPainter::Antialiasing);
    const QLocale locale = currentLocale();
    const auto across = rulerTicks(picture.origin.x, viewport.zoom, viewport.offset.x, w);
    const auto down = rulerTicks(picture.origin.y, viewport.zoom, viewport.offset.y, h);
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
        // After the turn, text runs up the view and its height extends to the right. The inset is
        // therefore the distance from the left edge and the gap the distance above the tick. The
        // save and restore around each label stop these transforms from adding up.
        painter.translate(labelInset, tick.position - labelGap);
        painter.rotate(-90);
        m_tickDigits.draw(painter, QPointF(0, 0), formatRulerNumber(tick.value, locale));
        painter.restore();
    }

    painter.restore();
}

} // namespace tolvo
