#pragma once

#include "model/TextContent.h"
#include "platform/cache/CostLimitedCache.h"

namespace tolvo {

// Overflow results by whole text style, bounded in entries and in text bytes, and emptied when
// the installed fonts change.
using TextMeasurementCache = CostLimitedCache<TextContent, bool>;

TextMeasurementCache& textMeasurementCache();

} // namespace tolvo
