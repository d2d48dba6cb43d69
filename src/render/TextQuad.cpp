/*
 * Works out which pixels of a text box need rasterising and where the resulting texture sits in
 * the drawn region.
 */
#include "render/TextQuad.h"

#include "model/DeviceProjection.h"

namespace tolvo {

std::optional<Rect> visibleTextPixels(const Rect& frame, const Rect& region, double scale)
{
    if (!frame.intersects(region))
        return std::nullopt;
    const Rect full = Rect(0, 0, frame.width() * scale, frame.height() * scale).integral();
    const Rect visible = frame.intersected(region).offsetBy(-frame.minX(), -frame.minY());
    const Rect scaled = Rect(visible.minX() * scale, visible.minY() * scale, visible.width() * scale,
                             visible.height() * scale);
    // At scale 2, a visible span from 10 to 50 becomes 20 to 100, then 19 to 101 with the margin,
    // cut back where the full bitmap ends.
    const Rect pixels = scaled.integral().insetBy(-1, -1).intersected(full);
    if (pixels.isNull() || pixels.isEmpty())
        return std::nullopt;
    return pixels;
}

std::array<float, 4> textQuad(const Rect& frame, const Rect& region, double scale, const Rect& pixels,
                              int textureWidth, int textureHeight)
{
    // Pixels are divided by scale to return to scene units: a box at 100, a region at 40 and
    // pixels starting at 20 with scale 2 give 70.
    const Rect quad(frame.minX() - region.minX() + pixels.minX() / scale,
                    frame.minY() - region.minY() + pixels.minY() / scale, textureWidth / scale,
                    textureHeight / scale);
    return normalizedRect(quad, region.width(), region.height());
}

} // namespace tolvo
