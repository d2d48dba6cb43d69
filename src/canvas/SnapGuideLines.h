#pragma once

#include "model/SnapGuide.h"
#include "platform/geometry/Geometry.h"

#include <QWidget>

#include <vector>

namespace tolvo {

// Snap lines across a whole area, each 1 point wide in the theme's pink. A guide at position p
// (in the drag's unit) lies at p × zoom + origin in the widget: on an artboard the origin is
// zero; across the canvas it is the camera's offset. Takes no input.
class SnapGuideLines : public QWidget {
    Q_OBJECT

public:
    explicit SnapGuideLines(QWidget* parent = nullptr);

    void setGuides(std::vector<SnapGuide> guides);
    void setZoom(double zoom);
    void setOrigin(Point origin);

    const std::vector<SnapGuide>& guides() const { return m_guides; }
    double zoom() const { return m_zoom; }
    // Where the guide's line runs in the widget, in points.
    double linePosition(const SnapGuide& guide) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::vector<SnapGuide> m_guides;
    double m_zoom = 1;
    Point m_origin;
};

} // namespace tolvo
