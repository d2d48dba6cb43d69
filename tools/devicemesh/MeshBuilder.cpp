/*
 * Turns rounded-rectangle outlines and profiles into triangles, collected in one mesh per material
 * slot. sweep(), ring() and cap() sample their outlines at a shared list of stations, and
 * revolve() samples circles; either way they get rows of equal length in which point i of one row
 * belongs to point i of the next. strip() joins two such rows, and addTriangle() settles the
 * winding from the vertex normals. Input is in millimetres, and vertex() is where it becomes model
 * units.
 */
#include "tools/devicemesh/MeshBuilder.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace devicemesh {

namespace {

constexpr double pi = std::numbers::pi;
constexpr double unitsPerMM = 0.01;

// Angle at which each corner's quarter turn starts, with x right and y up: 0 is top right, then
// counterclockwise. Edge k runs from the end of corner k to the start of the next, so edges 0 to 3
// are top (right to left), left (downwards), bottom (left to right) and right (upwards).
const double cornerStart[4] = { 0, pi / 2, pi, 3 * pi / 2 };

} // namespace

RoundedRect RoundedRect::offset(double d) const
{
    // A positive d grows the rectangle on all sides and a negative one shrinks it. The radius
    // stops at 0, so a 10 × 6 rectangle with radius 2 offset by -3 becomes a 4 × 0 line with sharp
    // ends.
    return { center, width + 2 * d, height + 2 * d, std::max(0.0, radius + d) };
}

// A station holds an angle on a corner or a fraction from 0 to 1 along an edge, never a length, so
// one station finds matching points on rectangles of different sizes.
OutlinePoint evaluate(const RoundedRect& rect, const Station& station)
{
    // Limiting the radius to half the shorter side keeps the corner arcs from overlapping; ax and
    // ay then cannot go negative for a rectangle of non-negative size.
    const double r = std::min({ rect.radius, rect.width / 2, rect.height / 2 });
    const double ax = rect.width / 2 - r;
    const double ay = rect.height / 2 - r;
    auto cornerCenter = [&](int k) {
        const double sx = (k == 0 || k == 3) ? 1 : -1;
        const double sy = (k == 0 || k == 1) ? 1 : -1;
        return rect.center + Vec2(sx * ax, sy * ay);
    };
    auto cornerPoint = [&](int k, double angle) {
        const Vec2 n(std::cos(angle), std::sin(angle));
        return OutlinePoint { cornerCenter(k) + n * r, n };
    };
    if (station.onCorner)
        return cornerPoint(station.index, station.value);
    const int k = station.index;
    const OutlinePoint from = cornerPoint(k, cornerStart[k] + pi / 2);
    const OutlinePoint to = cornerPoint((k + 1) % 4, cornerStart[(k + 1) % 4]);
    // The edge is straight, so the normal at its start holds for its whole length.
    return { from.position + (to.position - from.position) * station.value, from.normal };
}

// Gives cornerSegments + 1 stations per corner and two per band, in outline order: 8 segments and
// two bands make 36 + 4 = 40. cornerSegments must be at least 1. Plain edges need no stations,
// since the quad from one corner's end to the next corner's start spans them.
std::vector<Station> makeStations(int cornerSegments, const std::vector<EdgeBand>& bands)
{
    std::vector<Station> stations;
    for (int k = 0; k < 4; ++k) {
        for (int i = 0; i <= cornerSegments; ++i)
            stations.push_back({ true, k, cornerStart[k] + pi / 2 * i / cornerSegments, 0 });
        std::vector<EdgeBand> onEdge;
        for (const EdgeBand& band : bands) {
            if (band.edge == k)
                onEdge.push_back(band);
        }
        // Stations must advance along the edge, otherwise the strip would fold back over itself.
        // Sorting ensures this as long as bands on one edge do not overlap.
        std::sort(onEdge.begin(), onEdge.end(), [](const EdgeBand& a, const EdgeBand& b) { return a.from < b.from; });
        for (const EdgeBand& band : onEdge) {
            // A quad takes the tag of the station it starts from, so the tag goes on the band's
            // start and the 0 at its end returns to the plain frame.
            stations.push_back({ false, k, band.from, band.tag });
            stations.push_back({ false, k, band.to, 0 });
        }
    }
    return stations;
}

MeshVertex vertex(const Vec3& positionMM, const Vec3& normal, glm::vec2 uv, float occlusion)
{
    MeshVertex v;
    v.position = glm::vec3(positionMM * unitsPerMM);
    // The normal may have any length except zero, which cannot be normalized.
    v.normal = glm::vec3(glm::normalize(normal));
    v.uv = uv;
    v.occlusion = occlusion;
    return v;
}

void MeshBuilder::addTriangle(MeshData& mesh, std::uint32_t a, std::uint32_t b, std::uint32_t c)
{
    const MeshVertex& va = mesh.vertices[a];
    const MeshVertex& vb = mesh.vertices[b];
    const MeshVertex& vc = mesh.vertices[c];
    const glm::vec3 face = glm::cross(vb.position - va.position, vc.position - va.position);
    // The cross product's length is twice the triangle's area. Rows that collapse to a line or
    // point produce empty triangles, which are dropped here.
    if (glm::length(face) < 1e-12f)
        return;
    // Turns the triangle counterclockwise as seen from the side its normals point to, so callers
    // may pass rows in either order.
    if (glm::dot(face, va.normal + vb.normal + vc.normal) < 0)
        std::swap(b, c);
    mesh.indices.insert(mesh.indices.end(), { a, b, c });
}

// Both rows must have the same, non-zero length. A closed strip has one quad more than an open
// one, joining the last point to the first.
void MeshBuilder::strip(const std::vector<MeshVertex>& rowA, const std::vector<MeshVertex>& rowB,
                        const std::function<DeviceMaterialSlot(std::size_t)>& slotOf, bool closed)
{
    const std::size_t n = rowA.size();
    const std::size_t quads = closed ? n : n - 1;
    // Each slot gets its own copy of both rows, so a strip split between slots keeps its normals.
    std::map<DeviceMaterialSlot, std::uint32_t> bases;
    for (std::size_t i = 0; i < quads; ++i) {
        const DeviceMaterialSlot slot = slotOf(i);
        MeshData& mesh = m_parts[slot];
        auto found = bases.find(slot);
        if (found == bases.end()) {
            // Indices count from the start of the slot's whole mesh, so they are shifted by the
            // vertices already there. With 100 present and rows of 40, rowA starts at 100 and rowB
            // at 140.
            const auto base = static_cast<std::uint32_t>(mesh.vertices.size());
            mesh.vertices.insert(mesh.vertices.end(), rowA.begin(), rowA.end());
            mesh.vertices.insert(mesh.vertices.end(), rowB.begin(), rowB.end());
            found = bases.emplace(slot, base).first;
        }
        const std::uint32_t a = found->second;
        const std::uint32_t b = a + static_cast<std::uint32_t>(n);
        const auto i0 = static_cast<std::uint32_t>(i);
        const auto i1 = static_cast<std::uint32_t>((i + 1) % n);
        addTriangle(mesh, a + i0, a + i1, b + i1);
        addTriangle(mesh, a + i0, b + i1, b + i0);
    }
}

// Moves the profile round the outline: inset goes inwards from rect, h along the frame's normal,
// and the profile normal's x points outwards from the outline. Repeating a profile point with
// another normal gives a hard crease, as the empty quads between the two rows are dropped.
void MeshBuilder::sweep(const Frame& frame, const RoundedRect& rect, const std::vector<Station>& stations,
                        const std::vector<ProfilePoint>& profile, const std::function<DeviceMaterialSlot(int tag)>& slotOf)
{
    std::vector<std::vector<MeshVertex>> rows;
    for (const ProfilePoint& p : profile) {
        const RoundedRect inset = rect.offset(-p.inset);
        std::vector<MeshVertex> row;
        for (const Station& station : stations) {
            const OutlinePoint o = evaluate(inset, station);
            const Vec3 position = frame.point(o.position.x, o.position.y, p.h);
            const Vec3 normal = frame.direction(o.normal.x * p.normal.x, o.normal.y * p.normal.x, p.normal.y);
            row.push_back(vertex(position, normal, { 0, 0 }, p.occlusion));
        }
        rows.push_back(std::move(row));
    }
    // Writing r + 1 < size keeps an empty profile from wrapping the unsigned count.
    for (std::size_t r = 0; r + 1 < rows.size(); ++r)
        strip(rows[r], rows[r + 1], [&](std::size_t i) { return slotOf(stations[i].tag); }, true);
}

// Fills the flat band between two outlines. Points are paired by station, so the two may differ in
// radius as well as size.
void MeshBuilder::ring(const Frame& frame, const RoundedRect& outer, const RoundedRect& inner, double h,
                       const std::vector<Station>& stations, DeviceMaterialSlot slot, float occlusion)
{
    std::vector<MeshVertex> a, b;
    for (const Station& station : stations) {
        const OutlinePoint o = evaluate(outer, station);
        const OutlinePoint i = evaluate(inner, station);
        a.push_back(vertex(frame.point(o.position.x, o.position.y, h), frame.normal, { 0, 0 }, occlusion));
        b.push_back(vertex(frame.point(i.position.x, i.position.y, h), frame.normal, { 0, 0 }, occlusion));
    }
    strip(a, b, [slot](std::size_t) { return slot; }, true);
}

void MeshBuilder::cap(const Frame& frame, const RoundedRect& rect, double h, const std::vector<Station>& stations,
                      DeviceMaterialSlot slot, const RoundedRect* uvRect, float occlusion)
{
    auto uvOf = [&](Vec2 p) -> glm::vec2 {
        if (!uvRect)
            return { 0, 0 };
        // The uv spans uvRect rather than the filled shape, with v running down from the top edge.
        // For an 80 × 160 uvRect centred on 0, (-40, 80) maps to (0, 0) and the centre to (0.5,
        // 0.5).
        const double u = (p.x - (uvRect->center.x - uvRect->width / 2)) / uvRect->width;
        const double v = ((uvRect->center.y + uvRect->height / 2) - p.y) / uvRect->height;
        return { static_cast<float>(u), static_cast<float>(v) };
    };
    // Rows of the outline shrunk towards a centre line, so the fill has no long thin fan triangles.
    const double inner = std::min(rect.width, rect.height) / 2;
    const int rings = 4;
    std::vector<std::vector<MeshVertex>> rows;
    for (int k = 0; k <= rings; ++k) {
        const RoundedRect shrunk = rect.offset(-inner * k / rings);
        std::vector<MeshVertex> row;
        for (const Station& station : stations) {
            const Vec2 p = evaluate(shrunk, station).position;
            row.push_back(vertex(frame.point(p.x, p.y, h), frame.normal, uvOf(p), occlusion));
        }
        rows.push_back(std::move(row));
    }
    for (int k = 0; k < rings; ++k)
        strip(rows[k], rows[k + 1], [slot](std::size_t) { return slot; }, true);
}

// Here a profile point's inset is its distance from center, not a distance inwards from an
// outline. An inset of 0 closes the shape in a point.
void MeshBuilder::revolve(const Frame& frame, Vec2 center, const std::vector<ProfilePoint>& profile, int segments,
                          DeviceMaterialSlot slot)
{
    std::vector<std::vector<MeshVertex>> rows;
    for (const ProfilePoint& p : profile) {
        std::vector<MeshVertex> row;
        // The full turn is not repeated as a point, because the closed strip joins the last one to
        // the first: 4 segments give 0, 90, 180 and 270 degrees.
        for (int s = 0; s < segments; ++s) {
            const double angle = 2 * pi * s / segments;
            const Vec2 dir(std::cos(angle), std::sin(angle));
            const Vec2 at = center + dir * p.inset;
            const Vec3 normal = frame.direction(dir.x * p.normal.x, dir.y * p.normal.x, p.normal.y);
            row.push_back(vertex(frame.point(at.x, at.y, p.h), normal, { 0, 0 }, p.occlusion));
        }
        rows.push_back(std::move(row));
    }
    for (std::size_t r = 0; r + 1 < rows.size(); ++r)
        strip(rows[r], rows[r + 1], [slot](std::size_t) { return slot; }, true);
}

} // namespace devicemesh
