#include "persistence/TolvoPackage.h"

#include "model/ImageAsset.h"
#include "persistence/DocumentRecord.h"
#include "platform/coding/Coding.h"
#include "platform/localized/Localized.h"

#include <cmath>
#include <exception>
#include <mutex>

namespace tolvo {

namespace {

// The newest layout of "document.json" this version reads.
constexpr std::int64_t newestFormatVersion = 3;

std::string describe(TolvoPackage::ReadError::Kind kind, std::int64_t version)
{
    switch (kind) {
    case TolvoPackage::ReadError::Kind::newerFormat:
        return localized("This project was saved by a newer version of Tolvo (format %lld).", version);
    case TolvoPackage::ReadError::Kind::notAPackage:
    case TolvoPackage::ReadError::Kind::missingDocument:
        return localized("This isn’t a Tolvo project.");
    case TolvoPackage::ReadError::Kind::unreadableDocument:
        return localized("The project file is damaged and can’t be opened.");
    }
    return {};
}

// "formatVersion" when it is an integer (3 and 3.0 alike), else nothing.
std::optional<std::int64_t> integerVersion(const coding::Json& value)
{
    if (value.is_number_integer())
        return value.get<std::int64_t>();
    if (value.is_number_unsigned()) {
        const auto unsignedValue = value.get<std::uint64_t>();
        if (unsignedValue <= static_cast<std::uint64_t>(INT64_MAX))
            return static_cast<std::int64_t>(unsignedValue);
        return std::nullopt;
    }
    if (value.is_number_float()) {
        const double number = value.get<double>();
        if (number == std::trunc(number) && number >= -9223372036854775808.0 && number < 9223372036854775808.0)
            return static_cast<std::int64_t>(number);
    }
    return std::nullopt;
}

} // namespace

// "document.json": either bytes as they are, or a snapshot that is encoded on the first request.
// The encoding (or its failure) is kept, and the snapshot released, under a once-flag, so any
// thread may ask, and all get the same encoding.
class TolvoPackage::DocumentText {
public:
    explicit DocumentText(std::shared_ptr<const std::string> bytes)
        : m_bytes(std::move(bytes))
    {
    }
    explicit DocumentText(DocumentRecord record)
        : m_record(std::make_unique<DocumentRecord>(std::move(record)))
    {
    }

    const std::shared_ptr<const std::string>& bytes()
    {
        std::call_once(m_encoded, [this] {
            if (!m_record)
                return;
            try {
                m_bytes = std::make_shared<const std::string>(m_record->encodeJSON());
            } catch (...) {
                m_failure = std::current_exception();
            }
            m_record.reset();
        });
        if (m_failure)
            std::rethrow_exception(m_failure);
        return m_bytes;
    }

private:
    std::once_flag m_encoded;
    std::unique_ptr<DocumentRecord> m_record;
    std::shared_ptr<const std::string> m_bytes;
    std::exception_ptr m_failure;
};

TolvoPackage::TolvoPackage()
    : TolvoPackage(std::make_shared<const std::string>())
{
}

TolvoPackage::TolvoPackage(std::shared_ptr<const std::string> documentJSON, AssetFiles assetFiles)
    : assetFiles(std::move(assetFiles))
    , m_documentText(std::make_shared<DocumentText>(std::move(documentJSON)))
{
}

TolvoPackage::TolvoPackage(DocumentRecord record, AssetFiles assetFiles)
    : assetFiles(std::move(assetFiles))
    , m_documentText(std::make_shared<DocumentText>(std::move(record)))
{
}

const std::shared_ptr<const std::string>& TolvoPackage::documentJSON() const { return m_documentText->bytes(); }

TolvoPackage::ReadError::ReadError(Kind kind, std::int64_t version)
    : std::runtime_error(describe(kind, version))
    , m_kind(kind)
    , m_version(version)
{
}

std::string TolvoPackage::assetFileName(const std::string& idText, std::string_view extension)
{
    return idText + "." + ImageAsset::storedExtension(extension);
}

FileWrapper TolvoPackage::makeFileWrapper() const
{
    FileWrapper::Children assets;
    for (const auto& [name, bytes] : assetFiles)
        assets.emplace(name, FileWrapper::regularFile(bytes));
    FileWrapper::Children top;
    const std::string& json = *documentJSON();
    top.emplace("document.json", FileWrapper::regularFile(std::make_shared<const Bytes>(json.begin(), json.end())));
    top.emplace("Assets", FileWrapper::directory(std::move(assets)));
    return FileWrapper::directory(std::move(top));
}

TolvoPackage TolvoPackage::read(const FileWrapper& file)
{
    const FileWrapper::Children* children = file.fileWrappers();
    if (!children)
        throw ReadError(ReadError::Kind::notAPackage);
    const FileWrapper* document = file.child("document.json");
    if (!document || !document->isRegularFile())
        throw ReadError(ReadError::Kind::missingDocument);

    const FileWrapper::Bytes& bytes = *document->regularFileContents();
    auto json = std::make_shared<const std::string>(bytes.begin(), bytes.end());
    coding::Json top;
    try {
        top = coding::parse(*json);
    } catch (const coding::DecodingError&) {
        throw ReadError(ReadError::Kind::unreadableDocument);
    }
    if (!top.is_object())
        throw ReadError(ReadError::Kind::unreadableDocument);
    if (const auto it = top.find("formatVersion"); it != top.end()) {
        if (const auto version = integerVersion(*it); version && *version > newestFormatVersion)
            throw ReadError(ReadError::Kind::newerFormat, *version);
    }

    TolvoPackage package(std::move(json));
    if (const FileWrapper* assets = file.child("Assets")) {
        if (const FileWrapper::Children* files = assets->fileWrappers()) {
            for (const auto& [name, child] : *files) {
                if (child.isRegularFile())
                    package.assetFiles.emplace(name, child.sharedContents());
            }
        }
    }
    return package;
}

} // namespace tolvo
