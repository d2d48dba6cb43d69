#include "app/RecentDocuments.h"

#include "platform/defaults/UserDefaults.h"

#include <algorithm>

namespace tolvo::RecentDocuments {

namespace {
constexpr char key[] = "recentDocuments";
}

std::vector<std::string> noting(std::vector<std::string> list, const std::string& path)
{
    std::erase(list, path);
    list.insert(list.begin(), path);
    if (list.size() > limit)
        list.resize(limit);
    return list;
}

std::vector<std::string> load() { return UserDefaults::standard().stringListValue(key); }

void note(const std::string& path)
{
    UserDefaults::standard().setStringList(key, noting(load(), path));
}

} // namespace tolvo::RecentDocuments
