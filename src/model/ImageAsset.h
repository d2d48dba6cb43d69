#pragma once

#include "platform/image/RGBAImage.h"
#include "platform/uuid/UUID.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace tolvo {

using ImageBytes = std::vector<std::uint8_t>;

// A picture of the project (a device's screenshot or the image of a data cell): the imported
// file's bytes, unchanged, with the bitmap decoded from them. Copies share the bytes and the
// bitmap, so an asset is cheap to pass around; two assets are the same asset when their ids are.
struct ImageAsset {
    UUID id;
    std::shared_ptr<const RGBAImage> image;
    // The imported file's name with its extension, as shown to the user.
    std::string name;
    std::shared_ptr<const ImageBytes> data;
    // Lower case, without the dot; with the id it names the file that holds `data` in a project.
    std::string fileExtension;

    // An image file that cannot be read or decoded; what() is the message for the user.
    class LoadError : public std::runtime_error {
    public:
        enum class Kind { unreadable };
        explicit LoadError(std::string name);
        Kind kind() const { return Kind::unreadable; }
        const std::string& name() const { return m_name; }

    private:
        std::string m_name;
    };

    // The bitmap of an image file's bytes: first image, orientation applied, at most 4096 pixels
    // per side, 8-bit sRGB RGBA. Nothing when the bytes are no image.
    static std::shared_ptr<const RGBAImage> decodeImage(std::span<const std::uint8_t> bytes);

    // A new asset from the image file at `path`; throws LoadError naming the file.
    static ImageAsset fromFile(const std::filesystem::path& path);
    // An asset from bytes already at hand (a project's stored image, a tool's input); nothing
    // when they do not decode.
    static std::optional<ImageAsset> fromData(UUID id, std::string name, ImageBytes data, std::string_view extension);

    // The extension an asset stores its bytes under: `extension` in lower case, or "png" when it
    // is empty or is not 1 to 10 letters and digits, so it can never carry a path.
    static std::string storedExtension(std::string_view extension);

    // The name of the file holding `data` inside a project: the id and the extension.
    std::string fileName() const { return id.toString() + "." + fileExtension; }

    friend bool operator==(const ImageAsset& a, const ImageAsset& b) { return a.id == b.id; }
};

} // namespace tolvo
