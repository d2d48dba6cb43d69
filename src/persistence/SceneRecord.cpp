#include "persistence/SceneRecord.h"

namespace tolvo::coding {

Json Coder<ForkRecord>::encode(const ForkRecord& r)
{
    return Json { { "modeID", uuid(r.modeID) }, { "layer", coding::encode(r.layer) } };
}

ForkRecord Coder<ForkRecord>::decode(const Decoder& d)
{
    return ForkRecord { d.get<UUID>("modeID"), d.get<LayerRecord>("layer") };
}

Json Coder<SceneRecord>::encode(const SceneRecord& r)
{
    Json object = Json::object();
    object["id"] = uuid(r.id);
    object["name"] = r.name;
    object["position"] = vector2(r.position.x, r.position.y);
    object["size"] = coding::encode(r.size);
    object["background"] = coding::encode(r.background);
    object["lighting"] = coding::encode(r.lighting);
    if (r.rowLink)
        object["rowLink"] = coding::encode(*r.rowLink);
    if (r.isVisible)
        object["isVisible"] = *r.isVisible;
    if (r.isLocked)
        object["isLocked"] = *r.isLocked;
    object["layers"] = encodeArray(r.layers);
    if (r.guides)
        object["guides"] = encodeArray(*r.guides);
    if (r.forks)
        object["forks"] = encodeArray(*r.forks);
    return object;
}

SceneRecord Coder<SceneRecord>::decode(const Decoder& d)
{
    SceneRecord r;
    r.id = d.get<UUID>("id");
    r.name = d.get<std::string>("name");
    const auto position = d["position"].vector2d();
    r.position = Point { position[0], position[1] };
    r.size = d.get<SceneSize>("size");
    r.background = d.get<SceneBackground>("background");
    r.lighting = d.get<LightSetup>("lighting");
    r.rowLink = d.getOptional<SceneRowLink>("rowLink");
    r.isVisible = d.getOptional<bool>("isVisible");
    r.isLocked = d.getOptional<bool>("isLocked");
    r.layers = d.get<std::vector<LayerRecord>>("layers");
    r.guides = d.getOptional<std::vector<SceneGuide>>("guides");
    r.forks = d.getOptional<std::vector<ForkRecord>>("forks");
    return r;
}

} // namespace tolvo::coding
