#include "platform/text/AttributedString.h"
#include "platform/text/FontManager.h"
#include "platform/text/TextLayoutEngine.h"

#include <QGlyphRun>
#include <QRawFont>
#include <QTextLayout>
#include <gtest/gtest.h>

#include <set>
#include <string>

namespace tolvo {
namespace {

std::set<std::string> familiesOf(const QList<QGlyphRun>& runs)
{
    std::set<std::string> families;
    for (const QGlyphRun& run : runs)
        families.insert(run.rawFont().familyName().toStdString());
    return families;
}

// The faces the text engine sets `text` in, in the system font.
std::set<std::string> engineFamilies(const char* text, SystemFontWeight weight)
{
    const AttributedString string(text, FontManager::systemFont(60, weight), { 0, 0, 0 });
    string.engine().layout(4000);
    return familiesOf(string.engine().glyphRuns());
}

// The faces Qt's own layout, as a widget draws text, sets `text` in.
std::set<std::string> widgetFamilies(const char* text, const QFont& font)
{
    QTextLayout layout(QString::fromUtf8(text), font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    return familiesOf(layout.glyphRuns());
}

struct ScriptCase {
    const char* text;
    const char* family;
};

const ScriptCase scripts[] = {
    { "חסכו על עכשיו", "Noto Sans Hebrew" },
    { "وفّر مع الآن", "Noto Sans Arabic" },
    { "ہر دوڑ کو ایک نظر میں دیکھیں", "Noto Sans Arabic" }, // Urdu
    { "દરેક દોડ એક નજરમાં જુઓ", "Noto Sans Gujarati" },
    { "ಪ್ರತಿ ಓಟವನ್ನು ಒಂದೇ ನೋಟದಲ್ಲಿ ನೋಡಿ", "Noto Sans Kannada" },
    { "ติดตามทุกการวิ่งได้ในพริบตา", "Noto Sans Thai" },
};

} // namespace

TEST(ScriptFallback, AScriptTheFaceLacksFallsBackToItsNotoFace)
{
    if (FontManager::members("Inter").empty())
        GTEST_SKIP() << "Inter is not installed";
    QFont widgetFont(QStringLiteral("Inter"));
    widgetFont.setPixelSize(13);
    for (const ScriptCase& script : scripts) {
        if (FontManager::members(script.family).empty())
            continue;
        // The script's letters in its Noto face; the spaces in that face or in Inter.
        for (const std::set<std::string>& families : { engineFamilies(script.text, SystemFontWeight::regular),
                 engineFamilies(script.text, SystemFontWeight::bold), widgetFamilies(script.text, widgetFont) }) {
            EXPECT_EQ(families.count(script.family), 1u) << script.text;
            std::set<std::string> others = families;
            others.erase("Inter");
            others.erase(script.family);
            EXPECT_TRUE(others.empty()) << script.text << ": " << *others.begin();
        }
    }
}

TEST(ScriptFallback, TextWithoutThoseScriptsKeepsItsFallbacks)
{
    std::set<std::string> scriptFaces;
    for (const ScriptCase& script : scripts)
        scriptFaces.insert(script.family);
    // Symbols Inter lacks, among Latin letters and digits.
    for (const char* text : { "Save 50% ★ ✓ ∑ ≠ ⅓ ↔ ©", "Preis: 5 € — “jetzt”" }) {
        for (const std::string& family : engineFamilies(text, SystemFontWeight::regular))
            EXPECT_EQ(scriptFaces.count(family), 0u) << text << ": " << family;
    }
}

} // namespace tolvo
