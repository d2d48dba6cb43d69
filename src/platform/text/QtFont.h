#pragma once

// For the widgets only: the rest of the text engine keeps Qt out of its headers.

#include "platform/text/Font.h"

#include <QFont>

namespace tolvo {

// The Qt font of `font`, unhinted like the renderer's, whose size in logical pixels is the font's
// point size, so a field set in it shows the face and size the renderer draws at that scale.
QFont qtFont(const Font& font);

} // namespace tolvo
