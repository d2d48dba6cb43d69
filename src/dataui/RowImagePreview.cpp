#include "dataui/RowImagePreview.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace tolvo {

RowImagePreview::RowImagePreview(QWidget* parent)
    : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
}

void RowImagePreview::setImage(std::shared_ptr<const RGBAImage> image)
{
    if (image == m_image)
        return;
    m_image = std::move(image);
    m_picture = m_image && m_image->width > 0 && m_image->height > 0
        ? QImage(m_image->bytes.data(), m_image->width, m_image->height, qsizetype(m_image->bytesPerRow()), QImage::Format_RGBA8888_Premultiplied)
        : QImage();
    updateGeometry();
    update();
}

void RowImagePreview::setOpacity(double opacity)
{
    if (opacity == m_opacity)
        return;
    m_opacity = opacity;
    update();
}

int RowImagePreview::heightForWidth(int width) const
{
    if (m_picture.isNull() || width <= 0)
        return 0;
    return std::min(maximumImageHeight, int(std::ceil(double(width) * m_picture.height() / m_picture.width())));
}

QSize RowImagePreview::sizeHint() const { return { 240, heightForWidth(240) }; }

QRectF RowImagePreview::imageRect() const
{
    if (m_picture.isNull())
        return {};
    const double scale = std::min(double(width()) / m_picture.width(), double(std::min(height(), maximumImageHeight)) / m_picture.height());
    return QRectF(0, 0, m_picture.width() * scale, m_picture.height() * scale);
}

void RowImagePreview::paintEvent(QPaintEvent*)
{
    const QRectF target = imageRect();
    if (target.isEmpty())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setOpacity(m_opacity);
    QPainterPath clip;
    clip.addRoundedRect(target, cornerRadius, cornerRadius);
    painter.setClipPath(clip);
    painter.drawImage(target, m_picture);
}

} // namespace tolvo
