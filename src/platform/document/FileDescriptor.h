#pragma once

#include <filesystem>
#include <utility>

namespace tolvo {

// An owned POSIX file descriptor, closed when it goes.
class FileDescriptor {
public:
    FileDescriptor() = default;
    explicit FileDescriptor(int fd) : m_fd(fd) {}
    FileDescriptor(FileDescriptor&& other) noexcept : m_fd(std::exchange(other.m_fd, -1)) {}
    FileDescriptor& operator=(FileDescriptor&& other) noexcept;
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor();

    int get() const { return m_fd; }
    explicit operator bool() const { return m_fd >= 0; }

private:
    int m_fd = -1;
};

// Throws std::filesystem::filesystem_error for the current errno, e.g. "cannot open: No such
// file or directory [path]".
[[noreturn]] void throwFileError(const char* what, const std::filesystem::path& path);

} // namespace tolvo
