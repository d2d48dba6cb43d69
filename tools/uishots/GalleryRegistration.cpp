#include "Gallery.h"

#include <map>
#include <string>

namespace tolvo::uishots {

namespace {

// Built on first use, since registrations run during static initialisation in any order.
std::map<std::string, std::vector<Shot> (*)()>& galleries()
{
    static std::map<std::string, std::vector<Shot> (*)()> registered;
    return registered;
}

} // namespace

GalleryRegistration::GalleryRegistration(const char* name, std::vector<Shot> (*build)())
{
    galleries()[name] = build;
}

std::vector<Shot> registeredGalleries()
{
    std::vector<Shot> shots;
    for (const auto& [name, build] : galleries())
        for (Shot& shot : build())
            shots.push_back(std::move(shot));
    return shots;
}

} // namespace tolvo::uishots
