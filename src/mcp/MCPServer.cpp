#include "mcp/MCPServer.h"

#include "mcp/MCPToolError.h"
#include "platform/process/ApplicationVersion.h"

#include <array>
#include <exception>
#include <string_view>

namespace tolvo {

namespace {

constexpr int parseErrorCode = -32700;
constexpr int methodNotFoundCode = -32601;
constexpr int unknownToolCode = -32602;
constexpr int internalErrorCode = -32603;

constexpr std::array<std::string_view, 3> supportedProtocolVersions { "2025-06-18", "2025-03-26", "2024-11-05" };

// A reply holding a number JSON cannot carry (a tool put a NaN into its result) becomes an
// internal error, so that a request with an id is always answered.
std::optional<JSONValue> encodableReply(JSONValue reply, const JSONValue& id)
{
    if (reply.isEncodable())
        return reply;
    return MCPServer::makeErrorResponse(id, internalErrorCode, "Internal error");
}

} // namespace

MCPServer::MCPServer(std::vector<MCPTool> tools)
{
    auto state = std::make_shared<State>();
    state->toolOrder.reserve(tools.size());
    for (MCPTool& tool : tools) {
        state->toolOrder.push_back(tool.name);
        std::string name = tool.name;
        state->tools.insert_or_assign(std::move(name), std::move(tool));
    }
    m_state = std::move(state);
}

MCPServer::~MCPServer() = default;

Task<std::optional<std::string>> MCPServer::handleLine(std::string line)
{
    return handleLine(m_state, std::move(line));
}

Task<std::optional<JSONValue>> MCPServer::handleMessage(JSONValue message)
{
    return handleMessage(m_state, std::move(message));
}

Task<std::optional<std::string>> MCPServer::handleLine(std::shared_ptr<const State> state, std::string line)
{
    JSONValue value;
    try {
        value = JSONValue::decode(line);
    } catch (const JSONValue::DecodingError&) {
        co_return makeErrorResponse(JSONValue(nullptr), parseErrorCode, "Parse error").encodedData();
    }

    if (JSONValue::Array* batch = value.ifArray()) {
        JSONValue::Array replies;
        for (JSONValue& message : *batch) {
            if (auto reply = co_await handleMessage(state, std::move(message)))
                replies.push_back(std::move(*reply));
        }
        if (replies.empty())
            co_return std::nullopt;
        co_return JSONValue(std::move(replies)).encodedData();
    }

    auto reply = co_await handleMessage(state, std::move(value));
    if (!reply)
        co_return std::nullopt;
    co_return reply->encodedData();
}

Task<std::optional<JSONValue>> MCPServer::handleMessage(std::shared_ptr<const State> state, JSONValue message)
{
    const JSONValue* methodValue = message.member("method");
    const std::string* method = methodValue ? methodValue->ifString() : nullptr;
    if (!method)
        co_return std::nullopt;
    const JSONValue* idValue = message.member("id");
    if (!idValue || idValue->isNull())
        co_return std::nullopt;
    // An id that cannot be written back (a NaN) could never be answered.
    if (!idValue->isEncodable())
        co_return std::nullopt;
    JSONValue id = *idValue;
    const JSONValue* paramsValue = message.member("params");
    JSONValue params = paramsValue ? *paramsValue : JSONValue::object();

    if (*method == "initialize")
        co_return makeResponse(std::move(id), initializeResult(params));
    if (*method == "ping")
        co_return makeResponse(std::move(id), JSONValue::object());
    if (*method == "tools/list")
        co_return makeResponse(std::move(id), toolList(*state));
    if (*method == "tools/call") {
        JSONValue reply = co_await callTool(state, id, std::move(params));
        co_return encodableReply(std::move(reply), id);
    }
    co_return makeErrorResponse(std::move(id), methodNotFoundCode, "Method not found: " + *method);
}

Task<JSONValue> MCPServer::callTool(std::shared_ptr<const State> state, JSONValue id, JSONValue params)
{
    const JSONValue* nameValue = params.member("name");
    const std::string* name = nameValue ? nameValue->ifString() : nullptr;
    const auto tool = name ? state->tools.find(*name) : state->tools.end();
    if (tool == state->tools.end())
        co_return makeErrorResponse(std::move(id), unknownToolCode, "Unknown tool: " + (name ? *name : std::string("none")));

    const JSONValue* argumentsValue = params.member("arguments");
    JSONValue arguments = argumentsValue ? *argumentsValue : JSONValue::object();
    // The tool's run is copied so the call does not depend on the map staying as it is.
    const MCPTool::Run run = tool->second.run;

    std::optional<MCPToolResult> result;
    std::string failure;
    try {
        result = co_await run(std::move(arguments));
    } catch (const MCPToolError& error) {
        failure = error.message();
    } catch (const std::exception& error) {
        failure = error.what();
    } catch (...) {
        failure = "The tool failed.";
    }
    if (!result)
        result = MCPToolResult::text(std::move(failure), true);
    co_return makeResponse(std::move(id), result->jsonValue());
}

JSONValue MCPServer::toolList(const State& state)
{
    JSONValue::Array tools;
    tools.reserve(state.toolOrder.size());
    for (const std::string& name : state.toolOrder) {
        const auto found = state.tools.find(name);
        if (found == state.tools.end())
            continue;
        const MCPTool& tool = found->second;
        tools.push_back(JSONValue::object({
            { "name", tool.name },
            { "description", tool.description },
            { "inputSchema", tool.inputSchema },
        }));
    }
    return JSONValue::object({ { "tools", std::move(tools) } });
}

JSONValue MCPServer::initializeResult(const JSONValue& params)
{
    std::string_view protocolVersion = supportedProtocolVersions.front();
    if (const JSONValue* requested = params.member("protocolVersion")) {
        if (const std::string* text = requested->ifString()) {
            for (std::string_view version : supportedProtocolVersions) {
                if (*text == version)
                    protocolVersion = version;
            }
        }
    }
    return JSONValue::object({
        { "protocolVersion", protocolVersion },
        { "capabilities", JSONValue::object({ { "tools", JSONValue::object() } }) },
        { "serverInfo", JSONValue::object({ { "name", "tolvo" }, { "title", "Tolvo" }, { "version", applicationVersion() } }) },
        { "instructions", instructions() },
    });
}

JSONValue MCPServer::makeResponse(JSONValue id, JSONValue result)
{
    // Moved in, not listed in a literal, which would copy a result of megabytes (a rendered image).
    JSONValue response = JSONValue::object({ { "jsonrpc", "2.0" } });
    response.set("id", std::move(id));
    response.set("result", std::move(result));
    return response;
}

JSONValue MCPServer::makeErrorResponse(std::optional<JSONValue> id, int code, std::string message)
{
    return JSONValue::object({
        { "jsonrpc", "2.0" },
        { "id", id ? std::move(*id) : JSONValue(nullptr) },
        { "error", JSONValue::object({ { "code", code }, { "message", std::move(message) } }) },
    });
}

const std::string& MCPServer::instructions()
{
    static const std::string text =
        "Tolvo makes App Store screenshots: a project has scenes (one screenshot each), and each scene has layers stacked "
        "bottom to top: devices showing a screenshot, and text boxes. Sizes and positions are in canvas pixels with the "
        "origin at the scene's top-left. Start with list_documents and get_document to find ids, and check your edits "
        "with render_scene. Every edit appears live in the user's open window and can be undone there with Ctrl+Z. "
        "Texts and screenshots can live in data collections that layers link to; a collection's modes hold its languages, "
        "so one design shows every language by switching the active mode.";
    return text;
}

} // namespace tolvo
