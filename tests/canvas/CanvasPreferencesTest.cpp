/*
 * Checks how the canvas toggles are read from and written to an INI-backed store. Each test picks
 * a file in its own temporary directory, opens a UserDefaults on it and lays a CanvasPreferences
 * over that. Values get in either raw through QSettings, before the store that reads them is
 * opened, or through the setters. The checks then read them back as toggles.
 */
#include "canvas/CanvasPreferences.h"

#include "platform/defaults/UserDefaults.h"
#include "support/ChangeCounter.h"
#include "support/TestSupport.h"

#include <QSettings>
#include <gtest/gtest.h>

using namespace tolvo;

namespace {

// Writes raw values into an INI file as QSettings (or a hand edit) would leave them.
void writeRaw(const std::filesystem::path& file, const std::map<QString, QVariant>& values)
{
    QSettings settings(QString::fromStdString(file.string()), QSettings::IniFormat);
    for (const auto& [key, value] : values)
        settings.setValue(key, value);
    settings.sync();
}

} // namespace

TEST(CanvasPreferences, EmptyDefaultsReadAsTheToggleDefaults)
{
    test::TemporaryDirectory dir;
    UserDefaults defaults(dir.path() / "prefs.ini");
    CanvasPreferences preferences(defaults);
    EXPECT_TRUE(preferences.isSnappingEnabled());
    EXPECT_TRUE(preferences.showsSmartGuides());
    EXPECT_FALSE(preferences.showsRulers());
    EXPECT_TRUE(preferences.showsGuides());
}

TEST(CanvasPreferences, OnlyBooleansAreRead)
{
    test::TemporaryDirectory dir;
    const auto file = dir.path() / "prefs.ini";
    // QSettings keeps a boolean as the text "true"/"false"; anything else falls back.
    writeRaw(file, {
                       { "canvas.snapping", false },
                       { "canvas.smartGuides", QString("no") },
                       { "canvas.rulers", QString("1") },
                       { "canvas.guides", QString("false") },
                   });
    UserDefaults defaults(file);
    CanvasPreferences preferences(defaults);
    EXPECT_FALSE(preferences.isSnappingEnabled());
    // Smart guides are on by default and rulers off, so "no" leaves the first true and "1" leaves
    // the second false; a looser reading of either text would flip the result.
    EXPECT_TRUE(preferences.showsSmartGuides());
    EXPECT_FALSE(preferences.showsRulers());
    EXPECT_FALSE(preferences.showsGuides());

    // This goes into the same file, so a new UserDefaults is opened to read it. Snapping was
    // stored as false before, so reading true shows that the old value is gone.
    writeRaw(file, { { "canvas.rulers", 1 }, { "canvas.snapping", QString("TRUE") } });
    UserDefaults reread(file);
    CanvasPreferences again(reread);
    EXPECT_FALSE(again.showsRulers());
    EXPECT_TRUE(again.isSnappingEnabled());
}

TEST(CanvasPreferences, EverySetWritesButOnlyChangesNotify)
{
    test::TemporaryDirectory dir;
    const auto file = dir.path() / "prefs.ini";
    {
        UserDefaults defaults(file);
        CanvasPreferences preferences(defaults);
        test::ChangeCounter changes([&] { (void)preferences.showsRulers(); (void)preferences.isSnappingEnabled(); });
        // Snapping is already on by default, so this changes nothing a reader sees: no
        // notification, yet the key now exists in the store.
        preferences.setSnappingEnabled(true);
        EXPECT_EQ(changes.count(), 0);
        EXPECT_TRUE(defaults.contains("canvas.snapping"));
        EXPECT_TRUE(defaults.boolValue("canvas.snapping"));
        preferences.setShowsRulers(true);
        EXPECT_EQ(changes.count(), 1);
        defaults.sync();
    }
    // A relaunch shows the rulers.
    UserDefaults defaults(file);
    CanvasPreferences preferences(defaults);
    EXPECT_TRUE(preferences.showsRulers());
}
