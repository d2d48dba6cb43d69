#include "FuzzTargets.h"

#include "platform/image/ImageDecoder.h"
#include "platform/image/RegularFile.h"

#include <QDir>
#include <QTemporaryDir>

#include <fstream>

namespace tolvo::fuzz {

namespace {

std::filesystem::path scratchFile()
{
    static const QTemporaryDir folder(QDir::tempPath() + "/tolvo-fuzz-image-XXXXXX");
    return std::filesystem::path(folder.path().toStdString()) / "input";
}

} // namespace

void imageTarget(Input input)
{
    const std::filesystem::path path = scratchFile();
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(input.data()), std::streamsize(input.size()));
    const auto bytes = readRegularFile(path);
    check(bytes && std::equal(bytes->begin(), bytes->end(), input.begin(), input.end()),
        "a regular file reads back as written");

    static const int caps[] = { maximumDecodedPixelSize, 300, 17, 1 };
    const int cap = caps[input.size() % std::size(caps)];
    const auto image = decodeImageBytes(*bytes, cap);
    if (!image)
        return;
    check(image->width >= 1 && image->height >= 1, "a decoded image has pixels");
    check(image->width <= cap && image->height <= cap, "a decoded image keeps to the size cap");
    check(image->bytes.size() == image->bytesPerRow() * std::size_t(image->height), "rows are exactly 4 × width bytes");
    for (std::size_t i = 0; i < image->bytes.size(); i += 4) {
        const std::uint8_t alpha = image->bytes[i + 3];
        check(image->bytes[i] <= alpha && image->bytes[i + 1] <= alpha && image->bytes[i + 2] <= alpha,
            "colours are premultiplied by alpha");
    }
}

} // namespace tolvo::fuzz
