#include "persistence/TolvoPackage.h"

#include "model/MockupDocument.h"
#include "persistence/DocumentRecord.h"
#include "persistence/DocumentRestore.h"
#include "persistence/DocumentSnapshot.h"

#include <algorithm>

namespace tolvo {

namespace {

bool namesOneFile(std::string_view extension)
{
    return !extension.empty() && extension.size() <= 10
        && std::all_of(extension.begin(), extension.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); });
}

// The file an asset record names: its extension exactly as stored (case counts; an empty one as
// earlier versions wrote it), unless that could name anything but one file inside "Assets".
std::string storedFileName(const AssetRecord& asset)
{
    const std::string& extension = asset.fileExtension;
    return asset.id.toString() + "." + (extension.empty() || namesOneFile(extension) ? extension : std::string("png"));
}

} // namespace

TolvoPackage TolvoPackage::fromDocument(MockupDocument& document)
{
    DocumentRecord record = makeRecord(document);
    AssetFiles files;
    for (const ImageAsset& image : assetsForRecord(document, record)) {
        if (image.data)
            files.insert_or_assign(assetFileName(image.id.toString(), image.fileExtension), image.data);
    }
    return TolvoPackage(std::move(record), std::move(files));
}

std::shared_ptr<MockupDocument> TolvoPackage::makeDocument() const
{
    const DocumentRecord record = DocumentRecord::decodeJSON(*documentJSON());
    std::vector<ImageAsset> images;
    for (const AssetRecord& asset : record.assets) {
        const auto file = assetFiles.find(storedFileName(asset));
        if (file == assetFiles.end() || !file->second)
            continue;
        auto image = ImageAsset::decodeImage(*file->second);
        if (!image)
            continue;
        images.push_back(ImageAsset { asset.id, std::move(image), asset.name, file->second, ImageAsset::storedExtension(asset.fileExtension) });
    }
    return fromRecord(record, images);
}

} // namespace tolvo
