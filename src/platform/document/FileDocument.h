#pragma once

#include "platform/document/FileWrapper.h"

#include <filesystem>
#include <mutex>
#include <optional>
#include <stdexcept>

namespace tolvo {

// A failure of the document machinery itself, as opposed to a format's own read errors.
class DocumentError : public std::runtime_error {
public:
    enum class Kind {
        // A save found nothing to write (the document had not been made yet).
        fileWriteUnknown,
        // Saving over the file the document was read from is held back (see
        // `FileDocument::isSavingInPlaceHeldBack`).
        savingInPlaceHeldBack,
    };

    explicit DocumentError(Kind kind);
    Kind kind() const { return m_kind; }

private:
    Kind m_kind;
};

// What a document is opened from: the file tree read from disk and where it was.
struct ReadConfiguration {
    FileWrapper file;
    std::filesystem::path path;
};

// A document that lives in a file: it is opened from a `ReadConfiguration`, and saving asks it
// for the file tree to write, on whatever thread saves, then writes that tree atomically.
class FileDocument {
public:
    virtual ~FileDocument() = default;

    // The file the document was read from or last saved to; none for a new document.
    std::optional<std::filesystem::path> fileURL() const;
    void setFileURL(std::optional<std::filesystem::path> path);

    // Writes the document to `path` and makes that its file. When `path` is the document's own
    // file and saving in place is held back, throws DocumentError and writes nothing.
    // Any thread; throws what building the file tree or writing it throws.
    void save(const std::filesystem::path& path);

    // True when the document must not be saved over its own file, e.g. because the file did
    // not decode and the document shown is not its content. Saving elsewhere stays possible.
    virtual bool isSavingInPlaceHeldBack() const { return false; }

protected:
    // The file tree to write, taken when saving starts; any thread.
    virtual FileWrapper fileWrapperForSaving() = 0;
    // Told after a successful save, on the saving thread.
    virtual void didSave(const std::filesystem::path&) {}

private:
    mutable std::mutex m_mutex;
    std::optional<std::filesystem::path> m_fileURL;
};

// A document whose saving takes an immutable snapshot first (cheap and safe on any thread) and
// turns the snapshot into a file tree afterwards.
template <class Snapshot>
class ReferenceFileDocument : public FileDocument {
public:
    virtual Snapshot snapshot() = 0;
    virtual FileWrapper fileWrapper(const Snapshot& snapshot) const = 0;

protected:
    FileWrapper fileWrapperForSaving() final { return fileWrapper(snapshot()); }
};

} // namespace tolvo
