#include "canvas/RulerTicks.h"

#include <cmath>

namespace tolvo {

RulerSteps rulerSteps(double zoom)
{
    if (!(zoom > 0) || !std::isfinite(zoom) || zoom >= 64)
        return { 1, 0.2 };
    double major = 1;
    const double factors[] = { 2, 2.5, 2 }; // 1 → 2 → 5 → 10 → 20 → …
    // 600 steps pass the largest double, so a zoom of a subnormal size still ends.
    for (int i = 0; major * zoom < 64 && i < 600; ++i)
        major *= factors[i % 3];
    return { major, major / 5 };
}

std::vector<RulerTick> rulerTicks(double origin, double zoom, double offset, double length)
{
    std::vector<RulerTick> ticks;
    if (!(zoom > 0) || !std::isfinite(zoom) || !std::isfinite(origin) || !std::isfinite(offset) || !(length >= rulerDepth))
        return ticks;
    const RulerSteps steps = rulerSteps(zoom);
    const double m = steps.minor;
    const double firstCanvas = (rulerDepth - offset) / zoom;
    const double firstIndex = std::floor((firstCanvas - origin) / m);
    const double spacing = m * zoom;
    // The steps keep minor ticks 12.8 points apart; a zoom too small for any step gets none.
    if (!(spacing >= 12.5))
        return ticks;
    // Every tick from the first one at or before the inner edge to the far edge, one extra for
    // rounding; nothing beyond, however the sums below lose precision.
    const double count = std::floor((length - rulerDepth) / spacing) + 2;
    if (!std::isfinite(firstIndex) || !std::isfinite(count))
        return ticks;
    ticks.reserve(static_cast<std::size_t>(count));
    for (long long i = 0; i < static_cast<long long>(count); ++i) {
        const double index = firstIndex + static_cast<double>(i);
        const double value = index * m;
        const double position = (origin + value) * zoom + offset;
        if (position > length)
            break;
        if (position < rulerDepth)
            continue;
        const double majors = value / steps.major;
        const bool isMajor = std::abs(majors - std::round(majors)) < 0.001;
        ticks.push_back({ position, value, isMajor });
    }
    return ticks;
}

QString formatRulerNumber(double value, const QLocale& locale)
{
    double whole = std::round(value);
    if (whole == 0)
        whole = 0; // no "-0"
    QLocale plain = locale;
    plain.setNumberOptions(plain.numberOptions() | QLocale::OmitGroupSeparator);
    return plain.toString(whole, 'f', 0);
}

} // namespace tolvo
