/*
 * Turns a chosen client and the executable's path into the text and snippet that connect the two,
 * and keeps the choice in the user defaults as a string. mcpConnectInstructions() picks the form:
 * a command line with the path quoted for a shell, or a JSON entry with the path escaped for JSON.
 * The two ways of quoting are not interchangeable.
 */
#include "export/ui/MCPConnectInstructions.h"

#include "platform/defaults/UserDefaults.h"
#include "ui/PanelText.h"

#include <QCoreApplication>
#include <QStringList>

namespace tolvo {

std::string_view toString(MCPConnectClient client)
{
    switch (client) {
    case MCPConnectClient::claudeCode: return "claudeCode";
    case MCPConnectClient::claudeDesktop: return "claudeDesktop";
    case MCPConnectClient::cursor: return "cursor";
    case MCPConnectClient::other: return "other";
    }
    return "claudeCode";
}

std::optional<MCPConnectClient> mcpConnectClientFromString(std::string_view raw)
{
    // Searches allMCPConnectClients instead of repeating the strings, so a new client needs an
    // entry there and a case in toString(), or its stored choice is not recognised.
    for (MCPConnectClient client : allMCPConnectClients) {
        if (toString(client) == raw)
            return client;
    }
    return std::nullopt;
}

QString mcpConnectClientLabel(MCPConnectClient client)
{
    switch (client) {
    case MCPConnectClient::claudeCode: return QStringLiteral("Claude Code");
    case MCPConnectClient::claudeDesktop: return QStringLiteral("Claude Desktop");
    case MCPConnectClient::cursor: return QStringLiteral("Cursor");
    case MCPConnectClient::other: return localizedText("Other");
    }
    return {};
}

MCPConnectClient storedMCPConnectClient()
{
    const std::string raw = UserDefaults::standard().stringValue(DefaultsKey::mcpConnectClient);
    return mcpConnectClientFromString(raw).value_or(MCPConnectClient::claudeCode);
}

void storeMCPConnectClient(MCPConnectClient client)
{
    UserDefaults::standard().setString(DefaultsKey::mcpConnectClient, std::string(toString(client)));
}

QString mcpExecutablePath()
{
    const QString path = QCoreApplication::applicationFilePath();
    return path.isEmpty() ? QStringLiteral("/usr/bin/tolvo") : path;
}

QString shellQuotedPath(const QString& path)
{
    bool plain = true;
    // Goes by code points, because a letter outside the basic plane is two surrogate units in a
    // QString, and neither half counts as a letter.
    for (char32_t scalar : path.toUcs4()) {
        const bool word = QChar::isLetterOrNumber(scalar) || QChar::isMark(scalar) || scalar == U'/' || scalar == U'.'
            || scalar == U'_' || scalar == U'-' || scalar == U'+';
        if (!word) {
            plain = false;
            break;
        }
    }
    if (plain)
        return path;
    QString quoted = path;
    // A single quote cannot be escaped inside single quotes, so each one closes the string, adds
    // an escaped quote and opens it again: /opt/it's/tolvo becomes '/opt/it'\''s/tolvo'.
    quoted.replace(u'\'', QStringLiteral("'\\''"));
    return u'\'' + quoted + u'\'';
}

QString jsonEscapedPath(const QString& path)
{
    static constexpr char hex[] = "0123456789abcdef";
    QString out;
    out.reserve(path.size() + 8);
    for (QChar c : path) {
        const char16_t unit = c.unicode();
        if (unit == u'\\' || unit == u'"') {
            out += u'\\';
            out += c;
        } else if (unit == u'\n') {
            out += QStringLiteral("\\n");
        } else if (unit == u'\t') {
            out += QStringLiteral("\\t");
        } else if (unit < 0x20) {
            out += QStringLiteral("\\u00");
            out += QChar(hex[unit >> 4]);
            out += QChar(hex[unit & 0xF]);
        } else {
            out += c;
        }
    }
    return out;
}

QString mcpServerJSONEntry(const QString& path)
{
    return QStringList {
        QStringLiteral("{"),
        QStringLiteral("  \"mcpServers\": {"),
        QStringLiteral("    \"tolvo\": {"),
        QStringLiteral("      \"command\": \"") + jsonEscapedPath(path) + QStringLiteral("\","),
        QStringLiteral("      \"args\": [\"--mcp\"]"),
        QStringLiteral("    }"),
        QStringLiteral("  }"),
        QStringLiteral("}"),
    }.join(u'\n');
}

MCPConnectInstructions mcpConnectInstructions(MCPConnectClient client, const QString& executablePath)
{
    switch (client) {
    case MCPConnectClient::claudeCode:
        // The "--" ends the options of the add command, so --mcp is passed on to the executable.
        // For /opt/my app/tolvo the line ends in -- '/opt/my app/tolvo' --mcp.
        return { localizedText("Run this in Terminal:"), QStringLiteral("claude mcp add tolvo -- ") + shellQuotedPath(executablePath) + QStringLiteral(" --mcp") };
    case MCPConnectClient::claudeDesktop:
        return { localizedText("Open Settings › Developer › Edit Config, add the tolvo entry to claude_desktop_config.json, then restart Claude:"), mcpServerJSONEntry(executablePath) };
    case MCPConnectClient::cursor:
        return { localizedText("Add the tolvo entry to ~/.cursor/mcp.json:"), mcpServerJSONEntry(executablePath) };
    case MCPConnectClient::other:
        return { localizedText("Add a stdio MCP server that runs:"), shellQuotedPath(executablePath) + QStringLiteral(" --mcp") };
    }
    return {};
}

} // namespace tolvo
