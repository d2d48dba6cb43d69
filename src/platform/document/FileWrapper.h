#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace tolvo {

// A file or a folder of files held in memory: what a document reads from disk and what it hands
// over to be written. Contents are shared, so copies are cheap and may cross threads.
class FileWrapper {
public:
    using Bytes = std::vector<std::uint8_t>;
    using Children = std::map<std::string, FileWrapper>;

    static FileWrapper regularFile(std::shared_ptr<const Bytes> contents);
    static FileWrapper regularFile(std::string_view contents);
    static FileWrapper directory(Children children);

    bool isRegularFile() const { return std::holds_alternative<std::shared_ptr<const Bytes>>(m_content); }
    bool isDirectory() const { return !isRegularFile(); }

    // The bytes of a regular file; null for a folder.
    const Bytes* regularFileContents() const;
    // The shared bytes of a regular file; null for a folder.
    const std::shared_ptr<const Bytes>& sharedContents() const;
    // The children of a folder by name; null for a regular file.
    const Children* fileWrappers() const;
    // The child of a folder with that name, or null.
    const FileWrapper* child(std::string_view name) const;

    // Reads the file or folder at `path` (a link there is followed, as the user chose it).
    // Inside a folder only regular files and folders are read: symbolic links, devices, pipes
    // and sockets are left out, so nothing outside the tree is ever reached through it.
    // Throws std::filesystem::filesystem_error.
    static FileWrapper read(const std::filesystem::path& path);

    // A name that can stand for one entry of a folder: not empty, not "." or "..", no "/" and
    // no NUL.
    static bool isValidChildName(std::string_view name);

private:
    explicit FileWrapper(std::shared_ptr<const Bytes> contents) : m_content(std::move(contents)) {}
    explicit FileWrapper(std::shared_ptr<const Children> children) : m_content(std::move(children)) {}

    std::variant<std::shared_ptr<const Bytes>, std::shared_ptr<const Children>> m_content;
};

} // namespace tolvo
