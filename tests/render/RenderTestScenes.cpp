/*
 * Builds the scenes and screenshots that the render tests draw, runs a renderer until its picture
 * is ready, and reads or saves the result. Screenshots are painted with Qt and converted to the
 * application's image type, so no picture files are needed. A test checks that there is a device,
 * makes a renderer for its scene, and passes that to renderScene, which blocks until the image
 * arrives.
 */
#include "RenderTestScenes.h"

#include "support/TestSupport.h"

#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <cstring>
#include <stdexcept>

namespace tolvo::test {

std::shared_ptr<gpu::Device> renderDevice()
{
    return gpu::Device::systemDefault();
}

// The identifier must name a known model, because the lookup is dereferenced unchecked. Each call
// takes a new id, so two otherwise equal layers stay distinct.
RenderScene::Device deviceLayer(const std::string& identifier, glm::vec3 position, glm::vec3 rotationDegrees)
{
    RenderScene::Device device;
    device.id = UUID();
    device.spec = *DeviceSpec::withIdentifier(identifier);
    device.transform.position = position;
    device.transform.rotationDegrees = rotationDegrees;
    device.appearance = appearance(device.spec.finishes.front());
    return device;
}

namespace {

ImageAsset assetOf(const QImage& picture, const std::string& name)
{
    const QImage rgba = picture.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
    auto image = std::make_shared<RGBAImage>();
    image->width = rgba.width();
    image->height = rgba.height();
    image->bytes.resize(image->bytesPerRow() * std::size_t(image->height));
    // Rows are copied one at a time because the two images need not have the same stride.
    for (int y = 0; y < rgba.height(); ++y)
        std::memcpy(image->bytes.data() + image->bytesPerRow() * std::size_t(y), rgba.constScanLine(y), image->bytesPerRow());
    ImageAsset asset;
    asset.id = UUID();
    asset.image = std::move(image);
    asset.name = name;
    // Nothing is encoded here: the asset carries the decoded picture, and its data is a default
    // object despite the png extension.
    asset.data = std::make_shared<const ImageBytes>();
    asset.fileExtension = "png";
    return asset;
}

} // namespace

ImageAsset solidScreenshot(int width, int height, std::uint8_t red, std::uint8_t green, std::uint8_t blue)
{
    QImage picture(width, height, QImage::Format_RGB32);
    picture.fill(QColor(red, green, blue));
    return assetOf(picture, "solid.png");
}

ImageAsset appScreenshot(int width, int height)
{
    QImage picture(width, height, QImage::Format_RGB32);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    // Sizes are given for a picture 430 wide and scaled by u: at 215 wide u is 0.5 and the
    // 34-pixel title becomes 17. The header's height and the top of the cards follow the height
    // instead, so the two should keep roughly a phone's proportions, such as 430 × 932, where the
    // fourth card ends at about 877.
    const double u = width / 430.0;
    QLinearGradient sky(0, 0, 0, height * 0.45);
    sky.setColorAt(0, QColor(255, 140, 90));
    sky.setColorAt(1, QColor(236, 72, 120));
    // A new QImage has uninitialised pixels, so the whole area is filled before anything else is
    // painted.
    p.fillRect(picture.rect(), QColor(246, 246, 250));
    p.fillRect(QRectF(0, 0, width, height * 0.42), sky);
    p.setPen(Qt::white);
    QFont title("Inter");
    title.setPixelSize(int(34 * u));
    title.setBold(true);
    p.setFont(title);
    p.drawText(QRectF(24 * u, 80 * u, width, 50 * u), "Morning run");
    QFont big = title;
    big.setPixelSize(int(72 * u));
    p.setFont(big);
    p.drawText(QRectF(24 * u, 140 * u, width, 90 * u), "8.42 km");
    QFont body("Inter");
    body.setPixelSize(int(17 * u));
    p.setFont(body);
    p.drawText(QRectF(24 * u, 235 * u, width, 30 * u), "Pace 5'12\" · 312 kcal · 168 bpm");
    const QColor cards[] = { QColor(92, 110, 255), QColor(40, 190, 150), QColor(255, 180, 40), QColor(60, 60, 72) };
    for (int i = 0; i < 4; ++i) {
        const QRectF card(16 * u, height * 0.45 + i * 118 * u, width - 32 * u, 104 * u);
        QPainterPath path;
        path.addRoundedRect(card, 20 * u, 20 * u);
        p.fillPath(path, Qt::white);
        p.setBrush(cards[i]);
        // Without this the circle would get an outline. The pen has to be set again before the
        // text, which is drawn with it.
        p.setPen(Qt::NoPen);
        p.drawEllipse(QRectF(card.left() + 16 * u, card.top() + 24 * u, 56 * u, 56 * u));
        p.setPen(QColor(30, 30, 36));
        p.setFont(title);
        p.drawText(QRectF(card.left() + 88 * u, card.top() + 18 * u, card.width(), 40 * u), QString("Week %1").arg(i + 1));
        p.setPen(QColor(120, 120, 130));
        p.setFont(body);
        p.drawText(QRectF(card.left() + 88 * u, card.top() + 60 * u, card.width(), 30 * u), "24.6 km · 4 runs");
    }
    // The painter is still in scope, so it is ended explicitly before the picture is read.
    p.end();
    return assetOf(picture, "app.png");
}

// The renderer gets a copy of the scene each time it asks, and the closure keeps the scene alive.
// Changes made through the shared pointer show up the next time it asks. Callers check
// renderDevice() for null first.
std::shared_ptr<ViewportRenderer> makeRenderer(const std::shared_ptr<RenderScene>& scene)
{
    return std::make_shared<ViewportRenderer>(renderDevice(), [scene] { return *scene; });
}

OffscreenImage renderScene(const std::shared_ptr<ViewportRenderer>& renderer, int width, int height,
                           std::optional<Rect> region, OffscreenRowsFinal rowsFinal)
{
    // The callback delivers a function that yields the image, not the image itself. It is called
    // after the wait, outside the callback, so whatever it throws reaches the test.
    std::optional<std::function<OffscreenImage()>> result;
    renderer->renderOffscreen(width, height, region, nullptr, std::move(rowsFinal)).start([&](std::function<OffscreenImage()> value) { result = value; });
    if (!spinUntil([&] { return result.has_value(); }, 120000))
        throw std::runtime_error("the render did not finish");
    return (*result)();
}

// Pixels are stored blue first: bytes 10, 20, 30 come back as { 30, 20, 10 }. Plain ints make
// failed comparisons print as numbers.
std::array<int, 3> rgbAt(const OffscreenImage& image, int x, int y)
{
    const std::uint8_t* p = image.pixel(x, y);
    return { p[2], p[1], p[0] };
}

void writePNG(const OffscreenImage& image, const std::filesystem::path& path)
{
    // The QImage wraps the bytes without copying them. RGB32 matches the blue-first order on
    // little-endian machines and ignores alpha, so the file is opaque. Saving does not create the
    // directory.
    const QImage picture(image.bytes.data(), image.width, image.height, int(image.bytesPerRow()), QImage::Format_RGB32);
    picture.save(QString::fromStdString(path.string()));
}

} // namespace tolvo::test
