#include "platform/text/FontManager.h"

#include "platform/text/FontData.h"
#include "platform/text/UTF8.h"

#include <QCollator>
#include <QCoreApplication>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QLocale>

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <memory>
#include <mutex>
#include <set>

namespace tolvo {

namespace {

// Owns a fontconfig object for the length of a scope.
template <class T, void (*destroy)(T*)>
struct FcHandle {
    T* pointer;
    explicit FcHandle(T* p) : pointer(p) {}
    ~FcHandle()
    {
        if (pointer)
            destroy(pointer);
    }
    FcHandle(const FcHandle&) = delete;
    FcHandle& operator=(const FcHandle&) = delete;
};
using Pattern = FcHandle<FcPattern, FcPatternDestroy>;
using ObjectSet = FcHandle<FcObjectSet, FcObjectSetDestroy>;
using FontSet = FcHandle<FcFontSet, FcFontSetDestroy>;
using CharSet = FcHandle<FcCharSet, FcCharSetDestroy>;

// The 0…15 scale of face weights, by OpenType weight class in hundreds (100…900).
constexpr std::array<int, 9> scaleWeights { 2, 3, 4, 5, 6, 8, 9, 10, 11 };

int scaleWeight(double openTypeWeight)
{
    const long hundreds = std::clamp(std::lround(openTypeWeight / 100), 1L, 9L);
    return scaleWeights[static_cast<std::size_t>(hundreds - 1)];
}

std::optional<std::string> stringOf(FcPattern* pattern, const char* object)
{
    FcChar8* value = nullptr;
    if (FcPatternGetString(pattern, object, 0, &value) != FcResultMatch || !value)
        return std::nullopt;
    return std::string(reinterpret_cast<const char*>(value));
}

std::optional<double> numberOf(FcPattern* pattern, const char* object)
{
    FcValue value;
    if (FcPatternGet(pattern, object, 0, &value) != FcResultMatch)
        return std::nullopt;
    if (value.type == FcTypeInteger)
        return value.u.i;
    if (value.type == FcTypeDouble)
        return value.u.d;
    return std::nullopt; // a range: the master of a variable font, whose named instances are listed apart
}

std::optional<FontFace> faceOf(FcPattern* pattern)
{
    FcBool variable = FcFalse;
    if (FcPatternGetBool(pattern, FC_VARIABLE, 0, &variable) == FcResultMatch && variable)
        return std::nullopt;
    auto family = stringOf(pattern, FC_FAMILY);
    auto postScriptName = stringOf(pattern, FC_POSTSCRIPT_NAME);
    auto style = stringOf(pattern, FC_STYLE);
    const auto weight = numberOf(pattern, FC_WEIGHT);
    if (!family || !postScriptName || !style || !weight)
        return std::nullopt;
    const double openTypeWeight = FcWeightToOpenTypeDouble(*weight);
    FontFace face;
    face.family = std::move(*family);
    face.postScriptName = std::move(*postScriptName);
    face.styleName = std::move(*style);
    face.weight = scaleWeight(openTypeWeight);
    face.traits.bold = openTypeWeight >= 700;
    face.traits.italic = numberOf(pattern, FC_SLANT).value_or(FC_SLANT_ROMAN) != FC_SLANT_ROMAN;
    const double width = numberOf(pattern, FC_WIDTH).value_or(FC_WIDTH_NORMAL);
    face.traits.condensed = width < FC_WIDTH_NORMAL;
    face.traits.expanded = width > FC_WIDTH_NORMAL;
    face.traits.monospace = numberOf(pattern, FC_SPACING).value_or(FC_PROPORTIONAL) == FC_MONO;
    return face;
}

int widthClass(const FontTraits& traits) { return traits.condensed ? 1 : traits.expanded ? 2 : 0; }

// The faces matching one string property (family or PostScript name), deduplicated by PostScript
// name. The string is added as a value, so it can never add elements to the pattern.
std::vector<FontFace> listFaces(const char* object, std::string_view value)
{
    if (value.empty() || value.find('\0') != std::string_view::npos)
        return {};
    const std::string text(value);
    Pattern pattern(FcPatternCreate());
    FcPatternAddString(pattern.pointer, object, reinterpret_cast<const FcChar8*>(text.c_str()));
    ObjectSet objects(FcObjectSetBuild(FC_FAMILY, FC_STYLE, FC_POSTSCRIPT_NAME, FC_WEIGHT, FC_SLANT, FC_WIDTH,
                                       FC_SPACING, FC_VARIABLE, nullptr));
    FontSet fonts(FcFontList(nullptr, pattern.pointer, objects.pointer));
    std::vector<FontFace> faces;
    std::set<std::string> seen;
    for (int i = 0; fonts.pointer && i < fonts.pointer->nfont; ++i) {
        auto face = faceOf(fonts.pointer->fonts[i]);
        if (face && seen.insert(face->postScriptName).second)
            faces.push_back(std::move(*face));
    }
    std::stable_sort(faces.begin(), faces.end(), [](const FontFace& a, const FontFace& b) {
        const auto key = [](const FontFace& f) { return std::tuple(widthClass(f.traits), f.weight, f.traits.italic); };
        if (key(a) != key(b))
            return key(a) < key(b);
        return a.styleName < b.styleName;
    });
    return faces;
}

struct FontCatalog {
    std::optional<std::vector<std::string>> families;
    std::map<std::string, std::vector<FontFace>, std::less<>> members;
    std::map<std::string, std::optional<FontFace>, std::less<>> postScriptFaces;
    std::map<SystemFontWeight, std::optional<FontFace>> systemFaces;
    // The characters of all installed fonts together, read on first use.
    std::shared_ptr<CharSet> characters;
    // Whether the face in a file (by path and index) is symbol-encoded, read on first use.
    std::map<std::pair<std::string, int>, bool> symbolFaces;
    // The colour emoji family and its characters, looked for on first use.
    struct EmojiFamily {
        std::string name;
        std::shared_ptr<CharSet> characters;
    };
    std::optional<std::optional<EmojiFamily>> emoji;
};

// Text is laid out on the main thread and rasterised on the viewport's render thread too, so
// the catalogue is read and filled under this lock (recursive: lookups call lookups).
std::recursive_mutex& catalogMutex()
{
    static std::recursive_mutex mutex;
    return mutex;
}

// The Noto face of each script, by the language Qt names when it asks fontconfig for the
// fallbacks of a script.
constexpr std::pair<const char*, const char*> scriptFaces[] = {
    { "el", "Noto Sans" }, { "ru", "Noto Sans" }, { "hy", "Noto Sans Armenian" }, { "he", "Noto Sans Hebrew" },
    { "ar", "Noto Sans Arabic" }, { "syr", "Noto Sans Syriac" }, { "dv", "Noto Sans Thaana" },
    { "hi", "Noto Sans Devanagari" }, { "bn", "Noto Sans Bengali" }, { "pa", "Noto Sans Gurmukhi" },
    { "gu", "Noto Sans Gujarati" }, { "or", "Noto Sans Oriya" }, { "ta", "Noto Sans Tamil" },
    { "te", "Noto Sans Telugu" }, { "kn", "Noto Sans Kannada" }, { "ml", "Noto Sans Malayalam" },
    { "si", "Noto Sans Sinhala" }, { "th", "Noto Sans Thai" }, { "lo", "Noto Sans Lao" },
    { "my", "Noto Sans Myanmar" }, { "ka", "Noto Sans Georgian" }, { "am", "Noto Sans Ethiopic" },
    { "chr", "Noto Sans Cherokee" }, { "km", "Noto Sans Khmer" },
};

// Fontconfig's own order puts older faces first for some scripts (DejaVu Sans for Arabic and
// Hebrew, a serif for Gujarati and Kannada), so text in a face without the script would fall back
// to them. These rules, added to this process's configuration only, put the script's Noto face
// first instead. Qt asks for the fallbacks of each script with its language, which is what they
// test, so text without those scripts keeps its fallbacks, and the text engine and the widgets
// fall back alike. Call with catalogMutex() held; a configuration that has them is left alone.
void preferNotoFacesOfScripts()
{
    static FcConfig* preferring = nullptr;
    FcConfig* config = FcConfigGetCurrent();
    if (!config || config == preferring)
        return;
    std::string rules = "<?xml version=\"1.0\"?><!DOCTYPE fontconfig SYSTEM \"urn:fontconfig:fonts.dtd\"><fontconfig>";
    for (const auto& [language, family] : scriptFaces) {
        rules += std::string("<match target=\"pattern\"><test name=\"lang\" compare=\"contains\"><string>") + language
            + "</string></test><edit name=\"family\" mode=\"prepend_first\" binding=\"strong\"><string>" + family
            + "</string></edit></match>";
    }
    rules += "</fontconfig>";
    if (FcConfigParseAndLoadFromMemory(config, reinterpret_cast<const FcChar8*>(rules.c_str()), FcTrue))
        preferring = config;
}

// Before the first text is laid out, so that Qt never keeps fallbacks found without the rules.
void preferNotoFacesAtStart()
{
    const std::lock_guard lock(catalogMutex());
    preferNotoFacesOfScripts();
}
Q_COREAPP_STARTUP_FUNCTION(preferNotoFacesAtStart)

// Call with catalogMutex() held.
FontCatalog& catalog()
{
    static FontCatalog instance;
    static const bool observing = [] {
        if (qGuiApp)
            QObject::connect(qGuiApp, &QGuiApplication::fontDatabaseChanged, qGuiApp, [] {
                const std::lock_guard lock(catalogMutex());
                // A configuration read again from its files has lost the rules.
                FcInitBringUptoDate();
                preferNotoFacesOfScripts();
                instance = FontCatalog();
            });
        return true;
    }();
    (void)observing;
    return instance;
}

Font makeFont(std::optional<FontFace> face, std::optional<SystemFontWeight> systemWeight, double pointSize)
{
    auto data = std::make_shared<Font::Data>();
    data->qfont = makeQFont(face, systemWeight);
    data->face = std::move(face);
    data->systemWeight = systemWeight;
    data->pointSize = pointSize;
    return Font(std::move(data));
}

int systemScaleWeight(SystemFontWeight weight)
{
    switch (weight) {
    case SystemFontWeight::regular: return 5;
    case SystemFontWeight::medium: return 6;
    case SystemFontWeight::semibold: return 8;
    case SystemFontWeight::bold: return 9;
    case SystemFontWeight::heavy: return 10;
    case SystemFontWeight::black: return 11;
    }
    return 5;
}

// How far a face is from the wanted traits: extra traits first, then the distance in weight.
std::pair<int, int> mismatch(const FontFace& face, const FontTraits& wanted, int weight)
{
    const int extra = (face.traits.italic && !wanted.italic) + (face.traits.condensed && !wanted.condensed)
        + (face.traits.expanded && !wanted.expanded);
    return { extra, std::abs(face.weight - weight) };
}

bool hasTraits(const FontFace& face, const FontTraits& wanted)
{
    return (!wanted.bold || face.traits.bold) && (!wanted.italic || face.traits.italic)
        && (!wanted.condensed || face.traits.condensed) && (!wanted.expanded || face.traits.expanded)
        && (!wanted.monospace || face.traits.monospace);
}

// Whether any glyph of the face is a Latin letter. Glyph names say what a glyph is, where the face
// has them: a symbol font may map its pictures to the letters' places in its Unicode charmap too.
bool glyphsCoverLatinLetters(FT_Face face)
{
    const bool named = FT_HAS_GLYPH_NAMES(face);
    if (!named && FT_Select_Charmap(face, FT_ENCODING_UNICODE) != 0)
        return false;
    for (const char first : { 'A', 'a' }) {
        for (char letter = first; letter < first + 26; ++letter) {
            char name[] = { letter, '\0' };
            if (named ? FT_Get_Name_Index(face, name) != 0 : FT_Get_Char_Index(face, FT_ULong(letter)) != 0)
                return true;
        }
    }
    return false;
}

// Whether the face that fontconfig lists in `pattern` is symbol-encoded, as its file says; call
// with catalogMutex() held. A face that cannot be read counts as not.
bool isSymbolFace(FontCatalog& cache, FcPattern* pattern)
{
    const auto file = stringOf(pattern, FC_FILE);
    int index = 0;
    if (!file || FcPatternGetInteger(pattern, FC_INDEX, 0, &index) != FcResultMatch)
        return false;
    const auto key = std::pair(*file, index);
    if (const auto found = cache.symbolFaces.find(key); found != cache.symbolFaces.end())
        return found->second;
    static FT_Library library = [] {
        FT_Library made = nullptr;
        return FT_Init_FreeType(&made) == 0 ? made : nullptr;
    }();
    bool symbol = false;
    FT_Face face = nullptr;
    // The high half of a fontconfig index names a variable font's instance; the file's charmaps
    // are those of the face the low half names.
    if (library && FT_New_Face(library, file->c_str(), index & 0xFFFF, &face) == 0) {
        std::vector<std::uint32_t> encodings;
        for (int i = 0; i < face->num_charmaps; ++i)
            encodings.push_back(face->charmaps[i]->encoding);
        symbol = isSymbolEncoding(encodings, glyphsCoverLatinLetters(face));
        FT_Done_Face(face);
    }
    cache.symbolFaces.emplace(key, symbol);
    return symbol;
}

} // namespace

bool isSymbolEncoding(const std::vector<std::uint32_t>& encodings, bool glyphsCoverLatinLetters)
{
    const auto has = [&](std::uint32_t wanted) { return std::find(encodings.begin(), encodings.end(), wanted) != encodings.end(); };
    return has(FT_ENCODING_MS_SYMBOL) || (has(FT_ENCODING_ADOBE_CUSTOM) && !glyphsCoverLatinLetters);
}

std::vector<std::string> FontManager::availableFamilies()
{
    const std::lock_guard lock(catalogMutex());
    auto& cache = catalog();
    if (cache.families)
        return *cache.families;
    Pattern pattern(FcPatternCreate());
    ObjectSet objects(FcObjectSetBuild(FC_FAMILY, nullptr));
    FontSet fonts(FcFontList(nullptr, pattern.pointer, objects.pointer));
    std::set<std::string> names;
    for (int i = 0; fonts.pointer && i < fonts.pointer->nfont; ++i) {
        auto family = stringOf(fonts.pointer->fonts[i], FC_FAMILY);
        if (family && !family->empty() && family->front() != '.'
            && !QFontDatabase::isPrivateFamily(QString::fromStdString(*family)))
            names.insert(std::move(*family));
    }
    QCollator collator { QLocale() };
    collator.setNumericMode(true);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::vector<std::pair<QString, std::string>> sorted;
    for (auto& name : names)
        sorted.emplace_back(QString::fromStdString(name), name);
    std::stable_sort(sorted.begin(), sorted.end(),
                     [&](const auto& a, const auto& b) { return collator.compare(a.first, b.first) < 0; });
    std::vector<std::string> result;
    for (auto& entry : sorted)
        result.push_back(std::move(entry.second));
    cache.families = result;
    return result;
}

std::vector<FontFace> FontManager::members(std::string_view family)
{
    const std::lock_guard lock(catalogMutex());
    auto& cache = catalog();
    if (auto found = cache.members.find(family); found != cache.members.end())
        return found->second;
    auto faces = listFaces(FC_FAMILY, family);
    cache.members.emplace(std::string(family), faces);
    return faces;
}

std::optional<Font> FontManager::font(std::string_view family, FontTraits traits, int weight, double pointSize)
{
    const FontFace* best = nullptr;
    const auto faces = members(family);
    for (const auto& face : faces) {
        if (hasTraits(face, traits) && (!best || mismatch(face, traits, weight) < mismatch(*best, traits, weight)))
            best = &face;
    }
    if (!best)
        return std::nullopt;
    return makeFont(*best, std::nullopt, pointSize);
}

std::optional<Font> FontManager::fontWithPostScriptName(std::string_view postScriptName, double pointSize)
{
    const std::lock_guard lock(catalogMutex());
    auto& cache = catalog();
    auto found = cache.postScriptFaces.find(postScriptName);
    if (found == cache.postScriptFaces.end()) {
        std::optional<FontFace> match;
        for (auto& face : listFaces(FC_POSTSCRIPT_NAME, postScriptName)) {
            if (face.postScriptName == postScriptName) {
                match = std::move(face);
                break;
            }
        }
        found = cache.postScriptFaces.emplace(std::string(postScriptName), std::move(match)).first;
    }
    if (!found->second)
        return std::nullopt;
    return makeFont(*found->second, std::nullopt, pointSize);
}

Font FontManager::convertToBold(const Font& font)
{
    const auto& face = font.face();
    if (!face || face->traits.bold)
        return font;
    FontTraits wanted = face->traits;
    wanted.bold = true;
    const FontFace* best = nullptr;
    const auto faces = members(face->family);
    for (const auto& candidate : faces) {
        if (candidate.traits == wanted
            && (!best || std::abs(candidate.weight - 9) < std::abs(best->weight - 9)))
            best = &candidate;
    }
    if (!best)
        return font;
    return makeFont(*best, std::nullopt, font.pointSize());
}

Font FontManager::systemFont(double pointSize, SystemFontWeight weight)
{
    const std::lock_guard lock(catalogMutex());
    auto& cache = catalog();
    auto found = cache.systemFaces.find(weight);
    if (found == cache.systemFaces.end()) {
        std::optional<FontFace> face;
        for (const auto& candidate : members("Inter")) {
            if (candidate.family == "Inter" && candidate.weight == systemScaleWeight(weight) && !candidate.traits.italic
                && widthClass(candidate.traits) == 0) {
                face = candidate;
                break;
            }
        }
        found = cache.systemFaces.emplace(weight, std::move(face)).first;
    }
    return makeFont(found->second, weight, pointSize);
}

bool FontManager::familyCanDraw(std::string_view family, std::string_view text)
{
    std::vector<char32_t> needed;
    for (std::size_t i = 0; i < text.size();) {
        const std::optional<char32_t> character = decodeUTF8(text, i);
        if (!character)
            return false;
        if (!QChar::isSpace(*character))
            needed.push_back(*character);
    }
    if (family.empty() || family.find('\0') != std::string_view::npos)
        return false;
    const std::string name(family);
    const std::lock_guard lock(catalogMutex());
    Pattern pattern(FcPatternCreate());
    FcPatternAddString(pattern.pointer, FC_FAMILY, reinterpret_cast<const FcChar8*>(name.c_str()));
    ObjectSet objects(FcObjectSetBuild(FC_CHARSET, FC_FILE, FC_INDEX, nullptr));
    FontSet fonts(FcFontList(nullptr, pattern.pointer, objects.pointer));
    for (int i = 0; fonts.pointer && i < fonts.pointer->nfont; ++i) {
        FcPattern* font = fonts.pointer->fonts[i];
        FcCharSet* characters = nullptr;
        if (FcPatternGetCharSet(font, FC_CHARSET, 0, &characters) != FcResultMatch || !characters)
            continue;
        // A symbol font's character set claims the letters whose places its pictures take.
        if (std::all_of(needed.begin(), needed.end(), [&](char32_t c) { return FcCharSetHasChar(characters, c); })
            && !isSymbolFace(catalog(), font))
            return true;
    }
    return false;
}

bool FontManager::installedFontsHave(char32_t character)
{
    const std::lock_guard lock(catalogMutex());
    auto& cache = catalog();
    if (!cache.characters) {
        cache.characters = std::make_shared<CharSet>(FcCharSetCreate());
        Pattern pattern(FcPatternCreate());
        ObjectSet objects(FcObjectSetBuild(FC_CHARSET, nullptr));
        FontSet fonts(FcFontList(nullptr, pattern.pointer, objects.pointer));
        for (int i = 0; fonts.pointer && i < fonts.pointer->nfont; ++i) {
            FcCharSet* characters = nullptr;
            if (FcPatternGetCharSet(fonts.pointer->fonts[i], FC_CHARSET, 0, &characters) == FcResultMatch && characters)
                FcCharSetMerge(cache.characters->pointer, characters, nullptr);
        }
    }
    return FcCharSetHasChar(cache.characters->pointer, character);
}

namespace {

// Call with catalogMutex() held.
const std::optional<FontCatalog::EmojiFamily>& emojiFamilyOf(FontCatalog& cache)
{
    if (cache.emoji)
        return *cache.emoji;
    cache.emoji.emplace();
    // Fontconfig's generic "emoji" family lists the emoji fonts in the order the system prefers
    // them; the first colour one among the installed fonts is taken.
    Pattern pattern(FcPatternCreate());
    FcPatternAddString(pattern.pointer, FC_FAMILY, reinterpret_cast<const FcChar8*>("emoji"));
    FcPatternAddBool(pattern.pointer, FC_COLOR, FcTrue);
    FcConfigSubstitute(nullptr, pattern.pointer, FcMatchPattern);
    FcDefaultSubstitute(pattern.pointer);
    FcResult result = FcResultNoMatch;
    FontSet fonts(FcFontSort(nullptr, pattern.pointer, FcFalse, nullptr, &result));
    for (int i = 0; fonts.pointer && i < fonts.pointer->nfont; ++i) {
        FcPattern* font = fonts.pointer->fonts[i];
        FcBool color = FcFalse;
        FcCharSet* characters = nullptr;
        const auto family = stringOf(font, FC_FAMILY);
        if (FcPatternGetBool(font, FC_COLOR, 0, &color) != FcResultMatch || !color || !family
            || FcPatternGetCharSet(font, FC_CHARSET, 0, &characters) != FcResultMatch || !characters)
            continue;
        cache.emoji->emplace(FontCatalog::EmojiFamily { *family, std::make_shared<CharSet>(FcCharSetCopy(characters)) });
        break;
    }
    return *cache.emoji;
}

} // namespace

std::optional<std::string> FontManager::emojiFamily()
{
    const std::lock_guard lock(catalogMutex());
    const auto& emoji = emojiFamilyOf(catalog());
    if (!emoji)
        return std::nullopt;
    return emoji->name;
}

std::vector<CodeUnitRange> FontManager::colorEmojiRuns(std::u16string_view text)
{
    std::vector<CodeUnitRange> sequences = emojiSequences(text);
    if (sequences.empty())
        return {};
    const std::lock_guard lock(catalogMutex());
    const auto& emoji = emojiFamilyOf(catalog());
    if (!emoji)
        return {};
    // A sequence newer than the font would show an empty box in it; the text's own fonts and their
    // fallbacks may still draw its parts.
    const auto drawable = [&](const CodeUnitRange& sequence) {
        for (std::size_t i = sequence.start; i < sequence.end();) {
            char32_t c = text[i++];
            if (QChar::isHighSurrogate(c) && i < sequence.end() && QChar::isLowSurrogate(text[i]))
                c = QChar::surrogateToUcs4(char16_t(c), text[i++]);
            if (!isVariationSelector(c) && !FcCharSetHasChar(emoji->characters->pointer, c))
                return false;
        }
        return true;
    };
    std::vector<CodeUnitRange> runs;
    for (const CodeUnitRange& sequence : sequences) {
        if (!drawable(sequence))
            continue;
        if (!runs.empty() && runs.back().end() == sequence.start)
            runs.back().length += sequence.length;
        else
            runs.push_back(sequence);
    }
    return runs;
}

void FontManager::onFontSetChanged(std::function<void()> handler)
{
    {
        const std::lock_guard lock(catalogMutex());
        catalog(); // the catalogue forgets first, so handlers read the new set
    }
    if (qGuiApp)
        QObject::connect(qGuiApp, &QGuiApplication::fontDatabaseChanged, qGuiApp, std::move(handler));
}

} // namespace tolvo
