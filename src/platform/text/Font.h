#pragma once

#include "platform/text/FontFace.h"

#include <memory>
#include <optional>
#include <string>

namespace tolvo {

// A font at a size: an installed face, or the system font at a weight. Made by FontManager;
// copies share their data. Sizes are points, laid out as one pixel each.
class Font {
public:
    double pointSize() const;
    // The face behind the font; absent only for the general fallback font when no face could be named.
    const std::optional<FontFace>& face() const;
    bool isSystemFont() const;
    std::optional<SystemFontWeight> systemWeight() const;

    Font withPointSize(double size) const;

    friend bool operator==(const Font& a, const Font& b);

    struct Data;
    explicit Font(std::shared_ptr<const Data> data) : m_data(std::move(data)) {}
    const Data& data() const { return *m_data; }

private:
    std::shared_ptr<const Data> m_data;
};

} // namespace tolvo
