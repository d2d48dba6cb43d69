#include "FuzzTargets.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

using namespace tolvo;

namespace {

const std::filesystem::path corpus = std::filesystem::path(TOLVO_TEST_SOURCE_DIR) / "fuzz" / "corpus";

std::vector<std::uint8_t> contents(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(file), {});
}

// Every kept input (seeds and the inputs that once found a fault) through its fuzz target: each
// must pass the target's checks without anything escaping.
void runCorpus(const char* folder, void (*target)(fuzz::Input))
{
    std::size_t count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(corpus / folder)) {
        const std::vector<std::uint8_t> input = contents(entry.path());
        EXPECT_NO_THROW(target(input)) << entry.path();
        ++count;
    }
    EXPECT_GT(count, 0u) << folder;
}

} // namespace

TEST(FuzzCorpus, Documents) { runCorpus("document", fuzz::documentTarget); }
TEST(FuzzCorpus, Images) { runCorpus("image", fuzz::imageTarget); }
TEST(FuzzCorpus, Texts) { runCorpus("text", fuzz::textTarget); }
TEST(FuzzCorpus, Meshes) { runCorpus("mesh", fuzz::meshTarget); }
TEST(FuzzCorpus, AssistantLines) { runCorpus("jsonrpc", fuzz::jsonRpcTarget); }
