#pragma once

#include "platform/image/RGBAImage.h"

#include <QImage>
#include <QWidget>

#include <memory>

namespace tolvo {

// A picture of a data cell's image scaled to fit the width and at most `maximumHeight` tall,
// clipped to a rounded rectangle; decorative, so assistive technology skips it.
class RowImagePreview : public QWidget {
    Q_OBJECT

public:
    static constexpr int maximumImageHeight = 180;
    static constexpr double cornerRadius = 8;

    explicit RowImagePreview(QWidget* parent = nullptr);

    void setImage(std::shared_ptr<const RGBAImage> image);
    const std::shared_ptr<const RGBAImage>& image() const { return m_image; }
    void setOpacity(double opacity);
    double opacity() const { return m_opacity; }
    // Where the image is drawn inside the widget.
    QRectF imageRect() const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::shared_ptr<const RGBAImage> m_image;
    QImage m_picture;
    double m_opacity = 1;
};

} // namespace tolvo
