/*
 * Checks how a key becomes shown text: it is looked up in the installed translator, its
 * placeholders are filled from the arguments, and marked runs are inflected to agree with their
 * number. Plain integers keep their digits, while counts wrapped for display are grouped by the
 * default locale, which also decides how lists are joined. That locale and the translators are
 * state of the whole process, so tests that change them put them back before they end.
 */
#include "platform/localized/Localized.h"

#include <QCoreApplication>
#include <QTranslator>
#include <gtest/gtest.h>

using namespace tolvo;

TEST(Localized, FillsPlaceholdersInOnePassWithoutReadingArgumentsAsFormats)
{
    struct Case {
        std::string key;
        std::string expected;
    };
    // The argument itself holds placeholders, a percent sign and inflection markup. Any second
    // pass over the filled text would rewrite it and fail the comparisons.
    const std::string name = "100% %@ %lld %1$@ ^[2 file](inflect: true)";
    // Both arguments go to every case, so a key may leave some unused. A placeholder with no
    // argument left, such as the third one in "%@ and %@ and %@", stays as written, as do unknown
    // conversions, position 0 and a lone percent sign; "%%" becomes one sign.
    const Case cases[] = {
        { "Scene %lld", "Scene 12" },
        { "“%2$@” isn’t an image Tolvo can read.", "“" + name + "” isn’t an image Tolvo can read." },
        { "%2$@ before %1$lld", name + " before 12" },
        { "%lld%% of %@", "12% of " + name },
        { "%@ and %@ and %@", "12 and " + name + " and %@" },
        { "trailing %", "trailing %" },
        { "%s %0$@ %q", "%s %0$@ %q" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(localized(c.key, 12, name), c.expected) << c.key;
}

TEST(Localized, InflectedRunsAgreeWithTheirNumber)
{
    EXPECT_EQ(localized("Exported ^[%lld PNG file](inflect: true)", 1), "Exported 1 PNG file");
    EXPECT_EQ(localized("Exported ^[%lld PNG file](inflect: true)", 12), "Exported 12 PNG files");
    // Arguments are consumed in order across runs: 6 and 3 go to the two runs, each inflected by
    // its own number, and the list goes to the placeholder after them.
    EXPECT_EQ(localized("Choose a folder for ^[%lld PNG file](inflect: true), in ^[%lld folder](inflect: true): %@.",
                  6, 3, "German, French, and English"),
        "Choose a folder for 6 PNG files, in 3 folders: German, French, and English.");
    // With two numbers in a run the last one decides: 3 of 10 and 1 of 10 both give "files", 0 of
    // 1 gives "file".
    EXPECT_EQ(localized("^[%lld of %lld file](inflect: true) were written before you stopped.", 3, 10),
        "3 of 10 files were written before you stopped.");
    EXPECT_EQ(localized("^[%lld of %lld file](inflect: true) were written before you stopped.", 1, 10),
        "1 of 10 files were written before you stopped.");
    EXPECT_EQ(localized("^[%lld of %lld file](inflect: true) were written before you stopped.", 0, 1),
        "0 of 1 file were written before you stopped.");
    EXPECT_EQ(localized("^[%lld match](inflect: true), ^[%lld entry](inflect: true)", 0, 2), "0 matches, 2 entries");
    // Markup inside an argument is text, not a run.
    EXPECT_EQ(localized("%@", "^[%lld file](inflect: true)"), "^[%lld file](inflect: true)");
}

// A count the window shows is grouped as the locale writes numbers and still decides the
// inflection; a plain integer (names, what the assistant reads) keeps its digits.
TEST(Localized, ShownCountsAreGroupedAndStillInflect)
{
    struct Case {
        std::int64_t count;
        std::string formatted;
        std::string sentence;
        std::string plain;
    };
    const Case cases[] = {
        { 1, "1", "Its 1 row will be removed.", "Its 1 row will be removed." },
        { 1002, "1,002", "Its 1,002 rows will be removed.", "Its 1002 rows will be removed." },
        { 1204, "1,204", "Its 1,204 rows will be removed.", "Its 1204 rows will be removed." },
        { -1204, "-1,204", "Its -1,204 rows will be removed.", "Its -1204 rows will be removed." },
    };
    const std::string key = "Its ^[%lld row](inflect: true) will be removed.";
    for (const Case& c : cases) {
        EXPECT_EQ(formattedCount(c.count), c.formatted);
        EXPECT_EQ(localized(key, ShownCount(c.count)), c.sentence);
        EXPECT_EQ(localized(key, c.count), c.plain);
    }
    // Wrapped counts may come from different integer types, and 1204 still selects the plural
    // although it is written with a comma.
    EXPECT_EQ(localized("^[%lld of %lld file](inflect: true) were written", ShownCount(std::size_t(1)), ShownCount(1204u)),
        "1 of 1,204 files were written");
    // Grouping belongs to the argument, not the placeholder: position 2 is the plain integer and
    // position 1 the wrapped one.
    EXPECT_EQ(localized("%2$lld before %1$lld", ShownCount(1002), 1002), "1002 before 1,002");

    // A default-constructed QLocale copies the current default, which is what has to be restored
    // at the end.
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(formattedCount(1204), "1.204");
    EXPECT_EQ(localized("%lld", ShownCount(1204)), "1.204");
    QLocale::setDefault(saved);
}

TEST(Localized, ListsAreConjunctionsOfTheCurrentLocale)
{
    EXPECT_EQ(localizedList({}), "");
    EXPECT_EQ(localizedList({ "German" }), "German");
    EXPECT_EQ(localizedList({ "German", "French" }), "German and French");
    EXPECT_EQ(localizedList({ "German", "French", "English" }), "German, French, and English");
}

TEST(Localized, CLocaleCountsAsAmericanEnglish)
{
    const QLocale saved;
    QLocale::setDefault(QLocale::c());
    EXPECT_EQ(currentLocale(), QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_EQ(localizedList({ "A", "B", "C" }), "A, B, and C");
    QLocale::setDefault(saved);
}

namespace {

class GermanCatalogue : public QTranslator {
public:
    // QTranslator calls itself empty until a file is loaded; this one keeps its single entry in
    // code.
    bool isEmpty() const override { return false; }
    QString translate(const char*, const char* source, const char*, int) const override
    {
        if (QByteArray(source) == "%lld layers and %lld scenes linked to it move over.")
            return QStringLiteral("%2$lld Szenen und %1$lld Ebenen ziehen mit um.");
        // A null string tells Qt that the key was not found, so the source text is used, as "Scene
        // 4" shows below.
        return {};
    }
};

} // namespace

TEST(Localized, LooksKeysUpInTheInstalledCatalogue)
{
    GermanCatalogue catalogue;
    QCoreApplication::installTranslator(&catalogue);
    // The translation swaps the order, and its numbered placeholders keep 3 with the layers and 1
    // with the scenes.
    EXPECT_EQ(localized("%lld layers and %lld scenes linked to it move over.", 3, 1), "1 Szenen und 3 Ebenen ziehen mit um.");
    EXPECT_EQ(localized("Scene %lld", 4), "Scene 4");
    QCoreApplication::removeTranslator(&catalogue);
}
