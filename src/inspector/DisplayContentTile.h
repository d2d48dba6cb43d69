#pragma once

#include "ui/PanelButton.h"

#include <QColor>
#include <QImage>
#include <array>
#include <functional>

namespace tolvo {

struct ImageAsset;

// A source of the display section as a selectable tile: a small portrait preview over its
// title, on the accent colour while selected. The tile takes the whole width offered.
class DisplayContentTile : public PanelButton {
public:
    // Draws the preview into its 46 × 96 rectangle (already clipped to the rounded corners).
    using Preview = std::function<void(QPainter&, const QRectF&)>;

    DisplayContentTile(const QString& title, QWidget* parent = nullptr);

    const QString& title() const { return m_title; }
    void setSelected(bool selected);
    bool isSelected() const { return m_selected; }
    void setPreview(Preview preview);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    static constexpr QSizeF previewSize { 46, 96 };

protected:
    QPainterPath shape() const override;
    void paintEvent(QPaintEvent* event) override;

private:
    QRectF previewRect() const;

    QString m_title;
    bool m_selected = false;
    Preview m_preview;
};

// The built-in wallpaper (screenWallpaperStops) as the renderer's screen shows it, here encoded
// for the sRGB display.
void paintWallpaperPreview(QPainter& painter, const QRectF& rect);
// The colours of that gradient in sRGB, top to bottom.
std::array<QColor, 3> wallpaperPreviewColors();
// A picture scaled to fill the rectangle, keeping its aspect (the clip crops the rest).
void paintImagePreview(QPainter& painter, const QRectF& rect, const QImage& image);
// No picture yet: the quaternary fill with the tile's symbol in the middle.
void paintSymbolPreview(QPainter& painter, const QRectF& rect, const QString& symbol);
// An asset's bitmap, small enough for a tile at 2×; null without an image.
QImage tilePreviewImage(const ImageAsset& asset);

} // namespace tolvo
