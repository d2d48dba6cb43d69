#pragma once

#include "data/DataLink.h"
#include "model/LightSetup.h"
#include "model/SceneBackground.h"
#include "model/SceneGuide.h"
#include "model/SceneSize.h"
#include "persistence/LayerRecord.h"
#include "platform/coding/Coding.h"
#include "platform/geometry/Geometry.h"
#include "platform/uuid/UUID.h"

#include <optional>
#include <string>
#include <vector>

namespace tolvo {

// One layer customized for one mode: the whole copy, under the id of the base layer it replaces.
struct ForkRecord {
    UUID modeID;
    LayerRecord layer;

    friend bool operator==(const ForkRecord&, const ForkRecord&) = default;
};

// A scene as saved. The optional flags and lists are left out in their usual state: a visible,
// unlocked scene without guides or customized layers has none of them.
struct SceneRecord {
    UUID id;
    std::string name;
    Point position;
    SceneSize size;
    SceneBackground background = SceneBackground::defaultValue();
    LightSetup lighting = LightSetup::softbox;
    std::optional<SceneRowLink> rowLink;
    std::optional<bool> isVisible;
    std::optional<bool> isLocked;
    // Base layers, bottom to top.
    std::vector<LayerRecord> layers;
    std::optional<std::vector<SceneGuide>> guides;
    std::optional<std::vector<ForkRecord>> forks;

    friend bool operator==(const SceneRecord&, const SceneRecord&) = default;
};

namespace coding {
template <>
struct Coder<ForkRecord> {
    static Json encode(const ForkRecord& record);
    static ForkRecord decode(const Decoder& d);
};
template <>
struct Coder<SceneRecord> {
    static Json encode(const SceneRecord& record);
    static SceneRecord decode(const Decoder& d);
};
} // namespace coding

} // namespace tolvo
