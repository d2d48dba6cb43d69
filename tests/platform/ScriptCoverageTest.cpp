#include "platform/text/AttributedString.h"
#include "platform/text/FontManager.h"
#include "platform/text/TextLayoutEngine.h"

#include <QGlyphRun>
#include <QRawFont>
#include <QtGlobal>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tolvo {
namespace {

struct Headline {
    const char* language;
    const char* text;
};

// One headline per localization the app stores offer, and the emoji people put in them.
const std::vector<Headline>& storeHeadlines()
{
    static const std::vector<Headline> headlines {
        { "Arabic", "تتبّع كل جري في لمحة واحدة" },
        { "Catalan", "Segueix cada cursa d’un cop d’ull, amb més força" },
        { "Chinese (Simplified)", "轻松记录每一次运动" },
        { "Chinese (Traditional)", "輕鬆記錄每一次運動" },
        { "Croatian", "Pratite svako trčanje, đak ili šampion" },
        { "Czech", "Sledujte každý běh na první pohled" },
        { "Danish", "Følg hvert løb på ét øjeblik" },
        { "Dutch", "Volg elke loop in één oogopslag" },
        { "English", "Track every run at a glance" },
        { "Finnish", "Seuraa jokaista lenkkiä yhdellä silmäyksellä" },
        { "French", "Suivez chaque course d’un seul coup d’œil" },
        { "German", "Jeder Lauf auf einen Blick – übersichtlich und groß" },
        { "Greek", "Παρακολουθήστε κάθε τρέξιμο με μια ματιά" },
        { "Hebrew", "עקבו אחרי כל ריצה במבט אחד" },
        { "Hindi", "हर दौड़ को एक नज़र में देखें" },
        { "Hungarian", "Minden futásod egy pillantással – egyszerű és erős" },
        { "Indonesian", "Pantau setiap lari dalam sekejap" },
        { "Italian", "Segui ogni corsa a colpo d’occhio: è più facile" },
        { "Japanese", "すべてのランをひと目でチェック" },
        { "Korean", "모든 달리기를 한눈에 확인하세요" },
        { "Malay", "Jejaki setiap larian dengan sekali pandang" },
        { "Norwegian", "Følg hver løpetur med ett blikk – så enkelt" },
        { "Polish", "Śledź każdy bieg jednym spojrzeniem – łatwo i szybko" },
        { "Portuguese", "Acompanhe cada corrida num só olhar: ação e emoção" },
        { "Romanian", "Urmărește fiecare alergare dintr-o privire, ușor și țintit" },
        { "Russian", "Следите за каждой пробежкой с одного взгляда" },
        { "Slovak", "Sledujte každý beh na prvý pohľad – môžete" },
        { "Spanish", "Sigue cada carrera de un vistazo: ¡más fácil que nunca!" },
        { "Swedish", "Följ varje löprunda med en blick – så enkelt" },
        { "Thai", "ติดตามทุกการวิ่งได้ในพริบตา" },
        { "Turkish", "Her koşuyu tek bakışta izleyin; güçlü ve doğru" },
        { "Ukrainian", "Відстежуйте кожну пробіжку та її темп з першого погляду" },
        { "Vietnamese", "Theo dõi mọi lần chạy chỉ trong nháy mắt" },
        { "Bengali", "প্রতিটি দৌড় এক নজরে দেখুন" },
        { "Gujarati", "દરેક દોડ એક નજરમાં જુઓ" },
        { "Kannada", "ಪ್ರತಿ ಓಟವನ್ನು ಒಂದೇ ನೋಟದಲ್ಲಿ ನೋಡಿ" },
        { "Malayalam", "ഓരോ ഓട്ടവും ഒറ്റനോട്ടത്തിൽ കാണൂ" },
        { "Marathi", "प्रत्येक धाव एका नजरेत पाहा" },
        { "Odia", "ପ୍ରତ୍ୟେକ ଦୌଡ଼କୁ ଗୋଟିଏ ନଜରରେ ଦେଖନ୍ତୁ" },
        { "Punjabi", "ਹਰ ਦੌੜ ਨੂੰ ਇੱਕ ਨਜ਼ਰ ਵਿੱਚ ਵੇਖੋ" },
        { "Slovenian", "Spremljajte vsak tek na prvi pogled, še hitreje in že danes" },
        { "Tamil", "ஒவ்வொரு ஓட்டத்தையும் ஒரே பார்வையில் காணுங்கள்" },
        { "Telugu", "ప్రతి పరుగును ఒక్క చూపులో చూడండి" },
        { "Urdu", "ہر دوڑ کو ایک نظر میں دیکھیں" },
        // A skin tone, a flag, a family joined by zero-width joiners and a keycap.
        { "Emoji", "Run 👋🏽 🇩🇪 👨‍👩‍👧‍👦 1️⃣ ❤️" },
    };
    return headlines;
}

// The glyphs that came out as the missing-glyph box (glyph 0), with the font that gave each.
std::vector<std::string> missingGlyphs(const AttributedString& text, double width)
{
    TextLayoutEngine& engine = text.engine();
    engine.layout(width);
    std::vector<std::string> missing;
    for (const QGlyphRun& run : engine.glyphRuns()) {
        for (quint32 glyph : run.glyphIndexes()) {
            if (glyph == 0)
                missing.push_back(run.rawFont().familyName().toStdString());
        }
    }
    return missing;
}

// Every script a store localizes into and colour emoji lay out without a missing glyph, with the
// fonts the setup script installs behind the system font.
TEST(ScriptCoverage, EveryStoreLocalizationAndEmojiHaveGlyphs)
{
    for (SystemFontWeight weight : { SystemFontWeight::regular, SystemFontWeight::bold }) {
        for (const Headline& headline : storeHeadlines()) {
            const AttributedString text(headline.text, FontManager::systemFont(96, weight), { 0, 0, 0 });
            const std::vector<std::string> missing = missingGlyphs(text, 1100);
            EXPECT_TRUE(missing.empty()) << headline.language << ": " << missing.size() << " missing glyph(s), first in "
                                         << (missing.empty() ? "" : missing.front());
            EXPECT_GE(text.lineFragments(1100).size(), 1u) << headline.language;
        }
    }
}

struct CapturedMessages {
    static inline std::vector<std::pair<std::string, std::string>> messages;
    static void handler(QtMsgType, const QMessageLogContext& context, const QString& message)
    {
        messages.emplace_back(context.category ? context.category : "", message.toStdString());
    }
};

TEST(ScriptCoverage, ACharacterNoFontHasIsLoggedOnceWithFamilyAndCodePoint)
{
    // U+0378 is unassigned, so no font has it; U+1F600 and Latin letters are covered.
    EXPECT_FALSE(FontManager::installedFontsHave(U'\u0378'));
    EXPECT_TRUE(FontManager::installedFontsHave(U'a'));
    EXPECT_TRUE(FontManager::installedFontsHave(U'\U0001F600'));

    CapturedMessages::messages.clear();
    const QtMessageHandler previous = qInstallMessageHandler(CapturedMessages::handler);
    const Font font = FontManager::systemFont(40, SystemFontWeight::regular);
    for (int i = 0; i < 3; ++i)
        AttributedString("Ab\u0378c \U0001F600 \u0378", font, { 0, 0, 0 }).engine().layout(500);
    qInstallMessageHandler(previous);

    std::vector<std::string> text;
    for (const auto& [category, message] : CapturedMessages::messages) {
        if (category == "dev.fernhollow.tolvo.Text")
            text.push_back(message);
    }
    ASSERT_EQ(text.size(), 1u);
    EXPECT_NE(text[0].find("U+0378"), std::string::npos) << text[0];
    if (font.face()) {
        EXPECT_NE(text[0].find(font.face()->family), std::string::npos) << text[0];
    }
    // The layout shows it as the missing-glyph box, which the localization check looks for.
    EXPECT_EQ(missingGlyphs(AttributedString("a\u0378", font, { 0, 0, 0 }), 500).size(), 1u);
}

} // namespace
} // namespace tolvo
