/*
 * Saves by getting the file tree from the subclass, writing it, and only then adopting the path
 * and calling didSave, so a throw while building or writing keeps the old URL. The mutex guards
 * just the URL and is not held during the write.
 */
#include "platform/document/FileDocument.h"

#include "platform/document/PackageWriter.h"

#include <system_error>

namespace tolvo {

namespace {

const char* describe(DocumentError::Kind kind)
{
    switch (kind) {
    case DocumentError::Kind::fileWriteUnknown:
        return "The file couldn’t be saved.";
    case DocumentError::Kind::savingInPlaceHeldBack:
        return "This project couldn’t be opened, so it isn’t saved over. Use Save As to keep your changes in a new project.";
    }
    return "";
}

bool isSameFile(const std::filesystem::path& a, const std::filesystem::path& b)
{
    std::error_code error;
    // Compares the files themselves, so a link to the document's own file counts as the same file.
    // It fails when a path does not exist, and then the resolved names are compared.
    if (std::filesystem::equivalent(a, b, error))
        return true;
    return std::filesystem::weakly_canonical(a, error) == std::filesystem::weakly_canonical(b, error);
}

} // namespace

DocumentError::DocumentError(Kind kind)
    : std::runtime_error(describe(kind))
    , m_kind(kind)
{
}

std::optional<std::filesystem::path> FileDocument::fileURL() const
{
    std::lock_guard lock(m_mutex);
    return m_fileURL;
}

void FileDocument::setFileURL(std::optional<std::filesystem::path> path)
{
    std::lock_guard lock(m_mutex);
    m_fileURL = std::move(path);
}

void FileDocument::save(const std::filesystem::path& path)
{
    const std::optional<std::filesystem::path> own = fileURL();
    if (own && isSavingInPlaceHeldBack() && isSameFile(*own, path))
        throw DocumentError(DocumentError::Kind::savingInPlaceHeldBack);
    writePackage(fileWrapperForSaving(), path);
    setFileURL(path);
    didSave(path);
}

} // namespace tolvo
