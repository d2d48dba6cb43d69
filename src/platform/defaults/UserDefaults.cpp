#include "platform/defaults/UserDefaults.h"

#include <QSettings>
#include <QStringList>
#include <charconv>

namespace tolvo {

namespace {

QString qKey(const std::string& key) { return QString::fromStdString(key); }

std::optional<bool> toBool(const QVariant& value)
{
    if (value.typeId() == QMetaType::Bool)
        return value.toBool();
    if (value.typeId() == QMetaType::QString) {
        const QString text = value.toString();
        if (text == QLatin1String("true"))
            return true;
        if (text == QLatin1String("false"))
            return false;
    }
    return std::nullopt;
}

std::optional<std::string> toString(const QVariant& value)
{
    if (value.typeId() == QMetaType::QString)
        return value.toString().toStdString();
    return std::nullopt;
}

// The INI format gives a one-element list back as a plain text and an empty list as an
// invalid value, so both are taken as lists here.
std::optional<std::vector<std::string>> toStringList(const QVariant& value)
{
    if (value.typeId() == QMetaType::QStringList || value.typeId() == QMetaType::QString) {
        std::vector<std::string> list;
        for (const QString& item : value.toStringList())
            list.push_back(item.toStdString());
        return list;
    }
    if (!value.isValid())
        return std::vector<std::string>();
    return std::nullopt;
}

std::optional<std::int64_t> toInteger(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
        return value.toLongLong();
    case QMetaType::QString: {
        const std::string text = value.toString().toStdString();
        std::int64_t number = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
        if (error == std::errc() && end == text.data() + text.size() && !text.empty())
            return number;
        return std::nullopt;
    }
    default:
        return std::nullopt;
    }
}

} // namespace

UserDefaults::UserDefaults()
    : m_settings(std::make_unique<QSettings>(QStringLiteral("dev.fernhollow"), QStringLiteral("tolvo")))
{
}

UserDefaults::UserDefaults(const std::filesystem::path& iniFile)
    : m_settings(std::make_unique<QSettings>(QString::fromStdString(iniFile.string()), QSettings::IniFormat))
{
}

UserDefaults::~UserDefaults() = default;

UserDefaults& UserDefaults::standard()
{
    static UserDefaults instance;
    return instance;
}

void UserDefaults::useFileForStandard(const std::filesystem::path& file)
{
    UserDefaults& defaults = standard();
    std::lock_guard lock(defaults.m_mutex);
    defaults.m_settings = std::make_unique<QSettings>(QString::fromStdString(file.string()), QSettings::IniFormat);
    defaults.m_registered.clear();
}

void UserDefaults::registerDefaults(const std::map<std::string, QVariant>& values)
{
    std::lock_guard lock(m_mutex);
    for (const auto& [key, value] : values)
        m_registered[key] = value;
}

template <typename T, typename Convert>
T UserDefaults::read(const std::string& key, const T& fallback, Convert convert) const
{
    std::lock_guard lock(m_mutex);
    const QString name = qKey(key);
    if (m_settings->contains(name)) {
        if (auto value = convert(m_settings->value(name)))
            return *value;
    }
    if (const auto registered = m_registered.find(key); registered != m_registered.end()) {
        if (auto value = convert(registered->second))
            return *value;
    }
    return fallback;
}

bool UserDefaults::boolValue(const std::string& key, bool fallback) const
{
    return read(key, fallback, toBool);
}

std::string UserDefaults::stringValue(const std::string& key, const std::string& fallback) const
{
    return read(key, fallback, toString);
}

std::vector<std::string> UserDefaults::stringListValue(const std::string& key, const std::vector<std::string>& fallback) const
{
    return read(key, fallback, toStringList);
}

std::int64_t UserDefaults::integerValue(const std::string& key, std::int64_t fallback) const
{
    return read(key, fallback, toInteger);
}

bool UserDefaults::contains(const std::string& key) const
{
    std::lock_guard lock(m_mutex);
    return m_settings->contains(qKey(key)) || m_registered.count(key) > 0;
}

void UserDefaults::write(const std::string& key, const QVariant& value)
{
    std::lock_guard lock(m_mutex);
    m_settings->setValue(qKey(key), value);
    // Written at once rather than on a later turn of the event loop: preferences change on a
    // user's action, seldom, and a change never waits in memory for a file that may be gone by then.
    m_settings->sync();
}

void UserDefaults::setBool(const std::string& key, bool value) { write(key, value); }

void UserDefaults::setString(const std::string& key, const std::string& value)
{
    write(key, QString::fromStdString(value));
}

void UserDefaults::setStringList(const std::string& key, const std::vector<std::string>& value)
{
    QStringList list;
    for (const std::string& item : value)
        list.append(QString::fromStdString(item));
    write(key, list);
}

void UserDefaults::setInteger(const std::string& key, std::int64_t value) { write(key, qint64(value)); }

void UserDefaults::remove(const std::string& key)
{
    std::lock_guard lock(m_mutex);
    m_settings->remove(qKey(key));
    m_settings->sync();
}

void UserDefaults::sync()
{
    std::lock_guard lock(m_mutex);
    m_settings->sync();
}

} // namespace tolvo
