#pragma once

#include "model/ImageAsset.h"

#include <QPixmap>

#include <cstddef>

namespace tolvo {

// The small pictures of image cells, made once per image and pixel ratio: the image scaled to
// fill the frame (its aspect kept, the overflow cut off evenly) with rounded corners. An image
// never changes under its id, so an entry never goes stale; the oldest go when the cache is full.
class DataImageThumbnails {
public:
    // The thumbnail of `asset`, `size` logical pixels, for `devicePixelRatio`; null for an asset
    // without a bitmap.
    static QPixmap thumbnail(const ImageAsset& asset, QSize size, qreal devicePixelRatio, qreal cornerRadius);

    // The thumbnail scaled from an image without caching it.
    static QImage render(const RGBAImage& image, QSize pixelSize, qreal cornerRadius);

    static std::size_t cachedCount();
    static void clear();
};

} // namespace tolvo
