#pragma once

#include "ui/WindowTheme.h"

#include <QImage>
#include <QRect>

#include <algorithm>
#include <cstdlib>

namespace tolvo::test {

// How many pixels of `picture` inside `area` but outside `except` show the focus ring's colour
// (its antialiased edges aside). The picture is at scale 1.
inline int focusRingPixels(const QImage& picture, const QRect& area, const QRect& except = QRect())
{
    const QColor ring = WindowTheme::colors().focusRing;
    int count = 0;
    const QRect inside = area.intersected(picture.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x) {
            if (except.contains(x, y))
                continue;
            const QColor pixel = picture.pixelColor(x, y);
            const int distance = std::max({ std::abs(pixel.red() - ring.red()), std::abs(pixel.green() - ring.green()), std::abs(pixel.blue() - ring.blue()) });
            if (distance <= 24)
                ++count;
        }
    }
    return count;
}

} // namespace tolvo::test
