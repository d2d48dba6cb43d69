/*
 * Reads the theme on each call, so no colour is cached.
 */
#include "canvas/GuideColor.h"

#include "ui/WindowTheme.h"

namespace tolvo {

QColor guideColor()
{
    return WindowTheme::colors().cyan;
}

} // namespace tolvo
