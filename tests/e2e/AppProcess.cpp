/*
 * Runs the application as a child process in a home folder of its own and talks to it over pipes
 * or its socket. AppHome supplies the folders and the environment, and ChildProcess starts the
 * executable with them, reads its output and collects its exit status. Because a started process
 * is not ready at once, the waiting functions poll until a deadline instead of sleeping for a
 * fixed time.
 */
#include "AppProcess.h"

#include "platform/socket/UnixSocket.h"

#include <QElapsedTimer>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <thread>

namespace tolvo::test {

AppHome::AppHome(const std::filesystem::path& root)
    : m_root(root)
{
    for (const char* sub : { "data", "config", "cache", "runtime" })
        std::filesystem::create_directories(m_root / sub);
    // The XDG rules ask for a runtime folder open to its owner alone, which the default
    // permissions of a new folder do not ensure.
    std::filesystem::permissions(m_root / "runtime", std::filesystem::perms::owner_all);
}

std::filesystem::path AppHome::socketPath() const { return m_root / "data" / "dev.fernhollow.tolvo" / "mcp.sock"; }

std::vector<std::string> AppHome::environment() const
{
    // This is the child's complete environment: apart from the two variables passed on below,
    // nothing of the caller's gets through.
    std::vector<std::string> environment = {
        "HOME=" + m_root.string(),
        "XDG_DATA_HOME=" + (m_root / "data").string(),
        "XDG_CONFIG_HOME=" + (m_root / "config").string(),
        "XDG_CACHE_HOME=" + (m_root / "cache").string(),
        "XDG_RUNTIME_DIR=" + (m_root / "runtime").string(),
        "QT_QPA_PLATFORM=offscreen",
        "LANG=en_US.UTF-8",
        "LC_ALL=en_US.UTF-8",
    };
    for (const char* passed : { "PATH", "TOLVO_RESOURCE_DIR" }) {
        // A variable that is not set is left out instead of being passed on empty.
        if (const char* value = std::getenv(passed))
            environment.push_back(std::string(passed) + "=" + value);
    }
    return environment;
}

ChildProcess::ChildProcess(const AppHome& home, const std::vector<std::string>& arguments)
{
    int input[2], output[2], error[2];
    // The pipe ends close on execve, while the copies that dup2 makes stay open. The child so
    // keeps just its three standard streams, and closing the input here really ends its input.
    if (::pipe2(input, O_CLOEXEC) != 0 || ::pipe2(output, O_CLOEXEC) != 0 || ::pipe2(error, O_CLOEXEC) != 0)
        return;
    const std::vector<std::string> environment = home.environment();
    std::vector<std::string> argv = { TOLVO_EXECUTABLE };
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    // Built before the fork, so the child makes nothing but system calls until execve. The
    // pointers lead into `argv` and `environment`, which must not change from here on.
    std::vector<char*> args, env;
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    for (const std::string& e : environment)
        env.push_back(const_cast<char*>(e.c_str()));
    env.push_back(nullptr);

    // If execve fails, the child leaves with 127, as a shell does for a missing command. It uses
    // _exit so that it does not run the test program's exit handlers.
    m_pid = ::fork();
    if (m_pid == 0) {
        ::dup2(input[0], STDIN_FILENO);
        ::dup2(output[1], STDOUT_FILENO);
        ::dup2(error[1], STDERR_FILENO);
        ::chdir(home.root().c_str());
        ::execve(TOLVO_EXECUTABLE, args.data(), env.data());
        ::_exit(127);
    }
    ::close(input[0]);
    ::close(output[1]);
    ::close(error[1]);
    m_input = input[1];
    m_output = LineClient(output[0]);
    // Made non-blocking below, so errorOutput() can take what is there from a process that still
    // runs.
    m_error = error[0];
    ::fcntl(m_error, F_SETFL, O_NONBLOCK);
}

ChildProcess::~ChildProcess()
{
    // A process already waited for is left alone, as its id may belong to another one by now.
    if (m_pid > 0 && !m_status)
        terminate(5000);
    for (int fd : { m_input, m_error }) {
        if (fd >= 0)
            ::close(fd);
    }
}

bool ChildProcess::write(const std::string& bytes) { return m_input >= 0 && writeAll(m_input, bytes); }

void ChildProcess::closeInput()
{
    if (m_input >= 0)
        ::close(m_input);
    // Makes a second call harmless and lets write() report false.
    m_input = -1;
}

std::optional<std::string> ChildProcess::readLine(int timeoutMs) { return m_output.readLine(timeoutMs); }

std::string ChildProcess::errorOutput()
{
    std::string text;
    char chunk[4096];
    long count;
    while ((count = readSome(m_error, chunk, sizeof(chunk))) > 0)
        text.append(chunk, static_cast<std::size_t>(count));
    return text;
}

std::optional<int> ChildProcess::waitForExit(int timeoutMs)
{
    // waitpid reports a child's end once, so the status is kept for later calls.
    if (m_status)
        return m_status;
    QElapsedTimer timer;
    timer.start();
    for (;;) {
        int status = 0;
        if (::waitpid(m_pid, &status, WNOHANG) == m_pid) {
            // A signal is reported as a shell does it: SIGTERM, 15, gives 143.
            m_status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            return m_status;
        }
        if (timer.elapsed() > timeoutMs)
            return std::nullopt;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

std::optional<int> ChildProcess::terminate(int timeoutMs)
{
    if (m_status)
        return m_status;
    ::kill(m_pid, SIGTERM);
    if (auto status = waitForExit(timeoutMs))
        return status;
    ::kill(m_pid, SIGKILL);
    // Collects the killed child so that no zombie stays. The caller gets nothing, which tells a
    // forced end from a clean exit.
    waitForExit(5000);
    return std::nullopt;
}

nlohmann::json callTool(const std::filesystem::path& socket, const std::string& tool, nlohmann::json arguments)
{
    LineClient client = LineClient::connect(socket.string());
    const nlohmann::json request = { { "jsonrpc", "2.0" }, { "id", 1 }, { "method", "tools/call" },
        { "params", { { "name", tool }, { "arguments", std::move(arguments) } } } };
    if (!client.send(request.dump() + "\n"))
        return nullptr;
    const std::optional<std::string> line = client.readLine(20000);
    if (!line)
        return nullptr;
    // An error reply has no "result", so the null default fails the object test below.
    const nlohmann::json result = nlohmann::json::parse(*line, nullptr, false).value("result", nlohmann::json());
    if (!result.is_object() || result.value("isError", false))
        return nullptr;
    // The tool's answer is JSON written as text inside the reply, hence the second parse.
    return nlohmann::json::parse(result["content"][0]["text"].get<std::string>(), nullptr, false);
}

bool waitForSocket(const std::filesystem::path& path, int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < timeoutMs) {
        // Connecting proves that someone listens; the socket's file alone would not.
        if (const int fd = connectUnixSocket(path); fd >= 0) {
            ::close(fd);
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

bool waitForProcessGone(pid_t pid, int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < timeoutMs) {
        // A process that ended but was not reaped yet counts as gone.
        std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
        std::string pidText, name, state;
        // The file starts with the id, the name in parentheses and the state, as in "4711 (tolvo)
        // S". A failed read means that the process is gone.
        if (!(stat >> pidText >> name >> state) || state == "Z")
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

} // namespace tolvo::test
