#pragma once

#include "model/DeviceSpec.h"
#include "model/DeviceTransform.h"
#include "model/StudioCamera.h"
#include "model/TextContent.h"
#include "platform/geometry/Geometry.h"

#include <array>
#include <optional>

namespace tolvo {

// Placing devices in a scene's pixel space (origin top left, y down) with the studio camera,
// so that outlines, hit tests and arranging line up with the rendered image.

// The bounds of the projected corners of the device's box, deep enough for the camera plateau
// on either face; the null rectangle when every corner lies behind the camera.
Rect projectedDeviceFrame(const glm::mat4& modelMatrix, const DeviceSpec& spec, const StudioCamera& camera,
                          double width, double height);
Rect projectedDeviceFrame(const DeviceTransform& transform, const DeviceSpec& spec, const StudioCamera& camera,
                          double width, double height);

// The device's position in scene pixels; none when it lies at or behind the camera.
std::optional<Point> projectedDeviceCenterInFront(const DeviceTransform& transform, const StudioCamera& camera,
                                                  double width, double height);
// The same, with (0, 0) for a device at or behind the camera.
Point projectedDeviceCenter(const DeviceTransform& transform, const StudioCamera& camera, double width, double height);

// The width of the device's frame as if it were not turned.
double unrotatedDeviceWidth(const DeviceTransform& transform, const DeviceSpec& spec, const StudioCamera& camera,
                            double width, double height);

// The box of a text layer centred at `center`, in scene pixels.
Rect textLayerFrame(Point center, const TextContent& content);

// A rectangle in scene pixels as fractions of the scene: minX, minY, maxX, maxY.
std::array<float, 4> normalizedRect(const Rect& rect, double width, double height);

} // namespace tolvo
