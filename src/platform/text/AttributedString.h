#pragma once

#include "platform/geometry/Geometry.h"
#include "platform/text/Font.h"

#include <glm/vec3.hpp>

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace tolvo {

class TextLayoutEngine;

// Line alignment in fixed directions, whatever the writing direction.
enum class TextAlignment { left, center, right };

struct ParagraphStyle {
    TextAlignment alignment = TextAlignment::left;
    // The natural line height is multiplied by this when it is positive.
    double lineHeightMultiple = 0;

    friend bool operator==(const ParagraphStyle&, const ParagraphStyle&) = default;
};

// A range of UTF-16 code units.
struct TextRange {
    std::size_t location = 0;
    std::size_t length = 0;

    std::size_t end() const { return location + length; }
    friend bool operator==(const TextRange&, const TextRange&) = default;
};

// A stretch of text in one font and colour (sRGB 0…1, opaque).
struct StyledRun {
    TextRange range;
    Font font;
    glm::vec3 color;
};

// Text with fonts and colours by range, one paragraph style and a letter spacing (points added
// after every character). Lines end at "\n", "\r", "\r\n", U+2028 and U+2029.
//
// It is laid out at one point per pixel, unhinted, wrapping at word boundaries and inside words
// longer than a line, and the same layout serves measuring and drawing, so they always agree.
// Copies share the prepared layout; main thread only.
class AttributedString {
public:
    AttributedString(std::string text, const Font& font, glm::vec3 color, ParagraphStyle paragraph = {}, double kern = 0);

    const std::string& string() const { return m_text; }
    std::size_t length() const { return m_length; }
    const ParagraphStyle& paragraphStyle() const { return m_paragraph; }
    double kern() const { return m_kern; }
    // Runs in order, covering the whole text.
    const std::vector<StyledRun>& runs() const { return m_runs; }

    // Ranges reaching past the end are cut at the end.
    void setColor(TextRange range, glm::vec3 color);
    void setFont(TextRange range, const Font& font);

    // The rectangle of every line when wrapped at `width`, top to bottom: each spans the full
    // width, and each line's height is its natural height times the line height multiple.
    std::vector<Rect> lineFragments(double width) const;
    // Where each line starts when wrapped at `width`, in UTF-16 code units, top to bottom.
    std::vector<std::size_t> lineStarts(double width) const;
    // The line starts at `width` that fall inside a word or a grapheme cluster, ascending: where
    // a word too long for its line was broken.
    std::vector<std::size_t> breaksInsideWords(double width) const;
    // The height of all lines wrapped at `width`, from the top of the first line, leading included.
    double boundingHeight(double width) const;

    TextLayoutEngine& engine() const;

private:
    template <class Apply>
    void applyToRange(TextRange range, Apply apply);

    std::string m_text;
    std::size_t m_length = 0;
    ParagraphStyle m_paragraph;
    double m_kern = 0;
    std::vector<StyledRun> m_runs;
    mutable std::shared_ptr<TextLayoutEngine> m_engine;
};

} // namespace tolvo
