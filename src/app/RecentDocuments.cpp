#include "app/RecentDocuments.h"

#include "platform/defaults/UserDefaults.h"

#include <QByteArray>
#include <QString>

#include <algorithm>

namespace tolvo::RecentDocuments {

namespace {

constexpr char key[] = "recentDocuments";
constexpr std::string_view escapedPrefix = "file://";

bool isUTF8(const std::string& bytes)
{
    const QByteArray raw = QByteArray::fromStdString(bytes);
    return QString::fromUtf8(raw).toUtf8() == raw;
}

} // namespace

std::vector<std::string> noting(std::vector<std::string> list, const std::string& path)
{
    std::erase(list, path);
    list.insert(list.begin(), path);
    if (list.size() > limit)
        list.resize(limit);
    return list;
}

std::string storedForm(const std::filesystem::path& path)
{
    if (isUTF8(path.native()))
        return path.native();
    return std::string(escapedPrefix) + QByteArray::fromStdString(path.native()).toPercentEncoding("/").toStdString();
}

std::optional<std::filesystem::path> fromStoredForm(const std::string& stored)
{
    if (stored.starts_with('/'))
        return std::filesystem::path(stored);
    if (stored.starts_with(escapedPrefix))
        return std::filesystem::path(QByteArray::fromPercentEncoding(QByteArray::fromStdString(stored.substr(escapedPrefix.size()))).toStdString());
    return std::nullopt;
}

std::vector<std::filesystem::path> load()
{
    std::vector<std::filesystem::path> paths;
    for (const std::string& stored : UserDefaults::standard().stringListValue(key)) {
        if (std::optional<std::filesystem::path> path = fromStoredForm(stored))
            paths.push_back(std::move(*path));
    }
    return paths;
}

void note(const std::filesystem::path& path)
{
    UserDefaults::standard().setStringList(key, noting(UserDefaults::standard().stringListValue(key), storedForm(path)));
}

} // namespace tolvo::RecentDocuments
