#pragma once

#include <QLocale>
#include <QString>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

namespace tolvo {

// The locale user-facing texts are written for; the C/POSIX locale counts as en_US.
QLocale currentLocale();

// A count as the window shows it, beside others and in its sentences: in the locale's digits and
// grouping ("1,204" in American English). Names, file names and what the assistant reads keep
// plain digits.
std::string formattedCount(std::int64_t count);

// A count to fill into a text the window shows: written as `formattedCount` writes it, and still
// the number an inflected run ("^[%lld row](inflect: true)") agrees with.
struct ShownCount {
    template <typename Integer>
        requires(std::is_integral_v<Integer> && !std::is_same_v<Integer, bool>)
    explicit ShownCount(Integer count) : value(static_cast<std::int64_t>(count)) {}

    std::int64_t value;
};

// One value filled into a localized text: an integer ("%lld"), a shown count ("%lld") or a text
// ("%@").
class LocalizedArgument {
public:
    template <typename Integer>
        requires(std::is_integral_v<Integer> && !std::is_same_v<Integer, bool> && !std::is_same_v<Integer, char>)
    LocalizedArgument(Integer value) : m_value(static_cast<std::int64_t>(value)) {}
    LocalizedArgument(std::string text) : m_value(std::move(text)) {}
    LocalizedArgument(std::string_view text) : m_value(std::string(text)) {}
    LocalizedArgument(const char* text) : m_value(std::string(text)) {}
    LocalizedArgument(const QString& text) : m_value(text.toStdString()) {}
    LocalizedArgument(ShownCount count) : m_value(count) {}

    std::string text() const;
    // The number the argument stands for, if any: an integer, a count, or a text of digits.
    std::optional<std::int64_t> number() const;

private:
    std::variant<std::int64_t, ShownCount, std::string> m_value;
};

// Fills the placeholders of `format` in one pass: "%@" (text), "%lld"/"%ld"/"%d" (integer),
// positional forms such as "%2$@" and "%1$lld", and "%%" for a percent sign. Arguments are
// inserted verbatim, never read as formats. A run "^[… N noun](inflect: true)" of the format
// makes the noun agree with the number N. A placeholder without an argument stays as written.
std::string formatLocalized(std::string_view format, std::span<const LocalizedArgument> arguments);

// The translation of the English `key` for the current locale (the key itself when the catalogue
// has none), with its placeholders filled.
std::string localizedString(std::string_view key, std::span<const LocalizedArgument> arguments);

template <typename... Arguments>
std::string localized(std::string_view key, const Arguments&... arguments)
{
    const LocalizedArgument list[] = { LocalizedArgument(arguments)..., LocalizedArgument("") };
    return localizedString(key, std::span<const LocalizedArgument>(list, sizeof...(Arguments)));
}

// Names joined as the current locale writes a conjunction list ("A, B, and C" in English).
std::string localizedList(const std::vector<std::string>& items);

} // namespace tolvo
