#include "platform/document/FileWrapper.h"
#include "platform/document/PackageWriter.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

using tolvo::FileWrapper;
namespace fs = std::filesystem;

namespace {

void writeText(const fs::path& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

std::string text(const FileWrapper& file)
{
    const auto* bytes = file.regularFileContents();
    return bytes ? std::string(bytes->begin(), bytes->end()) : std::string();
}

} // namespace

TEST(FileWrapper, ReadsFilesAndFoldersButNeverLinksOrSpecialFiles)
{
    tolvo::test::TemporaryDirectory outside;
    writeText(outside.path() / "secret.txt", "outside");

    tolvo::test::TemporaryDirectory temp;
    const fs::path root = temp.path() / "Project.tolvo";
    fs::create_directories(root / "Assets" / "Nested");
    writeText(root / "document.json", "{}");
    writeText(root / "Assets" / "A.png", std::string("\x89PNG\0\x01", 6));
    writeText(root / "Assets" / "Nested" / "deep.txt", "deep");
    fs::create_symlink(outside.path() / "secret.txt", root / "Assets" / "link.png");
    fs::create_directory_symlink(outside.path(), root / "LinkedFolder");
    fs::create_symlink(root / "document.json", root / "inside-link.json");
    ASSERT_EQ(mkfifo((root / "Assets" / "pipe.png").c_str(), 0600), 0);
    const int sock = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    const std::string socketPath = (root / "sock").string();
    ASSERT_LT(socketPath.size(), sizeof address.sun_path);
    std::copy(socketPath.begin(), socketPath.end(), address.sun_path);
    ASSERT_EQ(bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);

    const FileWrapper wrapper = FileWrapper::read(root);
    close(sock);

    ASSERT_TRUE(wrapper.isDirectory());
    std::vector<std::string> names;
    for (const auto& [name, child] : *wrapper.fileWrappers())
        names.push_back(name);
    EXPECT_EQ(names, (std::vector<std::string> { "Assets", "document.json" }));
    const FileWrapper* assets = wrapper.child("Assets");
    ASSERT_TRUE(assets && assets->isDirectory());
    names.clear();
    for (const auto& [name, child] : *assets->fileWrappers())
        names.push_back(name);
    EXPECT_EQ(names, (std::vector<std::string> { "A.png", "Nested" }));
    EXPECT_EQ(text(*assets->child("A.png")), std::string("\x89PNG\0\x01", 6));
    EXPECT_EQ(text(*assets->child("Nested")->child("deep.txt")), "deep");
    EXPECT_EQ(wrapper.child("document.json")->fileWrappers(), nullptr);
}

TEST(FileWrapper, ReadsAPlainFileAndRefusesWhatIsNotThere)
{
    tolvo::test::TemporaryDirectory temp;
    writeText(temp.path() / "plain.txt", "hello");
    const FileWrapper file = FileWrapper::read(temp.path() / "plain.txt");
    ASSERT_TRUE(file.isRegularFile());
    EXPECT_EQ(text(file), "hello");
    EXPECT_EQ(file.child("x"), nullptr);

    EXPECT_THROW(FileWrapper::read(temp.path() / "missing"), fs::filesystem_error);
    ASSERT_EQ(mkfifo((temp.path() / "pipe").c_str(), 0600), 0);
    EXPECT_THROW(FileWrapper::read(temp.path() / "pipe"), fs::filesystem_error);
}

TEST(FileWrapper, ChildNamesNameOneEntryOfAFolder)
{
    for (const char* good : { "document.json", "Assets", ".hidden", "A B.png", "..x" })
        EXPECT_TRUE(FileWrapper::isValidChildName(good)) << good;
    for (std::string_view bad : { std::string_view(""), std::string_view("."), std::string_view(".."),
             std::string_view("a/b"), std::string_view("../x"), std::string_view("/abs"), std::string_view("a\0b", 3) })
        EXPECT_FALSE(FileWrapper::isValidChildName(bad)) << bad;
}
