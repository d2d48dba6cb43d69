#include "inspector/SceneSizeTexts.h"

#include "model/SceneSize.h"
#include "platform/localized/Localized.h"

#include <algorithm>
#include <numeric>

namespace tolvo {

QString aspectRatioText(const SceneSize& size)
{
    const std::int64_t w = size.width;
    const std::int64_t h = size.height;
    if (w <= 0 || h <= 0)
        return {};
    const std::int64_t g = std::gcd(w, h);
    const std::int64_t a = w / g;
    const std::int64_t b = h / g;
    if (std::max(a, b) < 33)
        return QStringLiteral("%1:%2").arg(a).arg(b);
    const double ratio = double(std::max(w, h)) / double(std::min(w, h));
    QLocale locale = currentLocale();
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    QString number = locale.toString(ratio, 'f', 2);
    // Up to two fraction digits: "1.90" reads "1.9", "2.00" reads "2".
    const QString point = locale.decimalPoint();
    if (number.contains(point)) {
        while (number.endsWith(locale.zeroDigit()))
            number.chop(1);
        if (number.endsWith(point))
            number.chop(point.size());
    }
    return w < h ? QStringLiteral("1:") + number : number + QStringLiteral(":1");
}

QString presetMenuTitle(const SceneSizePreset& preset)
{
    return QString::fromStdString(localized("%@  %lld × %lld", preset.name, preset.size.width, preset.size.height));
}

std::int64_t clampedSceneSide(std::int64_t side)
{
    return std::clamp<std::int64_t>(side, 64, 8192);
}

} // namespace tolvo
