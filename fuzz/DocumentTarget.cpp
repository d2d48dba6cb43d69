#include "FuzzTargets.h"

#include "model/MockupDocument.h"
#include "persistence/TolvoPackage.h"
#include "platform/coding/Coding.h"

#include <algorithm>
#include <string_view>

namespace tolvo::fuzz {

namespace {

std::string_view upToNul(std::string_view& rest)
{
    const std::size_t end = std::min(rest.find('\0'), rest.size());
    const std::string_view part = rest.substr(0, end);
    rest.remove_prefix(std::min(end + 1, rest.size()));
    return part;
}

FileWrapper packageFolder(Input input)
{
    std::string_view rest(reinterpret_cast<const char*>(input.data()), input.size());
    const std::string_view json = upToNul(rest);
    const std::string_view assetName = upToNul(rest);
    FileWrapper::Children assets;
    if (FileWrapper::isValidChildName(assetName))
        assets.emplace(std::string(assetName),
            FileWrapper::regularFile(std::make_shared<const FileWrapper::Bytes>(rest.begin(), rest.end())));
    return FileWrapper::directory({ { "document.json", FileWrapper::regularFile(json) },
        { "Assets", FileWrapper::directory(std::move(assets)) } });
}

std::vector<std::string> assetNames(const TolvoPackage& package)
{
    std::vector<std::string> names;
    for (const auto& [name, bytes] : package.assetFiles)
        names.push_back(name);
    return names;
}

} // namespace

// The opening path: the platform's read, the package check, records, migration and restore;
// then the document saved as the editor saves it, which must open again and save the same.
void documentTarget(Input input)
{
    TolvoPackage package;
    try {
        package = TolvoPackage::read(packageFolder(input));
    } catch (const TolvoPackage::ReadError&) {
        return;
    }
    std::shared_ptr<MockupDocument> document;
    try {
        document = package.makeDocument();
    } catch (const coding::DecodingError&) {
        return;
    }
    check(document != nullptr, "a package that decodes gives a document");

    const TolvoPackage saved = TolvoPackage::fromDocument(*document);
    const TolvoPackage reopened = TolvoPackage::read(saved.makeFileWrapper());
    const TolvoPackage resaved = TolvoPackage::fromDocument(*reopened.makeDocument());
    check(*resaved.documentJSON() == *saved.documentJSON(), "a saved project saves the same after reopening");
    check(assetNames(resaved) == assetNames(saved), "a saved project keeps its images after reopening");
}

} // namespace tolvo::fuzz
