#pragma once

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

namespace tolvo::test {

// Points HOME at `folder` while it lives, for tests that write where "~" leads.
class ScopedHomeFolder {
public:
    explicit ScopedHomeFolder(const std::filesystem::path& folder)
    {
        if (const char* home = std::getenv("HOME"))
            m_saved = home;
        ::setenv("HOME", folder.c_str(), 1);
    }
    ~ScopedHomeFolder()
    {
        if (m_saved)
            ::setenv("HOME", m_saved->c_str(), 1);
        else
            ::unsetenv("HOME");
    }
    ScopedHomeFolder(const ScopedHomeFolder&) = delete;
    ScopedHomeFolder& operator=(const ScopedHomeFolder&) = delete;

private:
    std::optional<std::string> m_saved;
};

} // namespace tolvo::test
