#include "export/ui/MCPConnectInstructions.h"

#include "platform/defaults/UserDefaults.h"
#include "support/TestSupport.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <gtest/gtest.h>

using namespace tolvo;

namespace {

struct QuotingCase {
    const char* name;
    QString path;
    QString shell;
    QString json;
};

const std::vector<QuotingCase>& quotingCases()
{
    static const std::vector<QuotingCase> cases {
        { "ordinary", "/usr/bin/tolvo", "/usr/bin/tolvo", "/usr/bin/tolvo" },
        { "the five word characters", "/opt/c++/tolvo_2.0-beta", "/opt/c++/tolvo_2.0-beta", "/opt/c++/tolvo_2.0-beta" },
        { "letters and marks of any script", QString::fromUtf8("/home/zoe\u0308/Zoë/東京/tolvo"), QString::fromUtf8("/home/zoe\u0308/Zoë/東京/tolvo"), QString::fromUtf8("/home/zoe\u0308/Zoë/東京/tolvo") },
        { "space", "/opt/My Apps/tolvo", "'/opt/My Apps/tolvo'", "/opt/My Apps/tolvo" },
        { "single quote", "/home/o'neil/tolvo", "'/home/o'\\''neil/tolvo'", "/home/o'neil/tolvo" },
        { "double quote", "/opt/\"x\"/tolvo", "'/opt/\"x\"/tolvo'", "/opt/\\\"x\\\"/tolvo" },
        { "backslash", "/opt/a\\b/tolvo", "'/opt/a\\b/tolvo'", "/opt/a\\\\b/tolvo" },
        { "newline", "/opt/a\nb/tolvo", "'/opt/a\nb/tolvo'", "/opt/a\\nb/tolvo" },
        { "tab", "/opt/a\tb/tolvo", "'/opt/a\tb/tolvo'", "/opt/a\\tb/tolvo" },
        { "other control characters", QString("/opt/a") + QChar(0x01) + "b\r" + QChar(0x1f), QString("'/opt/a") + QChar(0x01) + "b\r" + QChar(0x1f) + "'", "/opt/a\\u0001b\\u000d\\u001f" },
        { "shell specials", "/opt/$HOME/`x`;~*", "'/opt/$HOME/`x`;~*'", "/opt/$HOME/`x`;~*" },
    };
    return cases;
}

} // namespace

TEST(MCPConnectInstructions, QuotesForTheShellAndEscapesForJSONOnlyWhereNeeded)
{
    for (const QuotingCase& c : quotingCases()) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(shellQuotedPath(c.path), c.shell);
        EXPECT_EQ(jsonEscapedPath(c.path), c.json);
    }
}

TEST(MCPConnectInstructions, TheShellReadsTheQuotedPathBackAsItWas)
{
    for (const QuotingCase& c : quotingCases()) {
        SCOPED_TRACE(c.name);
        QProcess shell;
        shell.start("/bin/sh", { "-c", "printf '%s' " + shellQuotedPath(c.path) });
        ASSERT_TRUE(shell.waitForFinished(5000));
        EXPECT_EQ(QString::fromUtf8(shell.readAllStandardOutput()), c.path);
    }
}

TEST(MCPConnectInstructions, TheJSONEntryIsEightLinesThatParseToThePath)
{
    EXPECT_EQ(mcpServerJSONEntry("/usr/bin/tolvo"),
        "{\n"
        "  \"mcpServers\": {\n"
        "    \"tolvo\": {\n"
        "      \"command\": \"/usr/bin/tolvo\",\n"
        "      \"args\": [\"--mcp\"]\n"
        "    }\n"
        "  }\n"
        "}");
    for (const QuotingCase& c : quotingCases()) {
        SCOPED_TRACE(c.name);
        QJsonParseError error;
        const QJsonDocument parsed = QJsonDocument::fromJson(mcpServerJSONEntry(c.path).toUtf8(), &error);
        ASSERT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString();
        const QJsonObject tolvo = parsed["mcpServers"]["tolvo"].toObject();
        EXPECT_EQ(tolvo["command"].toString(), c.path);
        EXPECT_EQ(tolvo["args"].toArray().size(), 1);
        EXPECT_EQ(tolvo["args"][0].toString(), "--mcp");
    }
}

TEST(MCPConnectInstructions, EachClientHasItsLineAndSnippet)
{
    const QString path = "/opt/My Apps/tolvo";
    struct Case {
        MCPConnectClient client;
        const char* raw;
        QString label;
        QString text;
        QString snippet;
    };
    const Case cases[] {
        { MCPConnectClient::claudeCode, "claudeCode", "Claude Code", "Run this in Terminal:", "claude mcp add tolvo -- '/opt/My Apps/tolvo' --mcp" },
        { MCPConnectClient::claudeDesktop, "claudeDesktop", "Claude Desktop",
            "Open Settings › Developer › Edit Config, add the tolvo entry to claude_desktop_config.json, then restart Claude:", mcpServerJSONEntry(path) },
        { MCPConnectClient::cursor, "cursor", "Cursor", "Add the tolvo entry to ~/.cursor/mcp.json:", mcpServerJSONEntry(path) },
        { MCPConnectClient::other, "other", "Other", "Add a stdio MCP server that runs:", "'/opt/My Apps/tolvo' --mcp" },
    };
    ASSERT_EQ(std::size(cases), allMCPConnectClients.size());
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.raw);
        EXPECT_EQ(allMCPConnectClients[i], c.client);
        EXPECT_EQ(toString(c.client), c.raw);
        EXPECT_EQ(mcpConnectClientFromString(c.raw), c.client);
        EXPECT_EQ(mcpConnectClientLabel(c.client), c.label);
        const MCPConnectInstructions shown = mcpConnectInstructions(c.client, path);
        EXPECT_EQ(shown.text, c.text);
        EXPECT_EQ(shown.snippet, c.snippet);
    }
    EXPECT_EQ(mcpConnectClientFromString("Other"), std::nullopt);
    EXPECT_EQ(mcpConnectClientFromString(""), std::nullopt);
}

TEST(MCPConnectInstructions, TheStoredClientFallsBackToClaudeCode)
{
    test::TemporaryDirectory folder;
    UserDefaults::useFileForStandard(folder.path() / "defaults.ini");
    EXPECT_EQ(storedMCPConnectClient(), MCPConnectClient::claudeCode);
    UserDefaults::standard().setString(DefaultsKey::mcpConnectClient, "gemini");
    EXPECT_EQ(storedMCPConnectClient(), MCPConnectClient::claudeCode);
    UserDefaults::standard().setInteger(DefaultsKey::mcpConnectClient, 2);
    EXPECT_EQ(storedMCPConnectClient(), MCPConnectClient::claudeCode);
    storeMCPConnectClient(MCPConnectClient::cursor);
    EXPECT_EQ(UserDefaults::standard().stringValue(DefaultsKey::mcpConnectClient), "cursor");
    EXPECT_EQ(storedMCPConnectClient(), MCPConnectClient::cursor);
}

TEST(MCPConnectInstructions, NamesThisVeryExecutable)
{
    EXPECT_EQ(mcpExecutablePath(), QCoreApplication::applicationFilePath());
    EXPECT_FALSE(mcpExecutablePath().isEmpty());
}
