#pragma once

#include "platform/geometry/Geometry.h"

#include <QWidget>

#include <optional>

namespace tolvo {

// The rubber band of a marquee selection on an artboard: the scene's marquee rectangle (scene
// pixels) at the zoom, filled faintly and bordered in the accent colour. Takes no input.
class ArtboardMarquee : public QWidget {
    Q_OBJECT

public:
    explicit ArtboardMarquee(QWidget* parent = nullptr);

    void setMarquee(std::optional<Rect> marquee, double zoom);
    // The band in the widget's points; none while there is no marquee.
    std::optional<QRectF> band() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::optional<Rect> m_marquee;
    double m_zoom = 1;
};

} // namespace tolvo
