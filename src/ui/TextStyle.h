#pragma once

#include <QFont>

namespace tolvo {

// The text styles the panels name, as pixel sizes of Inter (or the general font without it).
enum class TextStyle { body, callout, caption, caption2, headline, title3 };

QFont textStyleFont(TextStyle style);
QFont textStyleFont(TextStyle style, QFont::Weight weight);

} // namespace tolvo
