#include "TestSupport.h"

#include <cstdlib>
#include <stdexcept>
#include <unistd.h>

namespace tolvo::test {

std::filesystem::path outputDirectory(const std::string& area)
{
    const char* root = std::getenv("TOLVO_TEST_OUTPUT");
    std::filesystem::path dir = root ? std::filesystem::path(root) : std::filesystem::temp_directory_path() / "tolvo-test-output";
    dir /= area;
    std::filesystem::create_directories(dir);
    return dir;
}

TemporaryDirectory::TemporaryDirectory()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "tolvo-test-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("mkdtemp failed");
    m_path = pattern;
}

TemporaryDirectory::~TemporaryDirectory()
{
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
}

} // namespace tolvo::test
