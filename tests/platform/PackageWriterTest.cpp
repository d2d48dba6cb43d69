#include "platform/document/FileWrapper.h"
#include "platform/document/PackageWriter.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <map>
#include <random>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using tolvo::FileWrapper;
namespace fs = std::filesystem;

namespace {

using Flat = std::map<std::string, FileWrapper::Bytes>;

void flatten(const FileWrapper& wrapper, const std::string& prefix, Flat& out)
{
    if (const FileWrapper::Bytes* bytes = wrapper.regularFileContents()) {
        out[prefix] = *bytes;
        return;
    }
    out[prefix + "/"] = {};
    for (const auto& [name, child] : *wrapper.fileWrappers())
        flatten(child, prefix + "/" + name, out);
}

Flat flatten(const FileWrapper& wrapper)
{
    Flat out;
    flatten(wrapper, "", out);
    return out;
}

FileWrapper package(const std::string& json, int imageCount, char fill, int imageSize = 64)
{
    FileWrapper::Children assets;
    for (int i = 0; i < imageCount; ++i)
        assets.emplace("image-" + std::to_string(i) + ".png", FileWrapper::regularFile(std::string(static_cast<std::size_t>(imageSize), static_cast<char>(fill + i))));
    FileWrapper::Children top;
    top.emplace("document.json", FileWrapper::regularFile(json));
    top.emplace("Assets", FileWrapper::directory(std::move(assets)));
    return FileWrapper::directory(std::move(top));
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

TEST(PackageWriter, WritesANewPackageAndReplacesAnOldOneWhole)
{
    tolvo::test::TemporaryDirectory temp;
    const fs::path target = temp.path() / "Project.tolvo";

    const FileWrapper first = package("{\"v\":1}", 3, 'a');
    tolvo::writePackage(first, target);
    EXPECT_EQ(flatten(FileWrapper::read(target)), flatten(first));

    // The second tree drops files of the first: nothing of the old tree may survive.
    const FileWrapper second = package("{\"v\":2}", 1, 'x');
    tolvo::writePackage(second, target);
    EXPECT_EQ(flatten(FileWrapper::read(target)), flatten(second));
    EXPECT_EQ(entries(temp.path()), std::vector<std::string> { "Project.tolvo" });

    // A plain file in the way is replaced too, and an empty folder is written as one.
    std::ofstream(temp.path() / "Other.tolvo") << "not a package";
    const FileWrapper empty = FileWrapper::directory({ { "Assets", FileWrapper::directory({}) } });
    tolvo::writePackage(empty, temp.path() / "Other.tolvo");
    EXPECT_EQ(flatten(FileWrapper::read(temp.path() / "Other.tolvo")), flatten(empty));
}

TEST(PackageWriter, AFailedWriteLeavesTheOldPackageAndNoLeftovers)
{
    tolvo::test::TemporaryDirectory temp;
    const fs::path target = temp.path() / "Project.tolvo";
    const FileWrapper old = package("{\"v\":1}", 2, 'a');
    tolvo::writePackage(old, target);

    for (const char* badName : { "../escape.png", "a/b", "..", "" }) {
        FileWrapper::Children assets;
        assets.emplace("fine.png", FileWrapper::regularFile("ok"));
        assets.emplace(badName, FileWrapper::regularFile("bad"));
        const FileWrapper bad = FileWrapper::directory({ { "Assets", FileWrapper::directory(std::move(assets)) } });
        EXPECT_THROW(tolvo::writePackage(bad, target), fs::filesystem_error) << badName;
        EXPECT_EQ(flatten(FileWrapper::read(target)), flatten(old));
        EXPECT_EQ(entries(temp.path()), std::vector<std::string> { "Project.tolvo" });
        EXPECT_FALSE(fs::exists(temp.path() / "escape.png"));
    }

    EXPECT_THROW(tolvo::writePackage(old, temp.path() / "missing-folder" / "P.tolvo"), fs::filesystem_error);
    if (geteuid() != 0) {
        fs::permissions(temp.path(), fs::perms::owner_read | fs::perms::owner_exec);
        EXPECT_THROW(tolvo::writePackage(package("{}", 0, 'z'), target), fs::filesystem_error);
        fs::permissions(temp.path(), fs::perms::owner_all);
        EXPECT_EQ(flatten(FileWrapper::read(target)), flatten(old));
    }
}

// A writer killed at random moments, over and over: the package on disk is always one of the two
// trees being written, whole.
TEST(PackageWriter, AKillAtAnyMomentLeavesEitherTheOldOrTheNewPackage)
{
    tolvo::test::TemporaryDirectory temp;
    const fs::path target = temp.path() / "Project.tolvo";
    const FileWrapper a = package("{\"tree\":\"a\"}", 40, 'a', 4096);
    const FileWrapper b = package("{\"tree\":\"b\"}", 25, 'k', 8192);
    const Flat flatA = flatten(a), flatB = flatten(b);
    tolvo::writePackage(a, target);

    std::mt19937 random(12345);
    std::uniform_int_distribution<int> delay(0, 20000);
    int sawA = 0, sawB = 0;
    for (int round = 0; round < 40; ++round) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            try {
                for (int i = 0;; ++i)
                    tolvo::writePackage(i % 2 == 0 ? b : a, target);
            } catch (...) {
            }
            _exit(1);
        }
        std::this_thread::sleep_for(std::chrono::microseconds(delay(random)));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer failed on its own";

        const Flat found = flatten(FileWrapper::read(target));
        ASSERT_TRUE(found == flatA || found == flatB) << "round " << round;
        (found == flatA ? sawA : sawB)++;
        // Hidden leftovers of the killed writer are all that may remain beside the package.
        for (const std::string& name : entries(temp.path()))
            EXPECT_TRUE(name == "Project.tolvo" || name.rfind(".Project.tolvo.", 0) == 0) << name;
    }
    EXPECT_GT(sawA + sawB, 0);
}

TEST(PackageWriter, SavingThroughALinkReplacesTheProjectItNamesAndKeepsTheLink)
{
    tolvo::test::TemporaryDirectory temp;
    fs::create_directories(temp.path() / "real");
    const fs::path real = temp.path() / "real" / "Project.tolvo";
    tolvo::writePackage(package("{\"v\":1}", 1, 'a'), real);
    const fs::path link = temp.path() / "Link.tolvo";
    fs::create_symlink("real/Project.tolvo", link);

    const FileWrapper second = package("{\"v\":2}", 2, 'x');
    tolvo::writePackage(second, link);
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(fs::read_symlink(link), fs::path("real/Project.tolvo"));
    EXPECT_EQ(flatten(FileWrapper::read(real)), flatten(second));
    EXPECT_EQ(entries(temp.path() / "real"), std::vector<std::string> { "Project.tolvo" });
}

TEST(PackageWriter, LeftoversOfAKilledSaveGoAtTheNextSaveButThoseOfARunningOneStay)
{
    tolvo::test::TemporaryDirectory temp;
    const fs::path target = temp.path() / "Project.tolvo";
    tolvo::writePackage(package("{\"v\":1}", 1, 'a'), target);

    // A process that has ended stands for a writer that was killed part-way.
    const pid_t ended = fork();
    ASSERT_GE(ended, 0);
    if (ended == 0)
        _exit(0);
    waitpid(ended, nullptr, 0);
    const std::string dead = std::to_string(ended);
    const std::string alive = std::to_string(getppid());
    for (const std::string& name : { ".Project.tolvo.saving-" + dead + "-X", ".Project.tolvo.replaced-" + dead + "-Y", ".Project.tolvo.saving-" + alive + "-Z" }) {
        fs::create_directories(temp.path() / name / "Assets");
        std::ofstream(temp.path() / name / "document.json") << "{}";
    }
    // Names that only look alike belong to someone else.
    std::ofstream(temp.path() / ".Project.tolvo.notes") << "mine";
    std::ofstream(temp.path() / (".Other.tolvo.saving-" + dead + "-W")) << "other project";

    tolvo::writePackage(package("{\"v\":2}", 1, 'b'), target);
    EXPECT_EQ(entries(temp.path()), (std::vector<std::string> { ".Other.tolvo.saving-" + dead + "-W", ".Project.tolvo.notes", ".Project.tolvo.saving-" + alive + "-Z", "Project.tolvo" }));
}

namespace {

// A name of `bytes` bytes of UTF-8 ending in ".tolvo", of two-byte letters so a cut by bytes
// alone would split one.
std::string longProjectName(std::size_t bytes, const std::string& start = {})
{
    std::string name = start;
    while (name.size() + 2 + 6 <= bytes)
        name += "\u00DC";
    while (name.size() + 6 < bytes)
        name += "p";
    return name + ".tolvo";
}

std::vector<std::string> hiddenEntries(const fs::path& folder)
{
    std::vector<std::string> hidden;
    for (const std::string& name : entries(folder)) {
        if (name.front() == '.')
            hidden.push_back(name);
    }
    return hidden;
}

// Starts a writer that saves `tree` to `target` over and over and kills it while a save is under
// way; returns the hidden entries it left, none when every kill fell between two saves.
std::vector<std::string> leftoversOfAKilledWriter(const fs::path& target, const FileWrapper& tree)
{
    const std::vector<std::string> before = hiddenEntries(target.parent_path());
    for (int attempt = 0; attempt < 50; ++attempt) {
        const pid_t child = fork();
        if (child < 0)
            return {};
        if (child == 0) {
            try {
                for (;;)
                    tolvo::writePackage(tree, target);
            } catch (...) {
            }
            _exit(1);
        }
        // A save has begun once a hidden entry of its own shows; a writer that failed ends.
        bool ended = false;
        while (!ended && hiddenEntries(target.parent_path()).size() <= before.size()) {
            ended = waitpid(child, nullptr, WNOHANG) == child;
            std::this_thread::sleep_for(std::chrono::microseconds(50));
        }
        if (ended)
            return {};
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
        std::vector<std::string> left;
        for (const std::string& name : hiddenEntries(target.parent_path())) {
            if (std::find(before.begin(), before.end(), name) == before.end())
                left.push_back(name);
        }
        if (!left.empty())
            return left;
    }
    return {};
}

} // namespace

// A project whose folder name is legal but long (210 of the 255 bytes a name may take) saves as
// any other: its hidden siblings fit the file system, and those a killed save left go at the next
// save, while a killed save's leftovers of another long project that begins alike stay.
TEST(PackageWriter, AProjectWithALongNameSavesAndLeftoversOfItsKilledSavesGo)
{
    tolvo::test::TemporaryDirectory temp;
    const std::string name = longProjectName(210);
    ASSERT_EQ(name.size(), 210u);
    const fs::path target = temp.path() / name;

    const FileWrapper first = package("{\"v\":1}", 2, 'a');
    tolvo::writePackage(first, target);
    EXPECT_EQ(flatten(FileWrapper::read(target)), flatten(first));
    const FileWrapper second = package("{\"v\":2}", 1, 'x');
    tolvo::writePackage(second, target);
    EXPECT_EQ(flatten(FileWrapper::read(target)), flatten(second));
    EXPECT_EQ(entries(temp.path()), std::vector<std::string> { name });

    // The longest name a folder takes, whatever its letters.
    const std::string longest = longProjectName(255);
    tolvo::writePackage(first, temp.path() / longest);
    EXPECT_EQ(flatten(FileWrapper::read(temp.path() / longest)), flatten(first));
    fs::remove_all(temp.path() / longest);

    // Another project whose name differs only after the bytes a hidden sibling keeps.
    const std::string other = longProjectName(210, "").substr(0, 196) + "Other.tolvo";
    const FileWrapper big = package("{\"v\":3}", 40, 'k', 8192);
    tolvo::writePackage(first, temp.path() / other);
    const std::vector<std::string> othersLeftovers = leftoversOfAKilledWriter(temp.path() / other, big);
    ASSERT_FALSE(othersLeftovers.empty());
    const std::vector<std::string> leftovers = leftoversOfAKilledWriter(target, big);
    ASSERT_FALSE(leftovers.empty());
    for (const std::string& left : leftovers) {
        EXPECT_LE(left.size(), 255u);
        // Recognisable by a person: the project's first letters, whole.
        EXPECT_EQ(left.rfind("." + name.substr(0, 100), 0), 0u) << left;
    }

    tolvo::writePackage(second, target);
    EXPECT_EQ(flatten(FileWrapper::read(target)), flatten(second));
    std::vector<std::string> expected = othersLeftovers;
    expected.push_back(name);
    expected.push_back(other);
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(entries(temp.path()), expected);
}
