/*
 * Crops, scales and rounds image bitmaps into thumbnails and keeps the results in a cache shared
 * by the whole process. thumbnail() looks up the asset's id and the pixel size, and on a miss
 * calls render() and stores the pixmap; render() itself doesn't touch the cache. When the cache is
 * full, the least recently used entry makes way. As the cache holds QPixmaps and takes no lock, it
 * is for the GUI thread only.
 */
#include "dataui/DataImageThumbnails.h"

#include "ui/PanelPainting.h"

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <list>
#include <unordered_map>

namespace tolvo {

namespace {

struct ThumbnailKey {
    UUID id;
    int width = 0;
    int height = 0;
    friend bool operator==(const ThumbnailKey&, const ThumbnailKey&) = default;
};

struct ThumbnailKeyHash {
    std::size_t operator()(const ThumbnailKey& key) const noexcept
    {
        return std::hash<UUID>()(key.id) ^ (std::size_t(key.width) << 16) ^ std::size_t(key.height);
    }
};

// Enough for several screens of a table with a few image columns at two pixel ratios.
constexpr std::size_t thumbnailCacheCapacity = 4096;

// Both containers hold the same keys, and each entry keeps the iterator of its key in the list, so
// a change to one has to be matched in the other.
struct ThumbnailCache {
    std::list<ThumbnailKey> order; // most recently used first
    std::unordered_map<ThumbnailKey, std::pair<QPixmap, std::list<ThumbnailKey>::iterator>, ThumbnailKeyHash> entries;
};

ThumbnailCache& thumbnailCache()
{
    static ThumbnailCache cache;
    return cache;
}

} // namespace

QImage DataImageThumbnails::render(const RGBAImage& image, QSize pixelSize, qreal cornerRadius)
{
    if (image.width <= 0 || image.height <= 0 || pixelSize.isEmpty())
        return {};
    // The part of the image with the frame's aspect ratio, centred, read in place.
    const double scale = std::max(double(pixelSize.width()) / image.width, double(pixelSize.height()) / image.height);
    // A 1000 × 500 image in a 44 × 60 frame gives a scale of 0.12, so the crop is 367 × 500 and
    // starts at x 316. The clamp keeps rounding from reaching zero or leaving the image.
    const int cropWidth = std::clamp(int(std::lround(pixelSize.width() / scale)), 1, image.width);
    const int cropHeight = std::clamp(int(std::lround(pixelSize.height() / scale)), 1, image.height);
    const int x = (image.width - cropWidth) / 2;
    const int y = (image.height - cropHeight) / 2;
    // The lines of the crop lie a full image row apart, hence the image's bytesPerRow(). The
    // QImage only wraps the pixels, so `image` has to outlive it.
    const QImage crop(image.pixel(x, y), cropWidth, cropHeight, qsizetype(image.bytesPerRow()), QImage::Format_RGBA8888_Premultiplied);
    // A large screenshot is first thinned to a few times the frame, so the smooth pass that
    // follows reads thousands of pixels rather than millions.
    QImage source = crop;
    const QSize coarse = pixelSize * 4;
    if (cropWidth > coarse.width() && cropHeight > coarse.height())
        source = crop.scaled(coarse, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    const QImage scaled = source.scaled(pixelSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);

    QImage result(pixelSize, QImage::Format_ARGB32_Premultiplied);
    result.fill(Qt::transparent);
    QPainter painter(&result);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setClipPath(continuousRoundedRect(QRectF(QPointF(0, 0), QSizeF(pixelSize)), cornerRadius));
    painter.drawImage(0, 0, scaled);
    painter.end();
    return result;
}

QPixmap DataImageThumbnails::thumbnail(const ImageAsset& asset, QSize size, qreal devicePixelRatio, qreal cornerRadius)
{
    if (!asset.image)
        return {};
    // Rounded up to whole pixels: 22 × 30 at ratio 1.25 becomes 28 × 38.
    const QSize pixels(int(std::ceil(size.width() * devicePixelRatio)), int(std::ceil(size.height() * devicePixelRatio)));
    ThumbnailCache& cache = thumbnailCache();
    const ThumbnailKey key { asset.id, pixels.width(), pixels.height() };
    if (auto found = cache.entries.find(key); found != cache.entries.end()) {
        // splice() moves the list node without invalidating the iterator stored in the entry.
        cache.order.splice(cache.order.begin(), cache.order, found->second.second);
        return found->second.first;
    }
    QPixmap pixmap = QPixmap::fromImage(render(*asset.image, pixels, cornerRadius * devicePixelRatio));
    pixmap.setDevicePixelRatio(devicePixelRatio);
    if (cache.entries.size() >= thumbnailCacheCapacity) {
        // The entry goes first, as the list's last key is needed to find it.
        cache.entries.erase(cache.order.back());
        cache.order.pop_back();
    }
    cache.order.push_front(key);
    cache.entries.emplace(key, std::make_pair(pixmap, cache.order.begin()));
    return pixmap;
}

std::size_t DataImageThumbnails::cachedCount() { return thumbnailCache().entries.size(); }

void DataImageThumbnails::clear()
{
    thumbnailCache().entries.clear();
    thumbnailCache().order.clear();
}

} // namespace tolvo
