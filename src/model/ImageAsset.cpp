/*
 * Turns image bytes or a file into an asset holding both the original bytes and the decoded
 * bitmap. fromFile() reads the file and goes through fromData(), which decodes first and builds an
 * asset only on success. Failure is an empty result in fromData() and a LoadError in fromFile().
 */
#include "model/ImageAsset.h"

#include "platform/image/ImageDecoder.h"
#include "platform/image/RegularFile.h"
#include "platform/localized/Localized.h"

#include <algorithm>

namespace tolvo {

// The base class is initialized before m_name, so the message is formed while `name` still has its
// text.
ImageAsset::LoadError::LoadError(std::string name)
    : std::runtime_error(localized("“%@” isn’t an image Tolvo can read.", name))
    , m_name(std::move(name))
{
}

std::shared_ptr<const RGBAImage> ImageAsset::decodeImage(std::span<const std::uint8_t> bytes)
{
    return decodeImageBytes(bytes, maximumDecodedPixelSize);
}

std::string ImageAsset::storedExtension(std::string_view extension)
{
    const bool safe = !extension.empty() && extension.size() <= 10
        && std::all_of(extension.begin(), extension.end(), [](char c) {
               // Plain ASCII ranges keep the result independent of the locale and rule out dots
               // and slashes.
               return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
           });
    if (!safe)
        return "png";
    std::string lower(extension);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; });
    return lower;
}

std::optional<ImageAsset> ImageAsset::fromData(UUID id, std::string name, ImageBytes data, std::string_view extension)
{
    auto image = decodeImage(data);
    if (!image)
        return std::nullopt;
    return ImageAsset { id, std::move(image), std::move(name), std::make_shared<const ImageBytes>(std::move(data)),
        storedExtension(extension) };
}

ImageAsset ImageAsset::fromFile(const std::filesystem::path& path)
{
    std::string name = path.filename().string();
    std::string extension = path.extension().string();
    // path.extension() includes the dot: "Photo.PNG" gives ".PNG", then "PNG", and is stored as
    // "png".
    if (!extension.empty())
        extension.erase(0, 1);
    auto data = readRegularFile(path);
    if (!data)
        throw LoadError(name);
    // `name` is copied, not moved, because the throw below still needs it.
    auto asset = fromData(UUID(), name, std::move(*data), extension);
    if (!asset)
        throw LoadError(name);
    return std::move(*asset);
}

} // namespace tolvo
