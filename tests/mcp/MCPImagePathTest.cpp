#include "mcp/MCPImagePath.h"
#include "support/TestSupport.h"

#include <QImage>
#include <gtest/gtest.h>

#include <fstream>
#include <sys/stat.h>

namespace tolvo {
namespace {

TEST(MCPImagePath, ReadsAnImageFileAndTellsAMissingFileApartFromOneThatCannotBeRead)
{
    test::TemporaryDirectory dir;
    const auto png = dir.path() / "Shot.PNG";
    QImage image(6, 9, QImage::Format_RGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(image.save(QString::fromStdString(png.string()), "PNG"));

    const auto asset = MCPTools::loadImagePath(png.string());
    ASSERT_TRUE(asset && asset->image);
    EXPECT_EQ(asset->name, "Shot.PNG");
    EXPECT_EQ(asset->fileExtension, "png");
    EXPECT_EQ(asset->image->width, 6);

    EXPECT_FALSE(MCPTools::loadImagePath((dir.path() / "none.png").string()));
    std::filesystem::create_symlink(dir.path() / "gone.png", dir.path() / "dangling.png");
    EXPECT_FALSE(MCPTools::loadImagePath((dir.path() / "dangling.png").string()));

    // What exists but is no regular image file fails at once, naming the file; a pipe without a
    // writer must not block the reader.
    std::filesystem::create_directory(dir.path() / "Folder.png");
    std::ofstream(dir.path() / "notes.png") << "not an image";
    ASSERT_EQ(::mkfifo((dir.path() / "pipe.png").c_str(), 0600), 0);
    for (const std::string name : { "Folder.png", "notes.png", "pipe.png" }) {
        try {
            MCPTools::loadImagePath((dir.path() / name).string());
            ADD_FAILURE() << name;
        } catch (const ImageAsset::LoadError& error) {
            EXPECT_EQ(error.name(), name);
        }
    }
}

} // namespace
} // namespace tolvo
