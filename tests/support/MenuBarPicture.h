#pragma once

#include <QAction>
#include <QImage>
#include <QMenuBar>

#include <cstdlib>
#include <string>
#include <vector>

namespace tolvo::test {

// The titles of `bar` drawn highlighted: most of their place in the bar's picture is in its
// highlight colour.
inline std::vector<std::string> highlightedTitles(QMenuBar& bar)
{
    const QImage picture = bar.grab().toImage();
    const qreal scale = picture.devicePixelRatio();
    const QColor highlight = bar.palette().color(QPalette::Active, QPalette::Highlight);
    const auto isHighlight = [&highlight](const QColor& pixel) {
        return std::abs(pixel.red() - highlight.red()) + std::abs(pixel.green() - highlight.green()) + std::abs(pixel.blue() - highlight.blue()) < 30;
    };
    std::vector<std::string> titles;
    for (QAction* title : bar.actions()) {
        const QRect place = bar.actionGeometry(title);
        int filled = 0;
        int all = 0;
        for (int y = int(place.top() * scale); y < int((place.bottom() + 1) * scale); ++y) {
            for (int x = int(place.left() * scale); x < int((place.right() + 1) * scale); ++x, ++all)
                filled += isHighlight(picture.pixelColor(x, y)) ? 1 : 0;
        }
        if (all > 0 && filled * 2 > all)
            titles.push_back(title->text().remove('&').toStdString());
    }
    return titles;
}

} // namespace tolvo::test
