#include "ui/ReadoutFormat.h"

#include <cmath>

namespace tolvo {

QString formatReadout(double value, int fractionDigits, const QString& unit, const QLocale& locale)
{
    const int digits = std::max(0, fractionDigits);
    // A value that rounds to zero shows as 0, not -0.
    const double scale = std::pow(10.0, digits);
    if (std::isfinite(value) && std::round(std::abs(value) * scale) == 0)
        value = 0;
    return locale.toString(value, 'f', digits) + unit;
}

QStringList readoutWidthSamples(double lower, double upper, int fractionDigits, const QString& unit, const QLocale& locale)
{
    QStringList samples;
    for (double bound : { lower, upper }) {
        if (!std::isfinite(bound))
            continue;
        samples << formatReadout(bound, fractionDigits, unit, locale);
        // The same count of digits, all of the widest digit, with the bound's sign.
        const double magnitude = std::max(1.0, std::floor(std::log10(std::max(1.0, std::abs(bound)))) + 1);
        const double eights = (std::pow(10.0, magnitude) - 1) / 9 * 8;
        samples << formatReadout(bound < 0 ? -eights : eights, fractionDigits, unit, locale);
    }
    return samples;
}

} // namespace tolvo
