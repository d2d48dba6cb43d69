/*
 * Draws a selectable tile and supplies ready-made previews for it. A tile holds a title, a
 * selected flag and a paint callback: paintEvent fills the background, runs the callback inside a
 * rounded clip, then draws a thin edge and the title over it. The free paint functions do the work
 * of such callbacks, and the owner installs them with setPreview. tilePreviewImage is meant to run
 * once per picture, so that each repaint scales a small bitmap instead of the full asset.
 */
#include "inspector/DisplayContentTile.h"

#include "model/ImageAsset.h"
#include "render/SceneUniforms.h"
#include "render/ScreenWallpaper.h"
#include "ui/OuterFocusRing.h"
#include "ui/PanelPainting.h"
#include "ui/SymbolIcon.h"
#include "ui/TextStyle.h"
#include "ui/WindowTheme.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <cmath>

namespace tolvo {

namespace {

constexpr qreal displayTileRadius = 9;
constexpr qreal displayTilePreviewRadius = 8;
constexpr qreal displayTilePadding = 8;
constexpr qreal displayTileSpacing = 6;

QFont displayTileTitleFont()
{
    return textStyleFont(TextStyle::caption, QFont::Medium);
}

// Components are clamped first because a converted colour may lie just outside 0…1, which is
// beyond QColor's ordinary RGB range; 1.02 becomes 1.
QColor colorFromSRGB(const Color& c)
{
    return QColor::fromRgbF(std::clamp(c.r, 0.0f, 1.0f), std::clamp(c.g, 0.0f, 1.0f), std::clamp(c.b, 0.0f, 1.0f));
}

} // namespace

std::array<QColor, 3> wallpaperPreviewColors()
{
    std::array<QColor, 3> colors;
    for (std::size_t i = 0; i < colors.size(); ++i)
        colors[i] = colorFromSRGB(sRGBFromLinear(screenWallpaperStops[i].linearColor));
    return colors;
}

void paintWallpaperPreview(QPainter& painter, const QRectF& rect)
{
    // Both end points share the same x, so the colour changes only from top to bottom.
    QLinearGradient gradient(rect.topLeft(), rect.bottomLeft());
    const std::array<QColor, 3> colors = wallpaperPreviewColors();
    for (std::size_t i = 0; i < colors.size(); ++i)
        gradient.setColorAt(screenWallpaperStops[i].location, colors[i]);
    painter.fillRect(rect, gradient);
}

void paintImagePreview(QPainter& painter, const QRectF& rect, const QImage& image)
{
    if (image.isNull())
        return;
    // Expanding makes the picture cover the rectangle: a square picture in a 46 × 96 preview
    // becomes 96 × 96 and starts 25 left of the edge, leaving equal parts for the clip to cut on
    // both sides.
    const QSizeF filled = QSizeF(image.size()).scaled(rect.size(), Qt::KeepAspectRatioByExpanding);
    const QRectF target(rect.center().x() - filled.width() / 2, rect.center().y() - filled.height() / 2, filled.width(), filled.height());
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, image);
    painter.restore();
}

void paintSymbolPreview(QPainter& painter, const QRectF& rect, const QString& symbol)
{
    const ThemeColors& colors = WindowTheme::colors();
    painter.fillRect(rect, colors.quaternaryFill);
    paintSymbol(painter, rect, symbol, colors.secondaryLabel, 20);
}

// The result covers 92 × 192 instead of fitting inside it: a 1170 × 2532 screenshot comes out as
// 92 × 199, so paintImagePreview still has enough pixels after cropping.
QImage tilePreviewImage(const ImageAsset& asset)
{
    if (!asset.image || asset.image->width <= 0 || asset.image->height <= 0)
        return {};
    const RGBAImage& bitmap = *asset.image;
    const QImage view(bitmap.bytes.data(), bitmap.width, bitmap.height, qsizetype(bitmap.bytesPerRow()),
        QImage::Format_RGBA8888_Premultiplied);
    // Twice the tile's size covers 2× screens; the copy owns its pixels.
    const QSize target = (DisplayContentTile::previewSize * 2).toSize();
    return view.scaled(target, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
}

DisplayContentTile::DisplayContentTile(const QString& title, QWidget* parent) : PanelButton(parent), m_title(title)
{
    setAccessibleName(title);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The tile's edge shows the selection: the ring goes outside it.
    new OuterFocusRing(this, [this] { return QRectF(rect()); }, displayTileRadius);
}

// Painting reads m_selected and not the button's checked state, so the owner decides through this
// call which tile looks selected.
void DisplayContentTile::setSelected(bool selected)
{
    if (selected == m_selected)
        return;
    m_selected = selected;
    // Read by assistive technology as the selected state.
    setCheckable(true);
    setChecked(selected);
    update();
}

void DisplayContentTile::setPreview(Preview preview)
{
    m_preview = std::move(preview);
    update();
}

QSize DisplayContentTile::sizeHint() const
{
    const QFontMetricsF metrics(displayTileTitleFont());
    // Rounded up below so that a fractional font height does not cut the title: with a title 15
    // high this is 16 + 96 + 6 + 15 = 133.
    const qreal height = displayTilePadding * 2 + previewSize.height() + displayTileSpacing + metrics.height();
    return { int(previewSize.width()) + 16, int(std::ceil(height)) };
}

QSize DisplayContentTile::minimumSizeHint() const
{
    // The height equals the hint's because the vertical size policy is fixed; only the width may
    // shrink, down to 50.
    return { int(previewSize.width()) + 4, sizeHint().height() };
}

QRectF DisplayContentTile::previewRect() const
{
    return { (width() - previewSize.width()) / 2, displayTilePadding, previewSize.width(), previewSize.height() };
}

QPainterPath DisplayContentTile::shape() const
{
    return continuousRoundedRect(QRectF(rect()), displayTileRadius);
}

void DisplayContentTile::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const ThemeColors& colors = WindowTheme::colors();
    const QColor fill = m_selected ? withOpacity(colors.accent, 0.12) : colors.tertiaryFill;
    paintRoundedShape(painter, QRectF(rect()), displayTileRadius, fill, m_selected ? colors.accent : QColor(Qt::transparent), 1.5);
    // Set after the background is painted, so a disabled tile fades its preview, edge and title
    // but keeps its fill at full strength.
    if (!isEnabled())
        painter.setOpacity(0.4);

    const QRectF preview = previewRect();
    const QPainterPath clip = continuousRoundedRect(preview, displayTilePreviewRadius);
    // The saved state ends the clip before the edge and title are drawn; the opacity was set
    // earlier and survives the restore.
    painter.save();
    painter.setClipPath(clip);
    if (m_preview)
        m_preview(painter, preview);
    painter.restore();
    // The division cancels the label colour's own alpha: at alpha 0.8 the factor is 0.15, and 0.8
    // × 0.15 gives 0.12.
    paintRoundedShape(painter, preview, displayTilePreviewRadius, Qt::NoBrush, withOpacity(colors.label, 0.12 / colors.label.alphaF()), 1);

    const QFontMetricsF metrics(displayTileTitleFont());
    painter.setFont(displayTileTitleFont());
    painter.setPen(m_selected ? colors.accent : colors.secondaryLabel);
    const QRectF titleRect(4, preview.bottom() + displayTileSpacing, width() - 8, metrics.height());
    painter.drawText(titleRect, Qt::AlignHCenter | Qt::AlignVCenter, metrics.elidedText(m_title, Qt::ElideRight, titleRect.width()));
}

} // namespace tolvo
