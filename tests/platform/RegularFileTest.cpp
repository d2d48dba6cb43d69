#include "platform/image/RegularFile.h"
#include "support/TestSupport.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace tolvo;

TEST(RegularFile, ReadsRegularFilesAndLinksToThem)
{
    test::TemporaryDirectory dir;
    const auto file = dir.path() / "shot.png";
    std::ofstream(file, std::ios::binary) << std::string("\x89PNG\0body", 9);
    std::filesystem::create_symlink(file, dir.path() / "link.png");

    const std::vector<std::uint8_t> expected = { 0x89, 'P', 'N', 'G', 0, 'b', 'o', 'd', 'y' };
    EXPECT_EQ(readRegularFile(file), expected);
    EXPECT_EQ(readRegularFile(dir.path() / "link.png"), expected);
    EXPECT_EQ(readRegularFile(file, 9), expected);
    EXPECT_FALSE(readRegularFile(file, 8));

    std::ofstream(dir.path() / "empty");
    EXPECT_EQ(readRegularFile(dir.path() / "empty"), std::vector<std::uint8_t>());
}

TEST(RegularFile, RefusesEverythingElseWithoutWaiting)
{
    test::TemporaryDirectory dir;
    const auto fifo = dir.path() / "pipe";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    std::filesystem::create_symlink("/dev/zero", dir.path() / "zero.png");
    std::filesystem::create_symlink(fifo, dir.path() / "pipe.png");
    std::filesystem::create_directory(dir.path() / "folder.png");
    const auto sparse = dir.path() / "huge.png";
    std::filesystem::resize_file((std::ofstream(sparse), sparse), maximumReadFileSize + 1);

    for (const auto& path : { fifo, dir.path() / "pipe.png", std::filesystem::path("/dev/zero"), dir.path() / "zero.png",
             dir.path() / "folder.png", dir.path() / "missing.png", sparse })
        EXPECT_FALSE(readRegularFile(path)) << path;
}
