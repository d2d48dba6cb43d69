#pragma once

#include "model/DeviceSpec.h"

#include <optional>
#include <string>
#include <vector>

namespace devicemesh {

// What one catalog model looks like, beyond the catalog's dimensions. Places on the back are
// given as seen from the back: u from the left edge, v from the top edge, in millimetres.

struct BackSpot {
    double u = 0;
    double v = 0;
    double radius = 0;
};

struct CameraPlateau {
    // The plateau's rectangle on the back, as seen from the back.
    double u0 = 0, v0 = 0, u1 = 0, v1 = 0;
    double cornerRadius = 0;
    // The part of the camera rise the plateau takes; the lens rings make up the rest.
    double riseFraction = 0.55;
    std::vector<BackSpot> lenses;
    std::optional<BackSpot> flash;
    std::optional<BackSpot> sensor;
    std::optional<BackSpot> microphone;
};

enum class Side { left, right, top, bottom };

// A button on a side of the frame: its centre along the side (from the top for left and right,
// from the left for top and bottom, seen from the front) and its length.
struct Button {
    Side side = Side::left;
    double at = 0;
    double length = 0;
    bool cameraControl = false;
};

// A cut across the frame band, measured like a button's position.
struct Band {
    Side side = Side::top;
    double at = 0;
    double width = 1.0;
};

struct FrontCutout {
    // Centre relative to the screen's top centre, as seen from the front (x right, y down).
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
};

// An elliptical rounding: `across` in the plane of the face, `deep` along the thickness. The glass
// covers the part of the rounding beyond `glassAngle` (degrees from the side; 90: flat glass only).
struct EdgeRounding {
    double across = 1;
    double deep = 1;
    double glassAngle = 50;
};

struct DeviceModel {
    tolvo::DeviceSpec spec;
    double cornerRadius = 0;
    double screenCornerRadius = 0;
    // Rounding of the body's front and back edges, and where on it the glass begins.
    EdgeRounding frontEdge;
    EdgeRounding backEdge;
    // The width of the black ring hugging the screen.
    double bezelRing = 0.6;
    // How far buttons stand out; the body is that much narrower than the catalog width, so that
    // nothing reaches beyond it.
    double buttonProtrusion = 0.5;
    double buttonThickness = 2.4;
    // Offset of buttons and the port from the middle of the thickness, towards the front.
    double buttonZ = 0;
    double portZ = 0;
    CameraPlateau plateau;
    double logoRadius = 0;
    double logoU = 0;
    double logoV = 0;
    std::vector<Button> buttons;
    std::vector<Band> antennaBands;
    // An island (pill) or punch hole over the screen, with a front camera in it.
    std::optional<FrontCutout> frontCamera;
    // The port on the bottom edge (width × height) with speaker holes, and screws beside it.
    // Centre of the port from the left edge, as seen from the front.
    double portAt = 0;
    double portWidth = 0;
    double portHeight = 0;
    int speakerHoles = 0;
    bool screws = false;
    // Two-screen models: unfolded, a hinge down the middle and a cover screen on the back's
    // right half; folded, a seam round the sides and the hinge on the left edge.
    bool unfolded = false;
    bool folded = false;
};

const std::vector<DeviceModel>& deviceModels();

} // namespace devicemesh
