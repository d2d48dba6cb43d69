#include "model/TextMeasurementCache.h"

#include "platform/text/FontManager.h"

namespace tolvo {

TextMeasurementCache& textMeasurementCache()
{
    static TextMeasurementCache& cache = [] () -> TextMeasurementCache& {
        static TextMeasurementCache instance(2048, 2 * 1024 * 1024);
        FontManager::onFontSetChanged([] { instance.removeAll(); });
        return instance;
    }();
    return cache;
}

} // namespace tolvo
