#pragma once

#include "canvas/ArtboardShadow.h"
#include "canvas/CanvasGridLattice.h"

#include <QColor>
#include <QImage>
#include <QWidget>

#include <array>
#include <vector>

namespace tolvo {

class CanvasCamera;

// The canvas's background: the theme's canvas colour, the dot grid seen through the camera and the
// shadows of the artboards. Painting is the hot path of panning, so each row of dots is a blit of
// one pre-drawn strip (drawn once per spacing, width and sub-pixel phase), never dot by dot.
// Takes no input: the canvas view behind it pans and clears the selection.
class CanvasGridView : public QWidget {
    Q_OBJECT

public:
    explicit CanvasGridView(const CanvasCamera& camera, QWidget* parent = nullptr);

    // The artboards' frames in the view, whose shadows are drawn over the dots.
    void setArtboardFrames(std::vector<QRectF> frames);
    const std::vector<QRectF>& artboardFrames() const { return m_frames; }

    // The dots' centres in the view, for tests: every lattice point of the current camera that
    // the widget draws.
    std::vector<QPointF> dotCentres() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    static constexpr int phases = 4;
    // One row of dots for the current lattice spacing at a quarter-pixel phase in x and y.
    const QImage& strip(int phaseX, int phaseY, double ratio);
    void paintDots(QPainter& painter, const QRect& area);

    const CanvasCamera& m_camera;
    std::vector<QRectF> m_frames;
    ArtboardShadow m_shadow;

    // The strips drawn for the current key; a change of key empties them.
    struct StripKey {
        double spacing = 0;
        double ratio = 0;
        int width = 0;
        QRgb color = 0;
        friend bool operator==(const StripKey&, const StripKey&) = default;
    };
    StripKey m_stripKey;
    std::array<QImage, phases * phases> m_strips;
};

} // namespace tolvo
