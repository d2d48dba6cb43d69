#pragma once

#include "support/LineClient.h"

#include <nlohmann/json.hpp>

#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace tolvo::test {

// A home of its own for one run of the application: data, config, cache and runtime folders
// that are never the user's.
class AppHome {
public:
    explicit AppHome(const std::filesystem::path& root);
    const std::filesystem::path& root() const { return m_root; }
    std::filesystem::path socketPath() const;
    // The environment a process started in this home gets.
    std::vector<std::string> environment() const;

private:
    std::filesystem::path m_root;
};

// A child process of the tolvo executable with pipes on its standard streams.
class ChildProcess {
public:
    ChildProcess(const AppHome& home, const std::vector<std::string>& arguments);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    pid_t pid() const { return m_pid; }
    bool write(const std::string& bytes);
    void closeInput();
    // The next line of standard output, without its newline; nothing at its end or on timeout.
    std::optional<std::string> readLine(int timeoutMs = 10000);
    // Everything left on standard error once the process has ended.
    std::string errorOutput();
    // The exit status once the process ended within the time; nothing otherwise.
    std::optional<int> waitForExit(int timeoutMs = 10000);
    // Asks the process to quit (SIGTERM) and waits; kills it when it does not. Quitting saves
    // (each file synced to disk), which takes seconds on a machine busy writing.
    std::optional<int> terminate(int timeoutMs = 30000);

private:
    pid_t m_pid = -1;
    int m_input = -1, m_error = -1;
    LineClient m_output;
    std::optional<int> m_status;
};

// Calls an assistant tool of the application listening at `socket` on a connection of its own;
// the tool's JSON result, or null when no reply came or the tool failed.
nlohmann::json callTool(const std::filesystem::path& socket, const std::string& tool, nlohmann::json arguments = nlohmann::json::object());

// True once a client can connect to the socket at `path`.
bool waitForSocket(const std::filesystem::path& path, int timeoutMs = 15000);
// True once process `pid` (not necessarily a child) has gone.
bool waitForProcessGone(pid_t pid, int timeoutMs = 10000);

} // namespace tolvo::test
