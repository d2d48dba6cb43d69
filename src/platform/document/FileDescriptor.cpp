/*
 * Keeps one owner per descriptor: a move leaves -1 behind, which is never closed.
 */
#include "platform/document/FileDescriptor.h"

#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace tolvo {

FileDescriptor& FileDescriptor::operator=(FileDescriptor&& other) noexcept
{
    if (this != &other) {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = std::exchange(other.m_fd, -1);
    }
    return *this;
}

FileDescriptor::~FileDescriptor()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

// Reads errno on entry, so nothing that may change it can run between the failure and this call.
void throwFileError(const char* what, const std::filesystem::path& path)
{
    throw std::filesystem::filesystem_error(what, path, std::error_code(errno, std::generic_category()));
}

} // namespace tolvo
