#pragma once

#include <cstdint>
#include <string>

namespace tolvo {

// Whole seconds as minutes and seconds, "0:07" or "12:34"; an hour and more keeps counting
// minutes ("75:00"). Negative values read as zero.
std::string minuteSecondText(std::int64_t seconds);

// Seconds in words, minutes and seconds with zero units left out ("45 seconds", "2 minutes",
// "1 minute, 5 seconds"), at most `maximumUnits` units; a dropped smaller unit rounds the last
// one shown to the nearest, halves to even. Zero reads "0 seconds".
std::string durationUnitsText(std::int64_t seconds, int maximumUnits);

// A fraction of 0…1 as a whole percentage in the locale's form ("42%").
std::string percentText(double fraction);

} // namespace tolvo
