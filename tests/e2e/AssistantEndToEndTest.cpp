/*
 * Tests the built application from outside, as an assistant meets it: JSON-RPC messages, one to a
 * line, over its socket or through a second process started with "--mcp". The RunningApp tests
 * share one application and one project, so they leave the project unchanged. The tests after them
 * start processes in homes of their own, because they check how the application starts, quits and
 * saves.
 */
#include "AppProcess.h"

#include "model/MockupDocument.h"
#include "model/MockupScene.h"
#include "persistence/TolvoPackage.h"
#include "platform/document/FileWrapper.h"
#include "platform/document/PackageWriter.h"
#include "platform/socket/UnixSocket.h"
#include "support/LineClient.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <thread>

using namespace tolvo;
using tolvo::test::AppHome;
using tolvo::test::ChildProcess;
using tolvo::test::LineClient;
using nlohmann::json;
namespace fs = std::filesystem;

namespace {

// A project of two scenes, saved where the application is told to open it.
fs::path writeFixtureProject(const fs::path& folder)
{
    MockupDocument document;
    // A new document already has one scene, so renaming it and adding another gives the two that
    // the tests count on.
    document.scenes.get()[0]->name.set("Launch hero");
    document.addScene()->name.set("Features");
    const fs::path path = folder / "Launch.tolvo";
    writePackage(TolvoPackage::fromDocument(document).makeFileWrapper(), path);
    return path;
}

json request(int id, const std::string& method, json params = json::object())
{
    return { { "jsonrpc", "2.0" }, { "id", id }, { "method", method }, { "params", std::move(params) } };
}

json call(int id, const std::string& tool, json arguments = json::object())
{
    return request(id, "tools/call", { { "name", tool }, { "arguments", std::move(arguments) } });
}

// The JSON of a tool result's text item.
json toolResult(const json& reply)
{
    // at() throws when a member is absent, so a protocol error, which has no "result", fails the
    // test here.
    const json& content = reply.at("result").at("content");
    return json::parse(content.at(0).at("text").get<std::string>());
}

mode_t permissions(const fs::path& path)
{
    // Zeroed, so a path that cannot be read gives 0 and fails the comparison. The mask drops the
    // file type: a socket's 0140600 becomes 0600.
    struct stat info {};
    ::lstat(path.c_str(), &info);
    return info.st_mode & 07777;
}

// One running application with a fixture project, shared by the tests that only talk to it.
class RunningApp : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_temp = new test::TemporaryDirectory;
        s_home = new AppHome(s_temp->path());
        s_project = writeFixtureProject(s_temp->path());
        s_app = new ChildProcess(*s_home, { s_project.string() });
        // The constructor returns as soon as the process is forked, long before it listens, so the
        // tests have to wait for the socket.
        ASSERT_TRUE(test::waitForSocket(s_home->socketPath())) << s_app->errorOutput();
    }
    static void TearDownTestSuite()
    {
        // The application goes first: its destructor ends the process while the home and the
        // project are still on disk.
        delete s_app;
        delete s_home;
        delete s_temp;
    }

    // Pairs one line sent with the next line read. A message that gets no reply must not go
    // through here, as it would wait ten seconds and fail, and a surplus reply would be taken for
    // the next answer.
    static json exchange(LineClient& client, const json& message)
    {
        EXPECT_TRUE(client.send(message.dump() + "\n"));
        const std::optional<std::string> line = client.readLine(10000);
        EXPECT_TRUE(line) << "no reply to " << message.dump();
        return line ? json::parse(*line) : json();
    }

    static inline test::TemporaryDirectory* s_temp = nullptr;
    static inline AppHome* s_home = nullptr;
    static inline fs::path s_project;
    static inline ChildProcess* s_app = nullptr;
};

} // namespace

TEST_F(RunningApp, TheSocketAndItsFolderArePrivate)
{
    EXPECT_EQ(permissions(s_home->socketPath()), 0600u);
    EXPECT_EQ(permissions(s_home->socketPath().parent_path()), 0700u);
}

TEST_F(RunningApp, AnswersInitializePingAndTheToolListOverTheSocket)
{
    LineClient client = LineClient::connect(s_home->socketPath());
    ASSERT_TRUE(client.isConnected());
    const json initialized = exchange(client, request(1, "initialize", { { "protocolVersion", "2025-03-26" } }));
    EXPECT_EQ(initialized["id"], 1);
    // The server answers with the protocol version that the client asked for.
    EXPECT_EQ(initialized["result"]["protocolVersion"], "2025-03-26");
    EXPECT_TRUE(initialized["result"]["capabilities"].contains("tools"));
    EXPECT_EQ(initialized["result"]["serverInfo"]["name"].is_string(), true);

    // Compared as parsed JSON, so the order of the members does not matter.
    EXPECT_EQ(exchange(client, request(2, "ping")), json::parse(R"({"id":2,"jsonrpc":"2.0","result":{}})"));

    const json list = exchange(client, request(3, "tools/list"));
    std::vector<std::string> names;
    for (const json& tool : list["result"]["tools"]) {
        names.push_back(tool["name"]);
        EXPECT_EQ(tool.size(), 3u) << tool.dump();
        EXPECT_EQ(tool["inputSchema"]["type"], "object");
    }
    // Stops the test before the two lookups below could reach past the end of a short list.
    ASSERT_GE(names.size(), 2u);
    EXPECT_EQ(names[0], "list_documents");
    EXPECT_EQ(names[1], "get_document");
}

TEST_F(RunningApp, DescribesTheOpenProject)
{
    LineClient client = LineClient::connect(s_home->socketPath());
    const json documents = toolResult(exchange(client, call(1, "list_documents")))["documents"];
    ASSERT_EQ(documents.size(), 1u) << documents.dump();
    EXPECT_EQ(documents[0]["name"], "Launch");
    EXPECT_EQ(documents[0]["path"], s_project.string());
    EXPECT_EQ(documents[0]["scene_count"], 2);
    EXPECT_EQ(documents[0]["frontmost"], true);

    const std::string id = documents[0]["id"];
    // The id is sent back in lower case and must still find the project.
    std::string lower = id;
    std::transform(lower.begin(), lower.end(), lower.begin(), ::tolower);
    const json described = toolResult(exchange(client, call(2, "get_document", { { "document_id", lower } })));
    ASSERT_EQ(described["scenes"].size(), 2u) << described.dump();
    EXPECT_EQ(described["scenes"][0]["name"], "Launch hero");
    EXPECT_EQ(described["scenes"][1]["name"], "Features");
    // Without an id the call describes the one open project, so the answer equals the one above.
    EXPECT_EQ(toolResult(exchange(client, call(3, "get_document"))), described);

    // An unknown project is a failure of the tool, told inside a normal result with "isError". An
    // unknown tool is a protocol error instead, as the next test shows with -32602.
    const json missing = exchange(client, call(4, "get_document", { { "document_id", "nope" } }));
    EXPECT_EQ(missing["result"]["isError"], true);
    EXPECT_EQ(missing["result"]["content"][0]["text"], "No open project has id nope. Call list_documents to see the open projects.");
}

TEST_F(RunningApp, RepliesWithProtocolErrorsAndIgnoresNotifications)
{
    LineClient client = LineClient::connect(s_home->socketPath());
    // Sent directly, since exchange() takes JSON and this line must not be valid. The id in the
    // reply is null because none could be read.
    client.send("{not json\n");
    EXPECT_EQ(client.readLine(), R"({"error":{"code":-32700,"message":"Parse error"},"id":null,"jsonrpc":"2.0"})");
    EXPECT_EQ(exchange(client, request(7, "resources/list")), json::parse(R"({"error":{"code":-32601,"message":"Method not found: resources/list"},"id":7,"jsonrpc":"2.0"})"));
    EXPECT_EQ(exchange(client, request(8, "tools/call", { { "name", "no_such_tool" } }))["error"]["code"], -32602);

    // Notifications and batches of only notifications get nothing; a batch gets its replies in order.
    client.send(R"({"jsonrpc":"2.0","method":"notifications/initialized"})" "\n");
    client.send(R"([{"jsonrpc":"2.0","method":"ping"}])" "\n");
    // An empty batch gets no reply either.
    client.send("[]\n");
    // None of the three lines before may be answered: a stray reply would be read here in place of
    // the batch's and would not be the expected array. Of the three messages in this batch the
    // middle one has no id, so two replies come back.
    const json batch = exchange(client, json::array({ request(10, "ping"), json { { "jsonrpc", "2.0" }, { "method", "ping" } }, request(11, "nothing") }));
    ASSERT_TRUE(batch.is_array()) << batch.dump();
    ASSERT_EQ(batch.size(), 2u);
    EXPECT_EQ(batch[0]["id"], 10);
    EXPECT_EQ(batch[1]["error"]["code"], -32601);
    // A short wait to show that nothing follows the batch's reply.
    EXPECT_FALSE(client.readLine(200));
}

TEST_F(RunningApp, SixteenConcurrentClientsLoseNoReply)
{
    constexpr int clients = 16, requests = 100;
    std::atomic<int> answered = 0;
    std::vector<std::thread> threads;
    for (int c = 0; c < clients; ++c) {
        // The client's number is copied, because the loop changes it while the threads run. The
        // rest is shared by reference and lives until the joins below.
        threads.emplace_back([&, c] {
            LineClient client = LineClient::connect(s_home->socketPath());
            for (int r = 0; r < requests; ++r) {
                // Unique over all clients as long as a client sends fewer than 1000 requests:
                // client 3's request 7 has id 3007. A reply that reached the wrong client would
                // not match.
                const int id = c * 1000 + r;
                client.send(request(id, r % 10 == 0 ? "tools/list" : "ping").dump() + "\n");
                const std::optional<std::string> line = client.readLine(10000);
                if (line && json::parse(*line)["id"] == id)
                    ++answered;
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    // 16 clients with 100 requests each make 1600 replies, counted only when the id fits.
    EXPECT_EQ(answered, clients * requests);
}

TEST_F(RunningApp, TheBridgeRelaysBothWaysAndEndsWithItsInput)
{
    // Uses the suite's home, so the bridge finds the application that already runs there.
    ChildProcess bridge(*s_home, { "--mcp" });
    // Written before the bridge can have connected, so both lines have to be kept and answered in
    // order.
    bridge.write(request(1, "ping").dump() + "\n" + "garbage\n");
    // The first answer waits for the bridge to start and connect, which a loaded machine slows.
    EXPECT_EQ(bridge.readLine(20000), R"({"id":1,"jsonrpc":"2.0","result":{}})") << bridge.errorOutput();
    EXPECT_EQ(bridge.readLine(), R"({"error":{"code":-32700,"message":"Parse error"},"id":null,"jsonrpc":"2.0"})");
    // A request written just before the input ends is still answered.
    bridge.write(call(2, "list_documents").dump() + "\n");
    bridge.closeInput();
    const std::optional<std::string> last = bridge.readLine();
    ASSERT_TRUE(last);
    EXPECT_EQ(json::parse(*last)["id"], 2);
    // The end of its input is what ends the bridge, with status 0 and, as checked below, nothing
    // on standard error.
    EXPECT_EQ(bridge.waitForExit(), 0);
    EXPECT_EQ(bridge.errorOutput(), "");
}

// The bridge started with no application running starts one, which quits cleanly and takes its
// socket with it.
TEST(AssistantBridge, StartsTheApplicationWhenNoneRuns)
{
    test::TemporaryDirectory temp;
    // A fresh home in which no application listens yet, so the bridge has to start one before it
    // can answer.
    AppHome home(temp.path());
    ChildProcess bridge(home, { "--mcp" });
    bridge.write(request(1, "ping").dump() + "\n");
    EXPECT_EQ(bridge.readLine(20000), R"({"id":1,"jsonrpc":"2.0","result":{}})") << bridge.errorOutput();

    LineClient client = LineClient::connect(home.socketPath());
    // The application is not a child of this test, so its id is taken from the other end of the
    // socket.
    const std::optional<pid_t> app = peerProcessID(client.fd());
    ASSERT_TRUE(app);
    EXPECT_NE(*app, bridge.pid());
    client.close();
    bridge.closeInput();
    // The bridge ends first and the application must outlive it, or the signal below would have no
    // process to reach.
    EXPECT_EQ(bridge.waitForExit(), 0);

    ::kill(*app, SIGTERM);
    // waitForExit() works for children alone, so this asks the system whether the process is gone.
    EXPECT_TRUE(test::waitForProcessGone(*app));
    EXPECT_FALSE(fs::exists(home.socketPath()));
}

TEST(AssistantBridge, TheApplicationQuittingEndsTheBridge)
{
    test::TemporaryDirectory temp;
    AppHome home(temp.path());
    ChildProcess app(home, {});
    // The application must listen before the bridge starts, or the bridge could start one of its
    // own.
    ASSERT_TRUE(test::waitForSocket(home.socketPath()));
    ChildProcess bridge(home, { "--mcp" });
    bridge.write(request(1, "ping").dump() + "\n");
    // A reply proves that the bridge is connected, so the quit below really cuts a live
    // connection.
    EXPECT_TRUE(bridge.readLine());
    // Status 0 means that it quit by itself; a killed process would give nothing.
    EXPECT_EQ(app.terminate(), 0);
    EXPECT_FALSE(fs::exists(home.socketPath()));
    // The bridge's input is still open here, so it is the lost connection that ends it.
    EXPECT_EQ(bridge.waitForExit(), 0);
}

// The platform saves projects itself, so quitting by a signal must keep an edit that no one saved.
TEST(ApplicationQuit, TerminatingKeepsTheEditsOfAProjectWithAFile)
{
    test::TemporaryDirectory temp;
    AppHome home(temp.path());
    const fs::path project = writeFixtureProject(temp.path());
    ChildProcess app(home, { project.string() });
    ASSERT_TRUE(test::waitForSocket(home.socketPath())) << app.errorOutput();

    LineClient client = LineClient::connect(home.socketPath().string());
    // The scene is added over the socket and no save is asked for, so the edit exists just in the
    // running application.
    ASSERT_TRUE(client.send(call(1, "add_scene", { { "name", "Pricing" } }).dump() + "\n"));
    const std::optional<std::string> reply = client.readLine(10000);
    ASSERT_TRUE(reply);
    // A refused edit would make the check of the saved project meaningless, so the test stops
    // here.
    ASSERT_FALSE(json::parse(*reply).at("result").value("isError", false)) << *reply;

    EXPECT_EQ(app.terminate(), 0) << app.errorOutput();
    // Read from disk after the process has ended, so nothing but what quitting wrote can be found.
    const std::shared_ptr<MockupDocument> saved = TolvoPackage::read(FileWrapper::read(project)).makeDocument();
    const auto& scenes = saved->scenes.get();
    // Two scenes from the fixture and the added one.
    ASSERT_EQ(scenes.size(), 3u);
    EXPECT_TRUE(std::any_of(scenes.begin(), scenes.end(), [](const auto& scene) { return scene->name.get() == "Pricing"; }));
}
