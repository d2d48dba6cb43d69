#include "persistence/TolvoPackage.h"
#include "platform/document/PackageWriter.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <fstream>

using tolvo::FileWrapper;
using tolvo::TolvoPackage;
using Kind = TolvoPackage::ReadError::Kind;
namespace fs = std::filesystem;

namespace {

FileWrapper packageWith(std::string_view json, FileWrapper::Children assets = {})
{
    return FileWrapper::directory({ { "document.json", FileWrapper::regularFile(json) },
        { "Assets", FileWrapper::directory(std::move(assets)) } });
}

// The error reading `file` throws, checked against its kind and its sentence.
void expectRefusal(const FileWrapper& file, Kind kind, const std::string& message)
{
    try {
        TolvoPackage::read(file);
        ADD_FAILURE() << "read without error; expected: " << message;
    } catch (const TolvoPackage::ReadError& error) {
        EXPECT_EQ(error.kind(), kind) << message;
        EXPECT_EQ(std::string(error.what()), message);
    }
}

std::string text(const std::shared_ptr<const TolvoPackage::Bytes>& bytes) { return std::string(bytes->begin(), bytes->end()); }

} // namespace

TEST(TolvoPackageRead, RefusesWhatIsNoProjectInOrder)
{
    const std::string notAProject = "This isn’t a Tolvo project.";
    const std::string damaged = "The project file is damaged and can’t be opened.";

    tolvo::test::TemporaryDirectory temp;
    std::ofstream(temp.path() / "Plain.tolvo") << "{\"formatVersion\": 3}";
    expectRefusal(FileWrapper::read(temp.path() / "Plain.tolvo"), Kind::notAPackage, notAProject);
    fs::create_directory(temp.path() / "Empty.tolvo");
    expectRefusal(FileWrapper::read(temp.path() / "Empty.tolvo"), Kind::missingDocument, notAProject);

    expectRefusal(FileWrapper::directory({ { "Assets", FileWrapper::directory({}) } }), Kind::missingDocument, notAProject);
    expectRefusal(FileWrapper::directory({ { "document.json", FileWrapper::directory({}) } }), Kind::missingDocument, notAProject);
    expectRefusal(packageWith("[1, 2]"), Kind::unreadableDocument, damaged);
    expectRefusal(packageWith("this is not JSON"), Kind::unreadableDocument, damaged);
    expectRefusal(packageWith(""), Kind::unreadableDocument, damaged);
    expectRefusal(packageWith("\"formatVersion\""), Kind::unreadableDocument, damaged);
    // Damage is found before the version: an unparsable file with a high version is damaged.
    expectRefusal(packageWith("{\"formatVersion\": 9,"), Kind::unreadableDocument, damaged);
    expectRefusal(packageWith("{\"formatVersion\": 4}"), Kind::newerFormat, "This project was saved by a newer version of Tolvo (format 4).");
    expectRefusal(packageWith("{\"formatVersion\": 12.0, \"scenes\": 1}"), Kind::newerFormat, "This project was saved by a newer version of Tolvo (format 12).");
}

TEST(TolvoPackageRead, PassesTheVersionTestForVersionsUpToThreeAndForNonIntegers)
{
    for (const char* json : { "{\"formatVersion\": 3}", "{\"formatVersion\": 2}", "{\"formatVersion\": 0}",
             "{\"formatVersion\": -1}", "{\"formatVersion\": \"7\"}", "{\"formatVersion\": 4.5}", "{}",
             "{\"formatVersion\": 18446744073709551615}", "{\"formatVersion\": null}" }) {
        EXPECT_NO_THROW(TolvoPackage::read(packageWith(json))) << json;
    }
}

TEST(TolvoPackageRead, KeepsTheDocumentBytesAndTheRegularFilesOfAssets)
{
    const std::string json = "{\n  \"formatVersion\" : 3\n}";
    FileWrapper::Children assets;
    assets.emplace("A.png", FileWrapper::regularFile("png bytes"));
    assets.emplace("B.JPG", FileWrapper::regularFile("jpeg bytes"));
    assets.emplace("Folder", FileWrapper::directory({ { "inner.png", FileWrapper::regularFile("x") } }));
    const TolvoPackage package = TolvoPackage::read(packageWith(json, std::move(assets)));
    EXPECT_EQ(*package.documentJSON(), json);
    ASSERT_EQ(package.assetFiles.size(), 2u);
    EXPECT_EQ(text(package.assetFiles.at("A.png")), "png bytes");
    EXPECT_EQ(text(package.assetFiles.at("B.JPG")), "jpeg bytes");

    // Without "Assets", or with a file in its place, there are no images.
    EXPECT_TRUE(TolvoPackage::read(FileWrapper::directory({ { "document.json", FileWrapper::regularFile("{}") } })).assetFiles.empty());
    EXPECT_TRUE(TolvoPackage::read(FileWrapper::directory({ { "document.json", FileWrapper::regularFile("{}") },
                                                             { "Assets", FileWrapper::regularFile("x") } }))
                    .assetFiles.empty());
}

TEST(TolvoPackageRead, APackageReadAndWrittenBackIsTheSameOnDisk)
{
    tolvo::test::TemporaryDirectory temp;
    const fs::path path = temp.path() / "Project.tolvo";
    FileWrapper::Children assets;
    assets.emplace("0A1B2C3D-0000-4000-8000-000000000001.png", FileWrapper::regularFile(std::string("\x89PNG\r\n\x1a\n\0\0", 10)));
    tolvo::writePackage(packageWith("{\"formatVersion\": 3}", std::move(assets)), path);

    const TolvoPackage package = TolvoPackage::read(FileWrapper::read(path));
    const fs::path copy = temp.path() / "Copy.tolvo";
    tolvo::writePackage(package.makeFileWrapper(), copy);
    const TolvoPackage again = TolvoPackage::read(FileWrapper::read(copy));
    EXPECT_EQ(*again.documentJSON(), *package.documentJSON());
    ASSERT_EQ(again.assetFiles.size(), 1u);
    EXPECT_EQ(text(again.assetFiles.begin()->second), text(package.assetFiles.begin()->second));

    // "Assets" is written even when empty.
    tolvo::writePackage(TolvoPackage {}.makeFileWrapper(), temp.path() / "Empty.tolvo");
    EXPECT_TRUE(fs::is_directory(temp.path() / "Empty.tolvo" / "Assets"));
    EXPECT_TRUE(fs::is_regular_file(temp.path() / "Empty.tolvo" / "document.json"));
}

TEST(TolvoPackage, AssetFileNamesCanOnlyNameAFileInsideAssets)
{
    const std::string id = "0A1B2C3D-0000-4000-8000-000000000001";
    const std::pair<std::string_view, std::string_view> cases[] = {
        { "png", "png" }, { "JPG", "jpg" }, { "heic", "heic" }, { "webp2", "webp2" }, { "abcdefghij", "abcdefghij" },
        { "", "png" }, { "abcdefghijk", "png" }, { "../../evil", "png" }, { "png/x", "png" }, { "p.g", "png" },
        { "p g", "png" }, { "é", "png" }, { std::string_view("p\0g", 3), "png" },
    };
    for (const auto& [extension, stored] : cases)
        EXPECT_EQ(TolvoPackage::assetFileName(id, extension), id + "." + std::string(stored)) << extension;
}
