#include "AppProcess.h"

#include "model/MockupDocument.h"
#include "persistence/TolvoPackage.h"
#include "platform/document/PackageWriter.h"
#include "support/LineClient.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using namespace tolvo;
using nlohmann::json;
namespace fs = std::filesystem;

namespace {

json listDocuments(const fs::path& socket)
{
    test::LineClient client = test::LineClient::connect(socket.string());
    const json request = { { "jsonrpc", "2.0" }, { "id", 1 }, { "method", "tools/call" }, { "params", { { "name", "list_documents" }, { "arguments", json::object() } } } };
    EXPECT_TRUE(client.send(request.dump() + "\n"));
    const std::optional<std::string> line = client.readLine(10000);
    if (!line)
        return json();
    return json::parse(json::parse(*line)["result"]["content"][0]["text"].get<std::string>())["documents"];
}

} // namespace

TEST(SingleInstance, ASecondStartHandsItsProjectToTheRunningApplicationAndExits)
{
    test::TemporaryDirectory temp;
    test::AppHome home(temp.path());
    MockupDocument document;
    const fs::path project = temp.path() / "Launch.tolvo";
    writePackage(TolvoPackage::fromDocument(document).makeFileWrapper(), project);

    test::ChildProcess first(home, {});
    ASSERT_TRUE(test::waitForSocket(home.socketPath())) << first.errorOutput();
    EXPECT_EQ(listDocuments(home.socketPath()).size(), 0u);

    test::ChildProcess second(home, { project.string() });
    EXPECT_EQ(second.waitForExit(), 0) << second.errorOutput();
    json documents;
    EXPECT_TRUE(test::spinUntil([&] { return (documents = listDocuments(home.socketPath())).size() == 1; })) << documents.dump();
    EXPECT_EQ(first.terminate(), 0);
}
