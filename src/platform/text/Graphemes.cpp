#include "platform/text/Graphemes.h"

#include "platform/text/UTF8.h"

#include <unicode/brkiter.h>
#include <unicode/utext.h>

#include <memory>

namespace tolvo {

namespace {

// ICU's character break iterator follows the standard's rules (Qt's own finder splits spacing
// marks from their base and can report a boundary inside a surrogate pair). Making one loads
// ICU's rule tables, so each thread keeps its own.
icu::BreakIterator* characterBreakIterator()
{
    thread_local const std::unique_ptr<icu::BreakIterator> iterator = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::BreakIterator> made(icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
        return U_SUCCESS(status) ? std::move(made) : nullptr;
    }();
    return iterator.get();
}

struct UTextCloser {
    void operator()(UText* text) const { utext_close(text); }
};

std::vector<std::size_t> codePointBoundaries(UText* text)
{
    std::vector<std::size_t> boundaries { 0 };
    utext_setNativeIndex(text, 0);
    while (utext_next32(text) != U_SENTINEL)
        boundaries.push_back(static_cast<std::size_t>(utext_getNativeIndex(text)));
    return boundaries;
}

// The boundaries of the text in its native units (bytes of UTF-8, code units of UTF-16), from 0
// to `length`. Without ICU's data every code point stands alone.
std::vector<std::size_t> boundariesOf(UText* text, std::size_t length)
{
    icu::BreakIterator* iterator = characterBreakIterator();
    UErrorCode status = U_ZERO_ERROR;
    if (iterator)
        iterator->setText(text, status);
    if (!iterator || U_FAILURE(status))
        return codePointBoundaries(text);
    std::vector<std::size_t> boundaries { 0 };
    for (std::int32_t position = iterator->next(); position != icu::BreakIterator::DONE; position = iterator->next())
        boundaries.push_back(static_cast<std::size_t>(position));
    if (boundaries.back() != length)
        boundaries.push_back(length);
    // The iterator keeps a shallow copy of the text; give it an empty one before the text goes.
    iterator->setText(icu::UnicodeString());
    return boundaries;
}

} // namespace

GraphemeText splitGraphemes(std::string_view utf8)
{
    GraphemeText result;
    result.text = validUTF8(utf8);
    UErrorCode status = U_ZERO_ERROR;
    const std::unique_ptr<UText, UTextCloser> text(
        utext_openUTF8(nullptr, result.text.data(), static_cast<std::int64_t>(result.text.size()), &status));
    if (U_FAILURE(status)) {
        result.boundaries = { 0 };
        if (!result.text.empty())
            result.boundaries.push_back(result.text.size());
        return result;
    }
    result.boundaries = boundariesOf(text.get(), result.text.size());
    return result;
}

std::vector<std::size_t> graphemeBoundaries(std::u16string_view utf16)
{
    UErrorCode status = U_ZERO_ERROR;
    const std::unique_ptr<UText, UTextCloser> text(
        utext_openUChars(nullptr, utf16.data(), static_cast<std::int64_t>(utf16.size()), &status));
    if (U_FAILURE(status))
        return utf16.empty() ? std::vector<std::size_t> { 0 } : std::vector<std::size_t> { 0, utf16.size() };
    return boundariesOf(text.get(), utf16.size());
}

std::size_t utf16Length(std::string_view utf8)
{
    std::size_t units = 0;
    for (const char c : utf8) {
        const auto byte = static_cast<unsigned char>(c);
        if ((byte & 0xC0) != 0x80)
            units += byte >= 0xF0 ? 2 : 1;
    }
    return units;
}

} // namespace tolvo
