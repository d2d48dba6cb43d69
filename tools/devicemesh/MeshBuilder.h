#pragma once

#include "model/DeviceMaterialSlot.h"
#include "render/MeshData.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <functional>
#include <map>
#include <vector>

namespace devicemesh {

using tolvo::DeviceMaterialSlot;
using tolvo::MeshData;
using tolvo::MeshVertex;

// Geometry is authored in millimetres (double) and written in model units of 100 mm.
using Vec2 = glm::dvec2;
using Vec3 = glm::dvec3;

// A local frame: a point (x, y, h) lies at origin + x·ex + y·ey + h·normal.
struct Frame {
    Vec3 origin { 0, 0, 0 };
    Vec3 ex { 1, 0, 0 };
    Vec3 ey { 0, 1, 0 };
    Vec3 normal { 0, 0, 1 };

    Vec3 point(double x, double y, double h) const { return origin + ex * x + ey * y + normal * h; }
    Vec3 direction(double x, double y, double h) const { return ex * x + ey * y + normal * h; }
};

// A rounded rectangle in a frame's plane.
struct RoundedRect {
    Vec2 center { 0, 0 };
    double width = 0;
    double height = 0;
    double radius = 0;

    // The same shape grown outward by `d` (shrunk for a negative d); corners stay concentric.
    RoundedRect offset(double d) const;
};

// A place on the outline of any rounded rectangle, so that outlines of different sizes can be
// sampled at matching points: a corner at an angle, or a fraction along a straight edge.
// Corners run counter-clockwise from the top right: 0 top right, 1 top left, 2 bottom left,
// 3 bottom right; edge k follows corner k.
struct Station {
    bool onCorner = true;
    int index = 0;
    double value = 0; // angle in radians for a corner, fraction for an edge
    // The tag of the outline segment from this station to the next (antenna bands, seams).
    int tag = 0;
};

struct OutlinePoint {
    Vec2 position;
    Vec2 normal;
};

OutlinePoint evaluate(const RoundedRect& rect, const Station& station);

// Stations around the whole outline: `cornerSegments` per corner, plus extra cuts on the edges.
// A cut is (edge, fraction); segments between a pair of cuts with the same tag take that tag.
struct EdgeBand {
    int edge;
    double from;
    double to;
    int tag;
};
std::vector<Station> makeStations(int cornerSegments, const std::vector<EdgeBand>& bands = {});

// A point of a sweep profile: inset from the outline, height along the frame's normal, and the
// profile's outward normal as (outward, up).
struct ProfilePoint {
    double inset;
    double h;
    Vec2 normal;
    float occlusion = 1;
};

class MeshBuilder {
public:
    // Adds a strip of quads between two rows of vertices of equal length, each quad in the slot
    // that `slotOf(i)` gives for the quad between columns i and i + 1.
    void strip(const std::vector<MeshVertex>& rowA, const std::vector<MeshVertex>& rowB,
               const std::function<DeviceMaterialSlot(std::size_t)>& slotOf, bool closed);

    // Sweeps a smooth profile along a rounded rectangle's outline.
    void sweep(const Frame& frame, const RoundedRect& rect, const std::vector<Station>& stations,
               const std::vector<ProfilePoint>& profile, const std::function<DeviceMaterialSlot(int tag)>& slotOf);
    // A flat ring between two rounded rectangles (outer, inner) sampled at the same stations.
    void ring(const Frame& frame, const RoundedRect& outer, const RoundedRect& inner, double h,
              const std::vector<Station>& stations, DeviceMaterialSlot slot, float occlusion = 1);
    // A flat filled rounded rectangle; `uvRect` maps positions to texture coordinates when set.
    void cap(const Frame& frame, const RoundedRect& rect, double h, const std::vector<Station>& stations,
             DeviceMaterialSlot slot, const RoundedRect* uvRect = nullptr, float occlusion = 1);
    // A surface of revolution about the frame's normal through (cx, cy); the profile's inset is
    // the radius. Each profile is one smooth strip.
    void revolve(const Frame& frame, Vec2 center, const std::vector<ProfilePoint>& profile, int segments,
                 DeviceMaterialSlot slot);

    std::map<DeviceMaterialSlot, MeshData>& parts() { return m_parts; }

private:
    // Adds a triangle, turned so that it faces along its vertices' normals; drops degenerate ones.
    static void addTriangle(MeshData& mesh, std::uint32_t a, std::uint32_t b, std::uint32_t c);

    std::map<DeviceMaterialSlot, MeshData> m_parts;
};

MeshVertex vertex(const Vec3& positionMM, const Vec3& normal, glm::vec2 uv = { 0, 0 }, float occlusion = 1);

} // namespace devicemesh
