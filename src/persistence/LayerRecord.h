#pragma once

#include "data/DataLink.h"
#include "model/DeviceAppearance.h"
#include "model/DeviceTransform.h"
#include "model/ScreenFinish.h"
#include "model/ScreenSource.h"
#include "model/TextContent.h"
#include "platform/coding/Coding.h"
#include "platform/coding/EnumNames.h"
#include "platform/uuid/UUID.h"

#include <glm/vec2.hpp>

#include <optional>
#include <string>

namespace tolvo {

// A device layer as saved.
struct DeviceRecord {
    UUID id;
    std::optional<std::string> name;
    bool isVisible = true;
    bool isLocked = false;
    // The catalogue identifier of the device.
    std::string model;
    DeviceTransform transform;
    DeviceAppearance appearance;
    ScreenFinish screenFinish = ScreenFinish::plain;
    ScreenSource screenSource = ScreenSource::wallpaper;
    // The screenshot, an image listed in the document's assets.
    std::optional<UUID> screenImage;
    std::optional<DataLink> screenLink;

    friend bool operator==(const DeviceRecord&, const DeviceRecord&) = default;
};

// A text layer as saved.
struct TextRecord {
    UUID id;
    std::optional<std::string> name;
    bool isVisible = true;
    bool isLocked = false;
    TextContent content;
    glm::vec2 center { 0.0f };
    std::optional<DataLink> link;

    friend bool operator==(const TextRecord&, const TextRecord&) = default;
};

// One layer of either kind. A file may name a kind without its member; such a layer is dropped
// when the document is built.
struct LayerRecord {
    enum class Kind { device, text };

    Kind kind = Kind::text;
    std::optional<DeviceRecord> device;
    std::optional<TextRecord> text;

    static LayerRecord makeDevice(DeviceRecord record) { return { Kind::device, std::move(record), std::nullopt }; }
    static LayerRecord makeText(TextRecord record) { return { Kind::text, std::nullopt, std::move(record) }; }

    friend bool operator==(const LayerRecord&, const LayerRecord&) = default;
};

template <>
struct EnumNaming<LayerRecord::Kind> {
    static constexpr EnumNames<LayerRecord::Kind, 2> names { "Kind", { {
        { LayerRecord::Kind::device, "device" },
        { LayerRecord::Kind::text, "text" },
    } } };
};

namespace coding {
template <>
struct Coder<DeviceRecord> {
    static Json encode(const DeviceRecord& record);
    static DeviceRecord decode(const Decoder& d);
};
template <>
struct Coder<TextRecord> {
    static Json encode(const TextRecord& record);
    static TextRecord decode(const Decoder& d);
};
template <>
struct Coder<LayerRecord> {
    static Json encode(const LayerRecord& record);
    static LayerRecord decode(const Decoder& d);
};
} // namespace coding

} // namespace tolvo
