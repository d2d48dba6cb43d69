#pragma once

#include <array>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace tolvo {

// A 16-byte identifier. New ones are random (version 4); the text form is the standard
// 36-character one in upper case, and lower case is accepted when reading.
class UUID {
public:
    using Bytes = std::array<std::uint8_t, 16>;

    // A new random identifier.
    UUID();
    explicit constexpr UUID(const Bytes& bytes) : m_bytes(bytes) {}

    static std::optional<UUID> fromString(std::string_view text);
    std::string toString() const;

    const Bytes& bytes() const { return m_bytes; }

    friend bool operator==(const UUID&, const UUID&) = default;
    friend std::strong_ordering operator<=>(const UUID&, const UUID&) = default;

private:
    Bytes m_bytes;
};

} // namespace tolvo

template <>
struct std::hash<tolvo::UUID> {
    std::size_t operator()(const tolvo::UUID& id) const noexcept;
};
