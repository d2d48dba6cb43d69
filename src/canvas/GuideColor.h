#pragma once

#include <QColor>

namespace tolvo {

// The cyan of ruler guides and of everything the rulers draw for them, in the current appearance.
QColor guideColor();

} // namespace tolvo
