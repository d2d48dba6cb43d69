#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>

namespace tolvo {

// Order-sensitive hash combining for value types. Floats hash by their bit pattern with −0 taken
// as +0, so values that compare equal hash alike.
class Hasher {
public:
    void combine(std::size_t value)
    {
        m_state ^= value + 0x9E3779B97F4A7C15ull + (m_state << 6) + (m_state >> 2);
    }
    void combine(std::int64_t value) { combine(static_cast<std::size_t>(value)); }
    void combine(int value) { combine(static_cast<std::size_t>(static_cast<std::int64_t>(value))); }
    void combine(bool value) { combine(static_cast<std::size_t>(value ? 1 : 0)); }
    void combine(float value) { combine(static_cast<std::size_t>(std::bit_cast<std::uint32_t>(value == 0.0f ? 0.0f : value))); }
    void combine(double value) { combine(static_cast<std::size_t>(std::bit_cast<std::uint64_t>(value == 0.0 ? 0.0 : value))); }
    void combine(std::string_view value) { combine(std::hash<std::string_view>()(value)); }

    template <class T>
    void combineHashable(const T& value) { combine(std::hash<T>()(value)); }

    std::size_t finalize() const { return m_state; }

private:
    std::size_t m_state = 0xCBF29CE484222325ull;
};

} // namespace tolvo
