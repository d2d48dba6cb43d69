#include "ui/DurationText.h"

#include "platform/localized/Localized.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace tolvo {

std::string minuteSecondText(std::int64_t seconds)
{
    seconds = std::max<std::int64_t>(seconds, 0);
    const std::int64_t remainder = seconds % 60;
    return localized("%lld:%@", seconds / 60, (remainder < 10 ? "0" : "") + std::to_string(remainder));
}

std::string durationUnitsText(std::int64_t seconds, int maximumUnits)
{
    seconds = std::max<std::int64_t>(seconds, 0);
    std::int64_t minutes = seconds / 60;
    std::int64_t rest = seconds % 60;
    if (maximumUnits < 2 && minutes > 0 && rest > 0) {
        // The seconds are dropped: round the minutes to the nearest, a half to the even one.
        if (rest > 30 || (rest == 30 && minutes % 2 == 1))
            ++minutes;
        rest = 0;
    }
    std::vector<std::string> parts;
    if (minutes > 0)
        parts.push_back(localized("^[%lld minute](inflect: true)", minutes));
    if (rest > 0 || minutes == 0)
        parts.push_back(localized("^[%lld second](inflect: true)", rest));
    if (parts.size() == 1)
        return parts[0];
    return localized("%@, %@", parts[0], parts[1]);
}

std::string percentText(double fraction)
{
    const double clamped = std::isfinite(fraction) ? std::clamp(fraction, 0.0, 1.0) : 0.0;
    return currentLocale().toString(std::lround(clamped * 100)).toStdString() + currentLocale().percent().toStdString();
}

} // namespace tolvo
