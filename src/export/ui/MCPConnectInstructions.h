#pragma once

#include <QString>

#include <array>
#include <optional>
#include <string_view>

namespace tolvo {

// The assistant clients the connection view explains, in the order the picker lists them.
enum class MCPConnectClient { claudeCode, claudeDesktop, cursor, other };

inline constexpr std::array<MCPConnectClient, 4> allMCPConnectClients {
    MCPConnectClient::claudeCode, MCPConnectClient::claudeDesktop, MCPConnectClient::cursor, MCPConnectClient::other
};

// The raw value kept in the user defaults ("claudeCode", …), and back.
std::string_view toString(MCPConnectClient client);
std::optional<MCPConnectClient> mcpConnectClientFromString(std::string_view raw);

// The client's name in the picker: the three products as they are, "Other" localized.
QString mcpConnectClientLabel(MCPConnectClient client);

// The chosen client, kept under "MCPConnectClient"; Claude Code when nothing (or nothing known)
// is stored.
MCPConnectClient storedMCPConnectClient();
void storeMCPConnectClient(MCPConnectClient client);

// The one instruction line and the ready-made snippet shown for a client.
struct MCPConnectInstructions {
    QString text;
    QString snippet;
};

// This very executable, which the assistant starts with "--mcp".
QString mcpExecutablePath();

// The path as one shell word: unchanged when it holds only letters, marks, digits and "/._-+",
// otherwise in single quotes with each single quote written as '\''.
QString shellQuotedPath(const QString& path);
// The path as the inside of a JSON string: backslash and double quote escaped, and control
// characters too, so any path gives valid JSON.
QString jsonEscapedPath(const QString& path);
// The client configuration entry that starts the executable at `path` with "--mcp", eight lines
// without a final line feed.
QString mcpServerJSONEntry(const QString& path);

MCPConnectInstructions mcpConnectInstructions(MCPConnectClient client, const QString& executablePath);

} // namespace tolvo
