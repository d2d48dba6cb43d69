#include "platform/defaults/UserDefaults.h"
#include "support/TestSupport.h"

#include <QCoreApplication>

#include <fstream>
#include <gtest/gtest.h>

using namespace tolvo;

namespace {

std::filesystem::path writeIni(const test::TemporaryDirectory& dir, const std::string& body)
{
    const auto file = dir.path() / "defaults.ini";
    std::ofstream(file) << "[General]\n" << body;
    return file;
}

} // namespace

TEST(UserDefaults, ValuesSurviveARestart)
{
    test::TemporaryDirectory dir;
    const auto file = dir.path() / "defaults.ini";
    {
        UserDefaults defaults(file);
        defaults.setBool(DefaultsKey::canvasRulers, true);
        defaults.setBool(DefaultsKey::canvasSnapping, false);
        defaults.setString(DefaultsKey::recentFontFamilies, "Inter\nDejaVu Sans, Book");
        defaults.setString(DefaultsKey::mcpConnectClient, "true");
        defaults.setStringList("one", { "only" });
        defaults.setStringList("none", {});
        defaults.setStringList("many", { "a", "b, c", "" });
        defaults.setInteger("count", -9000000000);
        defaults.sync();
    }
    const UserDefaults defaults(file);
    EXPECT_TRUE(defaults.boolValue(DefaultsKey::canvasRulers));
    EXPECT_FALSE(defaults.boolValue(DefaultsKey::canvasSnapping, true));
    EXPECT_EQ(defaults.stringValue(DefaultsKey::recentFontFamilies), "Inter\nDejaVu Sans, Book");
    EXPECT_EQ(defaults.stringValue(DefaultsKey::mcpConnectClient), "true");
    EXPECT_EQ(defaults.stringListValue("one"), std::vector<std::string>({ "only" }));
    EXPECT_EQ(defaults.stringListValue("none", { "fallback" }), std::vector<std::string>());
    EXPECT_EQ(defaults.stringListValue("many"), std::vector<std::string>({ "a", "b, c", "" }));
    EXPECT_EQ(defaults.integerValue("count"), -9000000000);
}

TEST(UserDefaults, BooleansAreReadStrictly)
{
    test::TemporaryDirectory dir;
    const UserDefaults defaults(writeIni(dir,
        "yes=true\nno=false\nword=yes\none=1\nupper=TRUE\nempty=\nlist=true, false\n"));
    EXPECT_TRUE(defaults.boolValue("yes", false));
    EXPECT_FALSE(defaults.boolValue("no", true));
    for (const char* key : { "word", "one", "upper", "empty", "list", "missing" }) {
        EXPECT_TRUE(defaults.boolValue(key, true)) << key;
        EXPECT_FALSE(defaults.boolValue(key, false)) << key;
    }
}

TEST(UserDefaults, AValueOfTheWrongKindFallsBackToTheRegisteredDefaultThenTheCallers)
{
    test::TemporaryDirectory dir;
    UserDefaults defaults(writeIni(dir, "count=12x\nguides=maybe\nname=plain\n"));
    EXPECT_EQ(defaults.integerValue("count", 7), 7);
    EXPECT_EQ(defaults.integerValue("name", 7), 7);

    defaults.registerDefaults({ { DefaultsKey::canvasGuides, true }, { "count", 3 },
        { DefaultsKey::showAppCentricOpenPanelInsteadOfUntitledFile, false } });
    EXPECT_TRUE(defaults.boolValue(DefaultsKey::canvasGuides));
    EXPECT_TRUE(defaults.boolValue("guides", true));
    EXPECT_EQ(defaults.integerValue("count", 7), 3);
    EXPECT_TRUE(defaults.contains(DefaultsKey::showAppCentricOpenPanelInsteadOfUntitledFile));
    EXPECT_FALSE(defaults.boolValue(DefaultsKey::showAppCentricOpenPanelInsteadOfUntitledFile, true));

    defaults.setBool(DefaultsKey::canvasGuides, false);
    EXPECT_FALSE(defaults.boolValue(DefaultsKey::canvasGuides, true));
    defaults.remove(DefaultsKey::canvasGuides);
    EXPECT_TRUE(defaults.boolValue(DefaultsKey::canvasGuides));

    // Registered values are never written.
    defaults.sync();
    EXPECT_FALSE(UserDefaults(dir.path() / "defaults.ini").contains(DefaultsKey::showAppCentricOpenPanelInsteadOfUntitledFile));
}

TEST(UserDefaults, TheStandardDefaultsCanBePointedAtAPrivateFile)
{
    test::TemporaryDirectory dir;
    UserDefaults::useFileForStandard(dir.path() / "standard.ini");
    UserDefaults::standard().setBool(DefaultsKey::skipsForkConfirmation, true);
    UserDefaults::standard().sync();
    EXPECT_TRUE(UserDefaults(dir.path() / "standard.ini").boolValue(DefaultsKey::skipsForkConfirmation));
}

TEST(UserDefaults, AChangeIsWrittenAtOnceSoAFolderRemovedLaterIsNeverMadeAgain)
{
    test::TemporaryDirectory dir;
    const std::filesystem::path folder = dir.path() / "settings";
    std::filesystem::create_directories(folder);
    UserDefaults::useFileForStandard(folder / "defaults.ini");
    UserDefaults::standard().setBool(DefaultsKey::skipsForkConfirmation, true);
    EXPECT_TRUE(UserDefaults(folder / "defaults.ini").boolValue(DefaultsKey::skipsForkConfirmation));
    UserDefaults::standard().remove(DefaultsKey::skipsForkConfirmation);
    EXPECT_FALSE(UserDefaults(folder / "defaults.ini").contains(DefaultsKey::skipsForkConfirmation));

    // As a test's temporary folder goes while the defaults still point into it.
    UserDefaults::standard().setBool(DefaultsKey::skipsForkConfirmation, true);
    std::filesystem::remove_all(folder);
    QCoreApplication::processEvents();
    UserDefaults::useFileForStandard(dir.path() / "other.ini");
    QCoreApplication::processEvents();
    EXPECT_FALSE(std::filesystem::exists(folder));
}
