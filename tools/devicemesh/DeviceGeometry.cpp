/*
 * Turns a DeviceModel, measured in millimetres, into triangle meshes sorted by material. Small
 * helpers make profiles, lists of points with an inset, a height, a normal and an occlusion.
 * DeviceBuilder hands these to a MeshBuilder, which sweeps them round rounded outlines or revolves
 * them into disks and rings, and fills flat areas with caps and rings. The constructor must settle
 * the body's size first, because the frames, the outlines and the cuts of the frame band derive
 * from it. The parts meet by sharing insets and heights, so a change to one surface usually needs
 * the same change in its neighbour.
 */
#include "tools/devicemesh/DeviceGeometry.h"

#include "tools/devicemesh/MeshBuilder.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace devicemesh {

namespace {

using Slot = DeviceMaterialSlot;

constexpr int cornerSegments = 40;
constexpr int arcSegments = 12;
constexpr int lensSegments = 64;

// Marks the stretches of an outline cut by an EdgeBand. The enum is unscoped so that its values
// pass as the plain int tags that the slot callbacks receive.
enum Tag { plain = 0, antenna = 1, hinge = 2, seam = 3 };

// Heights of details laid over a surface, in millimetres: enough depth-buffer steps apart, even on
// a tablet drawn at half size, that they never fight with the surface below.
constexpr double overlay = 0.1;
// For details on top of an overlay, such as a lens on its dark cutout: 0.06 above it.
constexpr double overlayOnOverlay = 0.16;
// Higher than both overlays, so the cover glass passes above the front camera, whose domed lens
// reaches 0.16 + 0.01 = 0.17.
constexpr double coverGlassLift = 0.22;

double radians(double degrees) { return degrees * std::numbers::pi / 180; }

// A piece of an elliptical rounding seen in a sweep profile: inset grows inward from the outline.
std::vector<ProfilePoint> ellipse(double centerInset, double centerH, double across, double deep, double fromDegrees,
                                  double toDegrees, int segments, float occlusion = 1)
{
    // At 0 degrees the point is at the outermost inset with a normal facing sideways; at 90 it is
    // `deep` above the centre, facing up. Negative angles go below the centre. The result has
    // segments + 1 points with both ends included, so neighbouring pieces can share an end.
    // `across` and `deep` must not be zero, since the normal divides by them.
    std::vector<ProfilePoint> points;
    for (int i = 0; i <= segments; ++i) {
        const double t = radians(fromDegrees + (toDegrees - fromDegrees) * i / segments);
        const Vec2 n = glm::normalize(Vec2(std::cos(t) / across, std::sin(t) / deep));
        points.push_back({ centerInset - across * std::cos(t), centerH + deep * std::sin(t), n, occlusion });
    }
    return points;
}

// A disk of revolution, slightly domed: radius r at height h, rising by `dome` at the centre.
std::vector<ProfilePoint> disk(double r, double h, double dome, float occlusion = 1)
{
    // Runs from the rim to the centre in four steps: r = 2 gives radii 2, 1.5, 1, 0.5 and 0. The
    // height follows a parabola, so halfway in it has risen by three quarters of `dome`, and the
    // normal comes from that curve's slope. `r` must not be zero. The points hold radii in place
    // of insets, ready for revolving.
    std::vector<ProfilePoint> points;
    for (int i = 0; i <= 4; ++i) {
        const double ri = r * (1 - i / 4.0);
        points.push_back({ ri, h + dome * (1 - (ri / r) * (ri / r)), glm::normalize(Vec2(2 * dome * ri / (r * r), 1)), occlusion });
    }
    return points;
}

// A low cylinder with a rounded top edge: the wall from below the base up to `top`.
std::vector<ProfilePoint> roundedWall(double top, double rounding, float baseOcclusion)
{
    // Starting 0.15 below the base sinks the wall into the surface it stands on, so no gap shows
    // at its foot. The wall ends at inset `rounding` and height `top`, which is why callers close
    // it with a cap offset by -rounding.
    std::vector<ProfilePoint> points { { 0, -0.15, { 1, 0 }, baseOcclusion } };
    for (const ProfilePoint& p : ellipse(rounding, top - rounding, rounding, rounding, 0, 90, 4))
        points.push_back(p);
    return points;
}

// A sweep profile turned into one for a surface of revolution of the given radius.
std::vector<ProfilePoint> radial(std::vector<ProfilePoint> profile, double radius)
{
    // For radius 5 an inset of 0.4 becomes the radius 4.6. The normals stay as they are, since
    // outward is the same direction in both.
    for (ProfilePoint& p : profile)
        p.inset = radius - p.inset;
    return profile;
}

// The two must be different vectors, since a vector can't insert a range of itself.
template <class T>
void append(std::vector<T>& to, const std::vector<T>& from)
{
    to.insert(to.end(), from.begin(), from.end());
}

// Builds one device around the origin, with x to the right and y up as seen from the front, and z
// towards the viewer. It keeps a reference to the model, which must outlive it. The build steps
// share the outlines, frames and stations set in the constructor and add to one mesh.
class DeviceBuilder {
public:
    explicit DeviceBuilder(const DeviceModel& model) : m(model)
    {
        bool sideButtons = false, endButtons = false;
        // The conditional picks which of the two flags is set: buttons on the left or right narrow
        // the body, those on the top or bottom shorten it.
        for (const Button& b : m.buttons)
            (b.side == Side::left || b.side == Side::right ? sideButtons : endButtons) = true;
        // The specified size includes the buttons, so their protrusion is taken off both sides. A
        // width of 72 with side buttons standing out 0.5 leaves a body of 71; without side buttons
        // it is 71.6.
        width = m.spec.widthMM - 2 * (sideButtons ? m.buttonProtrusion : 0.2);
        height = m.spec.heightMM - 2 * (endButtons ? m.buttonProtrusion : 0.2);
        depth = m.spec.depthMM;
        rise = m.spec.cameraRiseMM;
        body = { { 0, 0 }, width, height, m.cornerRadius };
        screen = { { 0, 0 }, m.spec.screenWidthMM, m.spec.screenHeightMM, m.screenCornerRadius };
        // The front frame starts at the body's centre, so heights on it are z values and the front
        // face is at depth / 2. The back frame starts on the back face itself, so its heights
        // count outward from 0. Both have the same x axis, which leaves the mirroring to fromBack.
        front = Frame { { 0, 0, 0 }, { 1, 0, 0 }, { 0, 1, 0 }, { 0, 0, 1 } };
        back = Frame { { 0, 0, -depth / 2 }, { 1, 0, 0 }, { 0, 1, 0 }, { 0, 0, -1 } };
        plainStations = makeStations(cornerSegments);
        // bands() reads width and height, so this must come after they are set. Surfaces that
        // adjoin along the body's outline use these same stations, so their vertices line up at
        // the cuts too.
        bodyStations = makeStations(cornerSegments, bands());
    }

    std::map<Slot, MeshData> build()
    {
        buildBodySides();
        buildFront();
        buildBack();
        buildCameras();
        for (const Button& b : m.buttons)
            buildButton(b);
        buildBottomEdge();
        // The parts are moved out of the mesh, so a builder serves for one build.
        return compacted(std::move(mesh.parts()));
    }

private:
    // Cuts across the frame band, as fractions along the straight edges of the outline.
    std::vector<EdgeBand> bands() const
    {
        std::vector<EdgeBand> result;
        // Half the length of the straight edges, without the corners. Both must be above zero, as
        // the fractions divide by them.
        const double ax = width / 2 - m.cornerRadius;
        const double ay = height / 2 - m.cornerRadius;
        auto add = [&](Side side, double at, double w, int tag) {
            // `a` is measured from the left end of a horizontal edge or the top end of a vertical
            // one, while fractions run counter-clockwise seen from the front: leftward along the
            // top, down the left, rightward along the bottom and up the right. With width 70 and
            // radius 10, `ax` is 25, and a = 34.7 on the top edge gives 25.3 / 50 = 0.506.
            auto fraction = [&](double a) {
                switch (side) {
                case Side::top: return (ax - (-width / 2 + a)) / (2 * ax);
                case Side::left: return (ay - (height / 2 - a)) / (2 * ay);
                case Side::bottom: return ((-width / 2 + a) + ax) / (2 * ax);
                case Side::right: return ((height / 2 - a) + ay) / (2 * ay);
                }
                return 0.0;
            };
            const int edge = side == Side::top ? 0 : side == Side::left ? 1 : side == Side::bottom ? 2 : 3;
            // The clamp cuts off a band that would reach into a corner. On the top and right edges
            // the fraction falls as `a` grows, so the two ends arrive swapped and are sorted
            // below.
            const double f0 = std::clamp(fraction(at - w / 2), 0.0, 1.0);
            const double f1 = std::clamp(fraction(at + w / 2), 0.0, 1.0);
            result.push_back({ edge, std::min(f0, f1), std::max(f0, f1), tag });
        };
        for (const Band& band : m.antennaBands)
            add(band.side, band.at, band.width, antenna);
        // The hinge takes up the whole straight part of the left edge.
        if (m.folded)
            result.push_back({ 1, 0, 1, hinge });
        if (m.unfolded) {
            // As wide as the spine drawn in buildBack, so the fold's dark line carries on over the
            // top and bottom edges.
            add(Side::top, width / 2, 0.6, seam);
            add(Side::bottom, width / 2, 0.6, seam);
        }
        return result;
    }

    static Slot frameSlot(int tag)
    {
        switch (tag) {
        case antenna: return Slot::antennaBand;
        case hinge: return Slot::polished;
        case seam: return Slot::port;
        default: return Slot::frame;
        }
    }

    // The band round the body: the glass edges front and back and the frame between them.
    void buildBodySides()
    {
        const EdgeRounding& f = m.frontEdge;
        const EdgeRounding& b = m.backEdge;
        // Places each rounding so that it ends exactly at its face: with depth 8 and `deep` 3 the
        // front one is centred at 1 and reaches 4.
        const double frontCenter = depth / 2 - f.deep;
        const double backCenter = -depth / 2 + b.deep;
        auto sweep = [&](const std::vector<ProfilePoint>& profile, auto slotOf) {
            mesh.sweep(front, body, bodyStations, profile, slotOf);
        };

        // The glass covers the rounding from the face down to glassAngle, and the frame starts at
        // that same angle, so the two meet. At 90 or more there is no glass on the edge and the
        // frame takes the whole rounding.
        if (f.glassAngle < 90)
            sweep(ellipse(f.across, frontCenter, f.across, f.deep, 90, f.glassAngle, arcSegments),
                  [](int tag) { return tag == seam ? Slot::port : Slot::frontGlass; });
        if (b.glassAngle < 90)
            sweep(ellipse(b.across, backCenter, b.across, b.deep, -b.glassAngle, -90, arcSegments),
                  [](int tag) { return tag == seam ? Slot::port : Slot::backGlass; });

        // Both lists run from front to back. Joined end to end, the last point of the upper one
        // and the first of the lower one span the straight wall between the roundings.
        std::vector<ProfilePoint> upper = ellipse(f.across, frontCenter, f.across, f.deep, std::min(f.glassAngle, 90.0), 0, arcSegments);
        std::vector<ProfilePoint> lower = ellipse(b.across, backCenter, b.across, b.deep, 0, -std::min(b.glassAngle, 90.0), arcSegments);
        if (m.folded) {
            // The two halves meet in a dark seam, except along the hinge.
            constexpr double gap = 0.3;
            upper.push_back({ 0, gap, { 1, 0 }, 0.9f });
            lower.insert(lower.begin(), { 0, -gap, { 1, 0 }, 0.9f });
            sweep(upper, frameSlot);
            // The strip between the halves is 0.6 high. Where the hinge runs it is polished like
            // the frame there, so the hinge looks like one piece.
            sweep({ { 0, gap, { 1, 0 }, 0.6f }, { 0, -gap, { 1, 0 }, 0.6f } },
                  [](int tag) { return tag == hinge ? Slot::polished : Slot::port; });
            sweep(lower, frameSlot);
        } else {
            append(upper, lower);
            sweep(upper, frameSlot);
        }
    }

    void buildFront()
    {
        const double z = depth / 2;
        const EdgeRounding& f = m.frontEdge;
        // Inset by the same `across` at which the edge rounding ends, so the flat glass begins
        // where the curve stops. Glass, bezel and screen then lie side by side at one height
        // without overlapping, and need no lift.
        const RoundedRect glassFlat = body.offset(-f.across);
        const RoundedRect bezelOuter = screen.offset(m.bezelRing);
        mesh.ring(front, glassFlat, bezelOuter, z, bodyStations, Slot::frontGlass);
        mesh.ring(front, bezelOuter, screen, z, bodyStations, Slot::bezel);
        mesh.cap(front, screen, z, bodyStations, Slot::screen, &screen);

        if (m.frontCamera) {
            const FrontCutout& c = *m.frontCamera;
            // The cutout's x is counted from the screen's centre, its y downward from the screen's
            // top.
            const Vec2 center(c.x, screen.height / 2 - c.y);
            mesh.cap(front, { center, c.width, c.height, c.height / 2 }, z + overlay, plainStations, Slot::bezel);
            // In a cutout wider than high, the lens sits at the centre of the round right end: 20
            // by 6 moves it 10 - 3 = 7 to the right. A round cutout keeps it in the middle.
            const Vec2 lens = center + Vec2(c.width > c.height ? c.width / 2 - c.height / 2 : 0, 0);
            mesh.revolve(front, lens, disk(c.height * 0.3, z + overlayOnOverlay, 0.01), 24, Slot::sensor);
        }

        // The cover glass follows the glass edge a hair above it.
        constexpr double lift = coverGlassLift;
        // Both radii grow by the lift around an unchanged centre, so at 90 degrees the curve ends
        // at the inset and height where the flat cover below begins.
        if (f.glassAngle < 90)
            mesh.sweep(front, body, bodyStations,
                       ellipse(f.across, z - f.deep, f.across + lift, f.deep + lift, 90, f.glassAngle, arcSegments),
                       [](int) { return Slot::coverGlass; });
        mesh.cap(front, glassFlat, z + lift, bodyStations, Slot::coverGlass);
    }

    // A place on the back given as seen from the back.
    Vec2 fromBack(double u, double v) const { return { width / 2 - u, height / 2 - v }; }

    void buildBack()
    {
        const RoundedRect plate = body.offset(-m.backEdge.across);
        mesh.cap(back, plate, 0, bodyStations, Slot::backGlass);
        if (m.logoRadius > 0)
            mesh.revolve(back, fromBack(m.logoU, m.logoV), disk(m.logoRadius, overlay, 0), 64, Slot::logo);

        if (m.unfolded) {
            // The back of the other half carries the cover screen; the hinge runs down the middle.
            const double inset = m.backEdge.across + 2.2;
            // The panel fills the half with negative x, which is the right half seen from behind,
            // and stops 1.6 short of the middle to leave room for the hinge. With width 140 and
            // inset 5.2 it runs from -64.8 to -1.6.
            const double x0 = -width / 2 + inset, x1 = -1.6;
            const RoundedRect panel { { (x0 + x1) / 2, 0 }, x1 - x0, height - 2 * inset, std::max(2.0, m.cornerRadius - inset) };
            mesh.cap(back, panel, overlay, plainStations, Slot::frontGlass);
            mesh.revolve(back, { panel.center.x, panel.center.y + panel.height / 2 - 4.2 }, disk(1.3, overlayOnOverlay, 0.01), 24, Slot::sensor);
            const RoundedRect spine { { 0, 0 }, 0.6, height - 2 * m.backEdge.across - 1, 0.3 };
            mesh.cap(back, spine, overlay, plainStations, Slot::port);
        }
    }

    void buildCameras()
    {
        const CameraPlateau& p = m.plateau;
        const double top = rise * p.riseFraction;
        // Keeps the rounding below the wall's height on a low plateau. With rise 4 and a fraction
        // of 0.5, `top` is 2 and the rounding 0.8.
        const double rounding = std::min(1.0, top * 0.4);
        const Vec2 a = fromBack(p.u0, p.v0), b = fromBack(p.u1, p.v1);
        // fromBack mirrors x, so `a` may lie to the right of `b`; hence the absolute differences.
        const RoundedRect plateau { (a + b) * 0.5, std::abs(a.x - b.x), std::abs(a.y - b.y), p.cornerRadius };
        mesh.sweep(back, plateau, plainStations, roundedWall(top, rounding, 0.45f), [](int) { return Slot::frame; });
        mesh.cap(back, plateau.offset(-rounding), top, plainStations, Slot::frame);

        Frame onTop = back;
        onTop.origin = back.point(0, 0, top);
        // Lens heights are counted from the plateau's top, so its height is taken off: 4 * 0.97 -
        // 2 = 1.88. The fraction has to stay below 0.97 for the rings to stand out at all.
        const double ringHeight = rise * 0.97 - top;
        for (const BackSpot& lens : p.lenses)
            buildLens(onTop, fromBack(lens.u, lens.v), lens.radius, ringHeight);
        if (p.flash)
            buildFlushDisk(onTop, fromBack(p.flash->u, p.flash->v), p.flash->radius, Slot::flash);
        if (p.sensor)
            buildFlushDisk(onTop, fromBack(p.sensor->u, p.sensor->v), p.sensor->radius, Slot::sensor);
        if (p.microphone)
            mesh.revolve(onTop, fromBack(p.microphone->u, p.microphone->v), disk(p.microphone->radius, overlay, 0), 16, Slot::port);
    }

    // A lens: a metal ring standing on the plateau, a polished bevel inside it and the glass below.
    void buildLens(const Frame& frame, Vec2 center, double r, double ringHeight)
    {
        const double lip = std::min(0.45, ringHeight * 0.3);
        std::vector<ProfilePoint> ring = radial(roundedWall(ringHeight, lip, 0.5f), r);
        // Carries the ring's flat top in to 0.82 of the radius, where the bevel starts.
        ring.push_back({ r * 0.82, ringHeight, { 0, 1 }, 1 });
        mesh.revolve(frame, center, ring, lensSegments, Slot::lensRing);

        // The bevel goes inward by 0.12 r and down by at most as much, so it is never steeper than
        // 45 degrees. For r = 8 and a ring of 1.88 it drops 0.846.
        const double bevelDepth = std::min(ringHeight * 0.45, r * 0.12);
        // At right angles to the slope, leaning towards the lens's axis.
        const Vec2 bevelNormal = glm::normalize(Vec2(-bevelDepth, r * 0.12));
        mesh.revolve(frame, center,
                     { { r * 0.82, ringHeight, bevelNormal, 1 }, { r * 0.70, ringHeight - bevelDepth, bevelNormal, 0.85f } },
                     lensSegments, Slot::polished);
        // A dark barrel round the lens element, whose domed glass catches the light as a ring.
        const double floor = ringHeight - bevelDepth;
        mesh.revolve(frame, center, { { r * 0.70, floor, { 0, 1 }, 0.7f }, { r * 0.52, floor, { 0, 1 }, 0.7f } }, lensSegments, Slot::sensor);
        // A short wall from just under the barrel's floor up to the rim of the domed glass, which
        // closes the gap between the two.
        mesh.revolve(frame, center, { { r * 0.52, floor - 0.05, { 1, 0 }, 0.7f }, { r * 0.52, floor + 0.06, { 1, 0 }, 0.8f } },
                     lensSegments, Slot::lensGlass);
        mesh.revolve(frame, center, disk(r * 0.52, floor + 0.06, 0.18, 0.85f), lensSegments, Slot::lensGlass);
    }

    // A flash or sensor window flush with the plateau, in a thin polished rim.
    void buildFlushDisk(const Frame& frame, Vec2 center, double r, Slot slot)
    {
        // The rim's upper edge appears twice, with a sideways and an upward normal, so that it is
        // shaded as a sharp corner.
        mesh.revolve(frame, center,
                     { { r, -0.1, { 1, 0 }, 0.8f }, { r, overlay, { 1, 0 }, 1 }, { r, overlay, { 0, 1 }, 1 }, { r * 0.84, overlay, { 0, 1 }, 1 } },
                     32, Slot::polished);
        mesh.revolve(frame, center, disk(r * 0.84, overlay, 0.02), 32, slot);
    }

    void buildButton(const Button& button)
    {
        Frame frame;
        RoundedRect shape;
        const double t = m.buttonThickness;
        switch (button.side) {
        case Side::left:
        case Side::right: {
            const double sign = button.side == Side::left ? -1 : 1;
            // A button's own x and y lie in the side it sits on, and its height points out of the
            // body. Here x runs along the depth, so the thickness comes first in the shape; on the
            // top and bottom the length does. `at` counts from the top end here and from the left
            // end there.
            frame = { { sign * width / 2, height / 2 - button.at, m.buttonZ }, { 0, 0, 1 }, { 0, 1, 0 }, { sign, 0, 0 } };
            shape = { { 0, 0 }, t, button.length, t / 2 };
            break;
        }
        case Side::top:
        case Side::bottom: {
            const double sign = button.side == Side::bottom ? -1 : 1;
            frame = { { -width / 2 + button.at, sign * height / 2, m.buttonZ }, { 1, 0, 0 }, { 0, 0, 1 }, { 0, sign, 0 } };
            shape = { { 0, 0 }, button.length, t, t / 2 };
            break;
        }
        }
        // Stops the button 0.02 inside the specified size: a body half-width of 35.5 plus 0.48
        // gives 35.98 of 36.
        const double protrusion = m.buttonProtrusion - 0.02;
        const double rounding = 0.22;
        const std::vector<Station> stations = makeStations(8);
        mesh.sweep(frame, shape, stations, roundedWall(protrusion, rounding, 0.6f),
                   [&](int) { return button.cameraControl ? Slot::polished : Slot::frame; });
        mesh.cap(frame, shape.offset(-rounding), protrusion, stations, button.cameraControl ? Slot::cameraControl : Slot::frame);
    }

    // The port on the bottom edge with its speaker holes and screws.
    void buildBottomEdge()
    {
        // Without a port there are no speaker holes or screws either, as both are placed from its
        // edges.
        if (m.portWidth <= 0)
            return;
        const Frame frame { { -width / 2 + m.portAt, -height / 2, m.portZ }, { 1, 0, 0 }, { 0, 0, 1 }, { 0, -1, 0 } };
        mesh.cap(frame, { { 0, 0 }, m.portWidth, m.portHeight, m.portHeight / 2 }, overlay, plainStations, Slot::port, nullptr, 0.5f);
        for (double sign : { -1.0, 1.0 }) {
            // For a port 9 wide the screws are 6.7 from its centre, and the holes follow at 9,
            // 10.7, 12.4 and so on, mirrored on both sides.
            for (int i = 0; i < m.speakerHoles; ++i)
                mesh.revolve(frame, { sign * (m.portWidth / 2 + 4.5 + i * 1.7), 0 }, disk(0.45, overlay, 0, 0.5f), 16, Slot::port);
            if (m.screws)
                mesh.revolve(frame, { sign * (m.portWidth / 2 + 2.2), 0 }, disk(0.7, overlay, 0.04), 20, Slot::screw);
        }
    }

    // Drops the vertices that no triangle uses.
    static std::map<Slot, MeshData> compacted(std::map<Slot, MeshData> parts)
    {
        for (auto& [slot, data] : parts) {
            // -1 marks a vertex not yet copied; the signed 64-bit type holds it beside the full
            // range of 32-bit indices. Vertices are renumbered in order of first use, so the
            // indices 5, 2, 5 become 0, 1, 0, and the triangles keep their order.
            std::vector<std::int64_t> remap(data.vertices.size(), -1);
            MeshData out;
            for (std::uint32_t index : data.indices) {
                if (remap[index] < 0) {
                    remap[index] = static_cast<std::int64_t>(out.vertices.size());
                    out.vertices.push_back(data.vertices[index]);
                }
                out.indices.push_back(static_cast<std::uint32_t>(remap[index]));
            }
            data = std::move(out);
        }
        return parts;
    }

    const DeviceModel& m;
    double width, height, depth, rise;
    RoundedRect body, screen;
    Frame front, back;
    std::vector<Station> plainStations, bodyStations;
    MeshBuilder mesh;
};

} // namespace

std::map<DeviceMaterialSlot, MeshData> buildDevice(const DeviceModel& model)
{
    return DeviceBuilder(model).build();
}

} // namespace devicemesh
