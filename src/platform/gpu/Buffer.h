/*
 * Holds one OpenGL buffer object by name, together with a share of its context, so that the
 * context still exists when the destructor deletes the object.
 */
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace tolvo::gpu {

namespace detail {
class GLContext;
}

// Immutable GPU memory, filled once when it is made (vertices, indices).
class Buffer {
public:
    Buffer(std::shared_ptr<detail::GLContext> context, std::uint32_t name, std::size_t length);
    ~Buffer();
    // A copy would delete the same OpenGL name a second time.
    Buffer(const Buffer&) = delete;
    Buffer& operator=(const Buffer&) = delete;

    std::size_t length() const { return m_length; }
    const std::string& label() const { return m_label; }
    void setLabel(const std::string& label);

    std::uint32_t glName() const { return m_name; }

private:
    std::shared_ptr<detail::GLContext> m_context;
    std::uint32_t m_name;
    std::size_t m_length;
    std::string m_label;
};

} // namespace tolvo::gpu
