#pragma once

#include "platform/hashing/Hasher.h"

#include <glm/vec3.hpp>

#include <cstdint>

namespace tolvo {

// A colour of the model: sRGB red, green and blue in 0…1 as 32-bit floats, without alpha.
// Comparison is numeric: −0 equals +0 and NaN equals nothing.
using Color = glm::vec3;

// A colour from its bytes, each divided by 255 as a 32-bit float (the exact form of built-in colours).
constexpr Color colorFromBytes(std::uint8_t r, std::uint8_t g, std::uint8_t b)
{
    return Color(static_cast<float>(r) / 255.0f, static_cast<float>(g) / 255.0f, static_cast<float>(b) / 255.0f);
}

// A colour from 0xRRGGBB.
constexpr Color colorFromHex(std::uint32_t rgb)
{
    return colorFromBytes(static_cast<std::uint8_t>(rgb >> 16), static_cast<std::uint8_t>(rgb >> 8), static_cast<std::uint8_t>(rgb));
}

// Hashes red, green and blue in that order, −0 as +0, so equal colours hash alike.
inline void hashColorComponents(Hasher& hasher, const Color& color)
{
    hasher.combine(color.r);
    hasher.combine(color.g);
    hasher.combine(color.b);
}

} // namespace tolvo
