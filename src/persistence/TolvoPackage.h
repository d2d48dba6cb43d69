#pragma once

#include "platform/document/FileWrapper.h"

#include <cstdint>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

namespace tolvo {

class MockupDocument;
struct DocumentRecord;

// A project package in memory: "document.json" and the files of its folder "Assets". A package
// built from a document keeps the snapshot and writes its JSON the first time the bytes are asked
// for (on whichever thread saves), once for all copies of the package. Immutable once made, so it
// may be handed between threads.
struct TolvoPackage {
    using Bytes = FileWrapper::Bytes;

    // The project's type and the suffix of its folder.
    static constexpr std::string_view contentType = "dev.fernhollow.tolvo.project";
    static constexpr std::string_view pathExtension = "tolvo";

    using AssetFiles = std::map<std::string, std::shared_ptr<const Bytes>>;

    // An empty "document.json" and no images.
    TolvoPackage();
    // The bytes of "document.json" as they are, and the files of "Assets".
    explicit TolvoPackage(std::shared_ptr<const std::string> documentJSON, AssetFiles assetFiles = {});

    // The bytes of "document.json", encoded from the snapshot on the first call; any thread.
    // Throws coding::EncodingError, naming the key path, for a number JSON cannot hold (every
    // call, without encoding again).
    const std::shared_ptr<const std::string>& documentJSON() const;

    // File name inside "Assets" → the file's bytes.
    AssetFiles assetFiles;

    // Why a file cannot be opened as a project at all; what() is the sentence for the user.
    class ReadError : public std::runtime_error {
    public:
        enum class Kind { newerFormat, notAPackage, missingDocument, unreadableDocument };

        explicit ReadError(Kind kind, std::int64_t version = 0);
        Kind kind() const { return m_kind; }
        // The format version found, for `newerFormat`.
        std::int64_t version() const { return m_version; }

    private:
        Kind m_kind;
        std::int64_t m_version;
    };

    // The package a document saves now: its snapshot, to be written as JSON, and the bytes of the
    // images the snapshot lists. Main thread; the JSON is not written here (see documentJSON).
    static TolvoPackage fromDocument(MockupDocument& document);

    // The folder to write: "document.json" and "Assets" (always, possibly empty). Any thread.
    // Throws what documentJSON throws.
    FileWrapper makeFileWrapper() const;

    // Checks what the platform read without decoding the project: throws ReadError when it is no
    // folder with a regular "document.json" holding a JSON object of a format this version reads.
    // Any thread.
    static TolvoPackage read(const FileWrapper& file);

    // Decodes the project, its images and older layouts into a new document. Main thread.
    // Throws coding::DecodingError, naming the key path, when "document.json" does not decode.
    std::shared_ptr<MockupDocument> makeDocument() const;

    // The name under which an image's bytes are stored: its id and an extension that can only
    // name a file inside "Assets" ("png" unless 1 to 10 letters and digits).
    static std::string assetFileName(const std::string& idText, std::string_view extension);

private:
    class DocumentText;
    explicit TolvoPackage(DocumentRecord record, AssetFiles assetFiles);

    // Shared by every copy, so the JSON is written at most once.
    std::shared_ptr<DocumentText> m_documentText;
};

} // namespace tolvo
