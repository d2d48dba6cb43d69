#pragma once

#include <QLocale>
#include <QString>
#include <QStringList>

namespace tolvo {

// A value as a slider's readout shows it: the locale's decimal separator and grouping, exactly
// `fractionDigits` digits after the separator (rounded to the nearest), then `unit`.
QString formatReadout(double value, int fractionDigits, const QString& unit, const QLocale& locale);

// Texts at least as wide as any readout of the range, so a readout can reserve its width and
// never jump while its digits change.
QStringList readoutWidthSamples(double lower, double upper, int fractionDigits, const QString& unit, const QLocale& locale);

} // namespace tolvo
