#pragma once

// One table per payload-free enumeration, pairing each case with the name it is stored and read
// by. The table alone gives `toString`, `enumFromString`, the list of cases and the JSON coder, so
// the files, the tools and the tests all agree on every name.
//
// An enumeration joins by specialising `EnumNaming`:
//   template <> struct EnumNaming<TextWeight> {
//       static constexpr EnumNames<TextWeight, 6> names { "TextWeight", {{ {TextWeight::regular, "regular"}, … }} };
//   };

#include "platform/coding/Coding.h"

#include <array>
#include <concepts>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace tolvo {

template <class E, std::size_t N>
struct EnumNames {
    struct Entry {
        E value;
        std::string_view name;
    };

    // The type's name as decoding errors give it.
    std::string_view typeName;
    // Every case in declaration order.
    std::array<Entry, N> entries;

    constexpr std::string_view name(E value) const
    {
        for (const Entry& entry : entries) {
            if (entry.value == value)
                return entry.name;
        }
        return {};
    }

    // Exact, case-sensitive comparison.
    constexpr std::optional<E> value(std::string_view name) const
    {
        for (const Entry& entry : entries) {
            if (entry.name == name)
                return entry.value;
        }
        return std::nullopt;
    }

    constexpr std::array<E, N> values() const
    {
        std::array<E, N> result {};
        for (std::size_t i = 0; i < N; ++i)
            result[i] = entries[i].value;
        return result;
    }

    // The names in declaration order, joined by `separator`.
    std::string joinedNames(std::string_view separator) const
    {
        std::string result;
        for (std::size_t i = 0; i < N; ++i) {
            if (i > 0)
                result += separator;
            result += entries[i].name;
        }
        return result;
    }
};

template <class E>
struct EnumNaming;

template <class E>
concept NamedEnum = std::is_enum_v<E> && requires { EnumNaming<E>::names; };

template <NamedEnum E>
constexpr const auto& enumNames() { return EnumNaming<E>::names; }

template <NamedEnum E>
constexpr std::string_view toString(E value) { return EnumNaming<E>::names.name(value); }

template <NamedEnum E>
constexpr std::optional<E> enumFromString(std::string_view name) { return EnumNaming<E>::names.value(name); }

// Every case of `E` in declaration order.
template <NamedEnum E>
constexpr auto allCases() { return EnumNaming<E>::names.values(); }

namespace coding {
// Stored by name; an unknown name fails with the type's name in the message.
template <NamedEnum E>
struct Coder<E> {
    static Json encode(E value) { return std::string(toString(value)); }
    static E decode(const Decoder& d) { return d.enumeration<E>(enumFromString<E>, EnumNaming<E>::names.typeName); }
};
} // namespace coding

} // namespace tolvo
