#include "platform/image/RegularFile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tolvo {

std::optional<std::vector<std::uint8_t>> readRegularFile(const std::filesystem::path& path, std::uint64_t maxBytes)
{
    // Non-blocking, so that opening a pipe without a writer returns at once; the type is checked
    // on the opened descriptor, so the file cannot be swapped between the check and the read.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return std::nullopt;
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer { fd };

    struct stat status {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode) || std::uint64_t(status.st_size) > maxBytes)
        return std::nullopt;

    std::vector<std::uint8_t> bytes;
    bytes.reserve(std::size_t(status.st_size));
    std::uint8_t chunk[1 << 16];
    for (;;) {
        const ssize_t count = ::read(fd, chunk, sizeof chunk);
        if (count < 0) {
            if (errno == EINTR)
                continue;
            return std::nullopt;
        }
        if (count == 0)
            return bytes;
        if (bytes.size() + std::uint64_t(count) > maxBytes)
            return std::nullopt;
        bytes.insert(bytes.end(), chunk, chunk + count);
    }
}

} // namespace tolvo
