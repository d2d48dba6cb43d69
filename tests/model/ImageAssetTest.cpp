#include "model/ImageAsset.h"
#include "support/TestSupport.h"

#include <QImage>
#include <fstream>
#include <gtest/gtest.h>

using namespace tolvo;

namespace {

std::filesystem::path writeFile(const std::filesystem::path& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

std::filesystem::path writePNG(const std::filesystem::path& path, int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::green);
    EXPECT_TRUE(image.save(QString::fromStdString(path.string()), "PNG"));
    return path;
}

} // namespace

TEST(ImageAsset, IsMadeFromAnImageFileWithItsBytesNameAndExtension)
{
    test::TemporaryDirectory dir;
    struct Case {
        std::string fileName;
        std::string extension;
    };
    const Case cases[] = {
        { "Shot.PNG", "png" },
        { "screenshot", "png" },
        { "photo.JPG", "jpg" },
        { "archive.tar.Gz", "gz" },
        { "odd.", "png" },
        { "spaced.pn g", "png" },
        { "long.abcdefghijk", "png" },
        { "ten.abcdefghij", "abcdefghij" },
    };
    for (const Case& c : cases) {
        const auto path = writePNG(dir.path() / c.fileName, 12, 20);
        const ImageAsset asset = ImageAsset::fromFile(path);
        EXPECT_EQ(asset.name, c.fileName);
        EXPECT_EQ(asset.fileExtension, c.extension) << c.fileName;
        EXPECT_EQ(asset.fileName(), asset.id.toString() + "." + c.extension);
        ASSERT_TRUE(asset.image && asset.data);
        EXPECT_EQ(asset.image->width, 12);
        EXPECT_EQ(asset.image->height, 20);
        std::ifstream in(path, std::ios::binary);
        EXPECT_EQ(*asset.data, ImageBytes(std::istreambuf_iterator<char>(in), {}));
    }
    EXPECT_NE(ImageAsset::fromFile(dir.path() / "Shot.PNG").id, ImageAsset::fromFile(dir.path() / "Shot.PNG").id);
}

TEST(ImageAsset, AFileThatIsNoReadableImageFailsWithItsName)
{
    test::TemporaryDirectory dir;
    std::filesystem::create_directory(dir.path() / "folder.png");
    const std::filesystem::path paths[] = {
        writeFile(dir.path() / "notes.txt", "just some text\n"),
        writeFile(dir.path() / "empty.png", ""),
        dir.path() / "missing.jpg",
        dir.path() / "folder.png",
    };
    for (const auto& path : paths) {
        try {
            ImageAsset::fromFile(path);
            ADD_FAILURE() << path;
        } catch (const ImageAsset::LoadError& error) {
            const std::string name = path.filename().string();
            EXPECT_EQ(error.name(), name);
            EXPECT_EQ(error.kind(), ImageAsset::LoadError::Kind::unreadable);
            EXPECT_STREQ(error.what(), ("“" + name + "” isn’t an image Tolvo can read.").c_str());
        }
    }
}

TEST(ImageAsset, StoredImagesKeepTheirIdentityAndNeverCarryAPathInTheirExtension)
{
    test::TemporaryDirectory dir;
    const auto png = writePNG(dir.path() / "a.png", 10, 10);
    std::ifstream in(png, std::ios::binary);
    const ImageBytes bytes(std::istreambuf_iterator<char>(in), {});
    const UUID id;
    using namespace std::string_view_literals;
    for (const std::string_view extension : { ""sv, "../../x"sv, "png/.."sv, ".png"sv, "p\\ng"sv, "pn\0g"sv }) {
        const auto asset = ImageAsset::fromData(id, "Name.PNG", bytes, extension);
        ASSERT_TRUE(asset);
        EXPECT_EQ(asset->id, id);
        EXPECT_EQ(asset->name, "Name.PNG");
        EXPECT_EQ(asset->fileExtension, "png") << extension;
    }
    EXPECT_EQ(ImageAsset::fromData(id, "a", bytes, "HEIC")->fileExtension, "heic");
    EXPECT_FALSE(ImageAsset::fromData(id, "a", ImageBytes { 'n', 'o' }, "png"));
}

TEST(ImageAsset, AssetsAreEqualExactlyWhenTheirIdsAre)
{
    test::TemporaryDirectory dir;
    const ImageAsset a = ImageAsset::fromFile(writePNG(dir.path() / "a.png", 4, 4));
    ImageAsset sameIdOtherBytes = ImageAsset::fromFile(writePNG(dir.path() / "b.png", 8, 8));
    const ImageAsset sameBytesOtherId = ImageAsset::fromFile(dir.path() / "a.png");
    sameIdOtherBytes.id = a.id;
    EXPECT_EQ(a, sameIdOtherBytes);
    EXPECT_NE(a, sameBytesOtherId);
}
