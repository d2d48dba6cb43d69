#include "export/AtomicFileWriter.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

using namespace tolvo;
namespace fs = std::filesystem;

namespace {

std::string contents(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::vector<std::uint8_t> bytes(const std::string& text)
{
    return std::vector<std::uint8_t>(text.begin(), text.end());
}

std::vector<std::string> entries(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace

TEST(AtomicFileWriter, WritesAndReplacesAFileLeavingNothingElse)
{
    test::TemporaryDirectory folder;
    AtomicFileWriter::write(folder.path(), "Home.png", bytes("first"));
    AtomicFileWriter::write(folder.path(), "Home.png", bytes("second"));
    EXPECT_EQ(contents(folder.path() / "Home.png"), "second");
    EXPECT_EQ(entries(folder.path()), (std::vector<std::string> { "Home.png" }));
}

TEST(AtomicFileWriter, ReplacesASymbolicLinkAtTheTargetInsteadOfWritingThroughIt)
{
    test::TemporaryDirectory folder;
    const fs::path outside = folder.path() / "outside.txt";
    { std::ofstream(outside) << "keep"; }
    fs::create_symlink(outside, folder.path() / "Home.png");

    AtomicFileWriter::write(folder.path(), "Home.png", bytes("png"));
    EXPECT_FALSE(fs::is_symlink(folder.path() / "Home.png"));
    EXPECT_EQ(contents(folder.path() / "Home.png"), "png");
    EXPECT_EQ(contents(outside), "keep");
}

TEST(AtomicFileWriter, ANameTooLongForTheFileSystemFailsClearlyAndWritesNothing)
{
    test::TemporaryDirectory folder;
    const std::string name = std::string(300, 'a') + ".png";
    try {
        AtomicFileWriter::write(folder.path(), name, bytes("png"));
        FAIL() << "a name past the file system's limit must not be written";
    } catch (const ExportWriteError& error) {
        EXPECT_NE(std::string(error.what()).find("is too long"), std::string::npos) << error.what();
    }
    EXPECT_TRUE(entries(folder.path()).empty()) << "no truncated file and no temporary file stays";

    // A name just at the limit still works: the temporary name does not grow with it.
    const std::string longest = std::string(251, 'b') + ".png";
    AtomicFileWriter::write(folder.path(), longest, bytes("png"));
    EXPECT_EQ(entries(folder.path()), (std::vector<std::string> { longest }));
}

TEST(AtomicFileWriter, AMissingFolderFailsWithItsReason)
{
    test::TemporaryDirectory folder;
    EXPECT_THROW(AtomicFileWriter::write(folder.path() / "missing", "Home.png", bytes("png")), ExportWriteError);

    AtomicFileWriter::createFolder(folder.path() / "a" / "b");
    AtomicFileWriter::createFolder(folder.path() / "a" / "b");
    EXPECT_TRUE(fs::is_directory(folder.path() / "a" / "b"));
    EXPECT_THROW(AtomicFileWriter::createFolder(folder.path() / std::string(300, 'c')), ExportWriteError);
}
