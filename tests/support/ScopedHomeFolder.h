#pragma once

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

namespace tolvo::test {

// Sets an environment variable while it lives and puts back what was there before.
class ScopedEnvironmentVariable {
public:
    ScopedEnvironmentVariable(const char* name, const std::string& value) : m_name(name)
    {
        if (const char* old = std::getenv(name))
            m_saved = old;
        ::setenv(name, value.c_str(), 1);
    }
    ~ScopedEnvironmentVariable()
    {
        if (m_saved)
            ::setenv(m_name, m_saved->c_str(), 1);
        else
            ::unsetenv(m_name);
    }
    ScopedEnvironmentVariable(const ScopedEnvironmentVariable&) = delete;
    ScopedEnvironmentVariable& operator=(const ScopedEnvironmentVariable&) = delete;

private:
    const char* m_name;
    std::optional<std::string> m_saved;
};

// Points HOME at `folder` while it lives, for tests that write where "~" leads.
class ScopedHomeFolder {
public:
    explicit ScopedHomeFolder(const std::filesystem::path& folder) : m_home("HOME", folder.string()) {}

private:
    ScopedEnvironmentVariable m_home;
};

// Points XDG_DATA_HOME, where the application keeps its socket and the projects a run ended from
// outside could not save, at `folder` while it lives, so test processes running side by side
// never share them.
class ScopedDataFolder {
public:
    explicit ScopedDataFolder(const std::filesystem::path& folder) : m_data("XDG_DATA_HOME", folder.string()) {}

private:
    ScopedEnvironmentVariable m_data;
};

} // namespace tolvo::test
