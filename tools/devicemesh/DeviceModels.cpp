/*
 * Fills the table of device looks that deviceModels() returns. Each builder takes its dimensions
 * from the catalog by identifier, derives the body size w (and h where needed) from them, and
 * places cameras, buttons and bands in millimetres on that body. proPhone() and duo() are bases:
 * air() starts from the first and the two folding states from the second, each then overwriting
 * what differs. A change to a base therefore reaches its dependents wherever they do not set the
 * field again.
 */
#include "tools/devicemesh/DeviceModel.h"

namespace devicemesh {

namespace {

using tolvo::DeviceSpec;

// The three flagship phones share one layout, scaled to their size.
DeviceModel proPhone(const char* identifier, double lensRadius, double plateauBottom, double lensSpacing)
{
    DeviceModel m;
    m.spec = *DeviceSpec::withIdentifier(identifier);
    // The 1.0 is twice the default buttonProtrusion of 0.5, so a button on either side still ends
    // within the catalog width.
    const double w = m.spec.widthMM - 1.0;
    const double h = m.spec.heightMM - 0.4;
    m.cornerRadius = w * 0.175;
    // Subtracting the border between body and screen keeps both corner arcs concentric. With w =
    // 77 and a 71 mm screen the border is 3, so 13.475 becomes 10.475.
    m.screenCornerRadius = m.cornerRadius - (w - m.spec.screenWidthMM) / 2;
    m.frontEdge = { 1.3, 2.4, 50 };
    m.backEdge = { 1.8, 2.6, 45 };
    m.bezelRing = 0.4;

    CameraPlateau& p = m.plateau;
    p.u0 = 2.6;
    p.v0 = 2.6;
    p.u1 = w - 2.6;
    p.v1 = plateauBottom;
    // The plateau is inset 2.6 from the body's edges, so its radius shrinks by the same 2.6 to
    // stay concentric.
    p.cornerRadius = m.cornerRadius - 2.6;
    p.riseFraction = 0.55;
    // The first lens keeps 4.3 mm between its rim and the plateau's edge. With lensRadius 7.6 and
    // lensSpacing 20.5, a is 14.5 and the centres are (14.5, 14.5), (14.5, 35) and about (31.9,
    // 24.8), nearly an equilateral triangle.
    const double a = 2.6 + lensRadius + 4.3;
    p.lenses = { { a, a, lensRadius }, { a, a + lensSpacing, lensRadius }, { a + lensSpacing * 0.85, a + lensSpacing / 2, lensRadius } };
    p.flash = BackSpot { w - 13.5, a, 3.0 };
    p.sensor = BackSpot { w - 13.5, a + lensSpacing, 3.2 };
    p.microphone = BackSpot { w - 21.5, a + lensSpacing / 2, 0.6 };

    m.logoRadius = 6.5;
    m.logoU = w / 2;
    m.logoV = h * 0.6;

    // Button places and lengths are written for a body 163.03 mm high and scaled from there; the
    // antenna bands below keep fixed distances from the ends instead.
    const double s = h / 163.03;
    m.buttons = {
        { Side::left, 38 * s, 7 * s, false },
        { Side::left, 57 * s, 11 * s, false },
        { Side::left, 74 * s, 11 * s, false },
        { Side::right, 58 * s, 17 * s, false },
        { Side::right, 112 * s, 19 * s, true },
    };
    m.antennaBands = {
        { Side::top, 14, 1.0 }, { Side::top, w - 14, 1.0 },
        { Side::bottom, 14, 1.0 }, { Side::bottom, w - 14, 1.0 },
        { Side::left, 16, 1.0 }, { Side::left, h - 16, 1.0 },
        { Side::right, 16, 1.0 }, { Side::right, h - 16, 1.0 },
    };
    m.frontCamera = FrontCutout { 0, 5.6, 20 * s, 6.1 * s };
    m.portAt = w / 2;
    m.portWidth = 9.0;
    m.portHeight = 3.2;
    m.speakerHoles = 6;
    m.screws = true;
    return m;
}

DeviceModel air()
{
    // The spacing of 0 puts all three base lenses on one spot, which does not matter because the
    // list is replaced below. Buttons, front camera, corner radii, speaker holes and screws stay
    // as proPhone() set them.
    DeviceModel m = proPhone("iphone-air", 7.4, 26, 0);
    const double w = m.spec.widthMM - 1.0;
    m.frontEdge = { 1.2, 1.4, 50 };
    m.backEdge = { 1.2, 1.4, 50 };
    m.buttonThickness = 1.9;
    m.portHeight = 2.3;
    m.portWidth = 8.6;

    CameraPlateau& p = m.plateau;
    p.u0 = 2.2;
    p.v0 = 2.2;
    p.u1 = w - 2.2;
    p.v1 = 26;
    p.cornerRadius = 10.5;
    p.riseFraction = 0.8;
    // The lens, flash and microphone share v = 14.1, halfway between the plateau's 2.2 and 26.
    p.lenses = { { 14.1, 14.1, 7.4 } };
    p.flash = BackSpot { 29, 14.1, 2.6 };
    // The base has set a sensor, so it must be cleared explicitly.
    p.sensor.reset();
    p.microphone = BackSpot { 37.5, 14.1, 0.6 };
    m.logoV = (m.spec.heightMM - 0.4) * 0.55;
    m.antennaBands = {
        { Side::left, 22, 1.0 }, { Side::right, 22, 1.0 },
        { Side::bottom, 14, 1.0 }, { Side::bottom, w - 14, 1.0 },
    };
    return m;
}

// What the two-screen phone has in both states: the camera half of its back (as seen from the
// back, a tall island of three lenses), its buttons' size and its port.
DeviceModel duo(const char* identifier)
{
    DeviceModel m;
    m.spec = *DeviceSpec::withIdentifier(identifier);
    m.buttonThickness = 2.0;
    CameraPlateau& p = m.plateau;
    p.u0 = 5.5;
    p.v0 = 5.5;
    p.u1 = 34;
    p.v1 = 57;
    p.cornerRadius = 9;
    p.riseFraction = 0.6;
    p.lenses = { { 15.5, 15.5, 6.2 }, { 15.5, 31.2, 6.2 }, { 15.5, 46.9, 6.2 } };
    p.flash = BackSpot { 28.2, 14, 2.2 };
    p.sensor = BackSpot { 28.2, 23.5, 2.4 };
    p.microphone = BackSpot { 28.2, 31.5, 0.5 };
    m.logoRadius = 5.5;
    m.logoV = (m.spec.heightMM - 0.4) * 0.62;
    m.portWidth = 8.6;
    m.portHeight = 2.2;
    return m;
}

DeviceModel duoUnfolded()
{
    DeviceModel m = duo("iphone-duo");
    const double w = m.spec.widthMM - 1.0;
    m.unfolded = true;
    m.cornerRadius = 8;
    m.screenCornerRadius = 4.8;
    m.frontEdge = { 1.0, 1.2, 50 };
    m.backEdge = { 1.0, 1.2, 50 };
    // The three uses of w / 4 in this function are measured differently. For w = 160 the logo is
    // 40 from the left seen from the back, which is 120 seen from the front; the front camera is
    // 40 right of the centre, also 120; the port is 40 from the left, in the other half.
    m.logoU = w / 4;
    m.buttons = { { Side::left, 30, 18, false }, { Side::left, 54, 14, false } };
    m.antennaBands = {
        { Side::top, 20, 1.0 }, { Side::top, w - 20, 1.0 },
        { Side::bottom, 20, 1.0 }, { Side::bottom, w - 20, 1.0 },
    };
    m.frontCamera = FrontCutout { w / 4, 4.2, 3.2, 3.2 };
    m.portAt = w / 4;
    m.speakerHoles = 5;
    return m;
}

DeviceModel duoFolded()
{
    DeviceModel m = duo("iphone-duo-folded");
    const double w = m.spec.widthMM - 1.0;
    const double h = m.spec.heightMM - 0.4;
    m.folded = true;
    m.cornerRadius = 9;
    m.screenCornerRadius = 6;
    m.frontEdge = { 1.2, 1.6, 50 };
    m.backEdge = { 1.2, 1.6, 50 };
    // Buttons and port sit on the front half, clear of the seam between the halves.
    m.buttonZ = 2.3;
    m.portZ = 2.2;
    m.plateau.riseFraction = 0.55;
    m.logoU = w / 2;
    // The hinge takes the left edge, so buttons and antenna bands go on the right. speakerHoles
    // keeps its default of 0.
    m.buttons = { { Side::right, 30, 18, false }, { Side::right, 54, 14, false } };
    m.antennaBands = { { Side::right, 16, 1.0 }, { Side::right, h - 16, 1.0 } };
    m.frontCamera = FrontCutout { 0, 4.2, 3.2, 3.2 };
    m.portAt = w / 2;
    return m;
}

// The front camera's x is half the screen plus a quarter of the total border, the middle of the
// right border: for w = 214 and a 198 mm screen, 99 + 4 = 103, between 99 and 107.
DeviceModel tablet()
{
    DeviceModel m;
    m.spec = *DeviceSpec::withIdentifier("ipad-pro-13");
    const double w = m.spec.widthMM - 1.0;
    const double h = m.spec.heightMM - 1.0;
    m.cornerRadius = 16;
    m.screenCornerRadius = 8;
    m.frontEdge = { 0.6, 0.8, 90 };
    m.backEdge = { 1.2, 1.5, 90 };
    m.bezelRing = 0.8;
    m.buttonThickness = 1.8;

    CameraPlateau& p = m.plateau;
    p.u0 = 6;
    p.v0 = 6;
    p.u1 = 30;
    p.v1 = 35;
    p.cornerRadius = 8;
    p.riseFraction = 0.5;
    p.lenses = { { 15, 14.5, 5.6 } };
    p.sensor = BackSpot { 15, 27, 3.4 };
    p.flash = BackSpot { 25, 14.5, 2.4 };
    p.microphone = BackSpot { 25, 23, 0.6 };

    m.logoRadius = 11;
    m.logoU = w / 2;
    m.logoV = h / 2;
    m.buttons = {
        { Side::top, w - 28, 22, false },
        { Side::right, 28, 14, false },
        { Side::right, 46, 14, false },
    };
    // The front camera sits in the bezel of the long edge, on the right when held upright.
    m.frontCamera = FrontCutout { m.spec.screenWidthMM / 2 + (w - m.spec.screenWidthMM) / 4, m.spec.screenHeightMM / 2, 2.2, 2.2 };
    m.portAt = w / 2;
    m.portWidth = 9.0;
    m.portHeight = 2.4;
    m.speakerHoles = 6;
    return m;
}

} // namespace

// The table is built on the first call and lives until the program ends, so callers may keep the
// reference.
const std::vector<DeviceModel>& deviceModels()
{
    static const std::vector<DeviceModel> models {
        proPhone("iphone-18-pro-max", 7.6, 50, 20.5),
        proPhone("iphone-18-pro", 7.1, 46.5, 19.2),
        air(),
        duoUnfolded(),
        duoFolded(),
        tablet(),
    };
    return models;
}

} // namespace devicemesh
