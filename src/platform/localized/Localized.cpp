#include "platform/localized/Localized.h"

#include <QCoreApplication>
#include <QStringList>
#include <cctype>
#include <charconv>
#include <optional>

namespace tolvo {

namespace {

constexpr std::string_view inflectOpen = "^[";
constexpr std::string_view inflectClose = "](inflect: true)";

struct Placeholder {
    std::size_t length = 0; // characters of the format it takes, "%" included
    std::optional<std::size_t> position; // 1-based, for "%2$@"
};

// Recognises the placeholder starting at format[i] == '%', or gives nothing.
std::optional<Placeholder> placeholderAt(std::string_view format, std::size_t i)
{
    std::size_t j = i + 1;
    std::optional<std::size_t> position;
    std::size_t digitsEnd = j;
    while (digitsEnd < format.size() && std::isdigit(static_cast<unsigned char>(format[digitsEnd])))
        ++digitsEnd;
    if (digitsEnd > j && digitsEnd < format.size() && format[digitsEnd] == '$') {
        std::size_t value = 0;
        std::from_chars(format.data() + j, format.data() + digitsEnd, value);
        if (value == 0)
            return std::nullopt;
        position = value;
        j = digitsEnd + 1;
    }
    for (std::string_view conversion : { "@", "lld", "ld", "d" }) {
        if (format.substr(j, conversion.size()) == conversion)
            return Placeholder { j + conversion.size() - i, position };
    }
    return std::nullopt;
}

std::string pluralEnglish(const std::string& word)
{
    auto endsWith = [&](std::string_view suffix) {
        return word.size() >= suffix.size() && word.compare(word.size() - suffix.size(), suffix.size(), suffix) == 0;
    };
    if (endsWith("s") || endsWith("x") || endsWith("z") || endsWith("ch") || endsWith("sh"))
        return word + "es";
    if (endsWith("y") && word.size() >= 2 && std::string_view("aeiou").find(word[word.size() - 2]) == std::string_view::npos)
        return word.substr(0, word.size() - 1) + "ies";
    return word + "s";
}

// English agreement: the last word of the run is made plural unless the number that counts it,
// the run's last ("1 of 10 files"), is 1.
std::string inflect(const std::string& run, std::optional<std::int64_t> number)
{
    if (!number || *number == 1 || currentLocale().language() != QLocale::English)
        return run;
    const std::size_t end = run.find_last_not_of(' ') + 1;
    if (end == 0)
        return run;
    std::size_t start = run.find_last_of(' ', end - 1);
    start = start == std::string::npos ? 0 : start + 1;
    return run.substr(0, start) + pluralEnglish(run.substr(start, end - start)) + run.substr(end);
}

class Formatter {
public:
    explicit Formatter(std::span<const LocalizedArgument> arguments) : m_arguments(arguments) {}

    std::string fill(std::string_view format)
    {
        std::string out;
        std::size_t i = 0;
        while (i < format.size()) {
            if (format.substr(i, inflectOpen.size()) == inflectOpen) {
                const std::size_t close = format.find(inflectClose, i + inflectOpen.size());
                if (close != std::string_view::npos) {
                    m_countingNumber.reset();
                    m_inRun = true;
                    const std::string run = fill(format.substr(i + inflectOpen.size(), close - i - inflectOpen.size()));
                    m_inRun = false;
                    out += inflect(run, m_countingNumber);
                    i = close + inflectClose.size();
                    continue;
                }
            }
            if (format[i] != '%') {
                out.push_back(format[i++]);
                continue;
            }
            if (format.substr(i, 2) == "%%") {
                out.push_back('%');
                i += 2;
                continue;
            }
            const auto placeholder = placeholderAt(format, i);
            if (!placeholder) {
                out.push_back(format[i++]);
                continue;
            }
            const std::size_t index = placeholder->position ? *placeholder->position - 1 : m_next++;
            if (index < m_arguments.size()) {
                out += m_arguments[index].text();
                if (m_inRun) {
                    if (const std::optional<std::int64_t> number = m_arguments[index].number())
                        m_countingNumber = number;
                }
            } else {
                out.append(format.substr(i, placeholder->length));
            }
            i += placeholder->length;
        }
        return out;
    }

private:
    std::span<const LocalizedArgument> m_arguments;
    std::size_t m_next = 0;
    bool m_inRun = false;
    std::optional<std::int64_t> m_countingNumber;
};

} // namespace

std::string LocalizedArgument::text() const
{
    if (const auto* number = std::get_if<std::int64_t>(&m_value))
        return std::to_string(*number);
    if (const auto* count = std::get_if<ShownCount>(&m_value))
        return formattedCount(count->value);
    return std::get<std::string>(m_value);
}

std::optional<std::int64_t> LocalizedArgument::number() const
{
    if (const auto* number = std::get_if<std::int64_t>(&m_value))
        return *number;
    if (const auto* count = std::get_if<ShownCount>(&m_value))
        return count->value;
    const std::string& text = std::get<std::string>(m_value);
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error == std::errc() && end == text.data() + text.size())
        return value;
    return std::nullopt;
}

std::string formattedCount(std::int64_t count)
{
    return currentLocale().toString(static_cast<qlonglong>(count)).toStdString();
}

QLocale currentLocale()
{
    const QLocale locale;
    if (locale.language() == QLocale::C)
        return QLocale(QLocale::English, QLocale::UnitedStates);
    return locale;
}

std::string formatLocalized(std::string_view format, std::span<const LocalizedArgument> arguments)
{
    return Formatter(arguments).fill(format);
}

std::string localizedString(std::string_view key, std::span<const LocalizedArgument> arguments)
{
    // The catalogue is the set of Qt translators installed in the application, keyed by the
    // English text; without one the key itself is the text.
    const std::string source(key);
    const QString translated = QCoreApplication::translate("Tolvo", source.c_str());
    return formatLocalized(translated.toStdString(), arguments);
}

std::string localizedList(const std::vector<std::string>& items)
{
    QStringList list;
    list.reserve(static_cast<qsizetype>(items.size()));
    for (const std::string& item : items)
        list.append(QString::fromStdString(item));
    return currentLocale().createSeparatedList(list).toStdString();
}

} // namespace tolvo
