#include "FuzzTargets.h"

#include "mcp/MCPServer.h"
#include "mcp/MCPTool.h"
#include "mcp/MCPTools.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <nlohmann/json.hpp>

#include <exception>

namespace tolvo::fuzz {

namespace {

void checkResponse(const nlohmann::json& response)
{
    check(response.is_object(), "a response is a JSON object");
    check(response.value("jsonrpc", nlohmann::json()) == "2.0", "a response says it is JSON-RPC 2.0");
    check(response.contains("id"), "a response carries the request's id");
    check(response.contains("result") != response.contains("error"), "a response holds a result or an error");
    if (response.contains("error")) {
        const nlohmann::json& error = response["error"];
        check(error.is_object() && error.contains("code") && error["code"].is_number_integer()
                && error.contains("message") && error["message"].is_string(),
            "an error has an integer code and a message");
    }
}

// The reply must be one line: a JSON-RPC 2.0 response, or a non-empty array of them for a batch.
void checkReply(const std::string& reply)
{
    check(reply.find('\n') == std::string::npos, "a reply is one line");
    const nlohmann::json response = nlohmann::json::parse(reply, nullptr, false);
    if (response.is_array()) {
        check(!response.empty(), "a batch reply holds at least one response");
        for (const nlohmann::json& element : response)
            checkResponse(element);
        return;
    }
    checkResponse(response);
}

} // namespace

void jsonRpcTarget(Input input)
{
    static MCPServer server(MCPTools::all());
    std::string line(reinterpret_cast<const char*>(input.data()), input.size());
    // The socket reader splits at newlines, so the server never sees one inside a line.
    line = line.substr(0, line.find('\n'));

    bool answered = false;
    std::optional<std::string> reply;
    std::exception_ptr error;
    server.handleLine(line).start([&](std::function<std::optional<std::string>()> result) {
        answered = true;
        try {
            reply = result();
        } catch (...) {
            error = std::current_exception();
        }
    });
    const QDeadlineTimer deadline(20000);
    while (!answered && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    check(answered, "every line is handled");
    if (error)
        std::rethrow_exception(error);
    if (reply)
        checkReply(*reply);
}

} // namespace tolvo::fuzz
