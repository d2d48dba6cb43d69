#include "model/DeviceProjection.h"

#include <algorithm>
#include <limits>

namespace tolvo {

namespace {

constexpr float minimumClipW = 0.001f;

glm::mat4 viewProjection(const StudioCamera& camera, double width, double height)
{
    const float aspect = static_cast<float>(width / std::max(height, 1.0));
    return camera.projection(aspect) * camera.view();
}

Point toScenePixels(glm::vec4 clip, double width, double height)
{
    const glm::vec4 ndc = clip / clip.w;
    return { (ndc.x + 1) * 0.5 * width, (1 - ndc.y) * 0.5 * height };
}

} // namespace

Rect projectedDeviceFrame(const glm::mat4& modelMatrix, const DeviceSpec& spec, const StudioCamera& camera,
                          double width, double height)
{
    const float hx = spec.widthMM * 0.005f;
    const float hy = spec.heightMM * 0.005f;
    const float hz = spec.depthMM * 0.005f + spec.cameraRiseMM * 0.01f;
    const glm::mat4 pvm = viewProjection(camera, width, height) * modelMatrix;

    constexpr double inf = std::numeric_limits<double>::infinity();
    double minX = inf, minY = inf, maxX = -inf, maxY = -inf;
    bool any = false;
    for (int corner = 0; corner < 8; ++corner) {
        const glm::vec4 p { corner & 1 ? hx : -hx, corner & 2 ? hy : -hy, corner & 4 ? hz : -hz, 1.0f };
        const glm::vec4 clip = pvm * p;
        if (clip.w <= minimumClipW)
            continue;
        const Point pixel = toScenePixels(clip, width, height);
        minX = std::min(minX, pixel.x);
        minY = std::min(minY, pixel.y);
        maxX = std::max(maxX, pixel.x);
        maxY = std::max(maxY, pixel.y);
        any = true;
    }
    if (!any)
        return Rect::null();
    return Rect::fromEdges(minX, minY, maxX, maxY);
}

Rect projectedDeviceFrame(const DeviceTransform& transform, const DeviceSpec& spec, const StudioCamera& camera,
                          double width, double height)
{
    return projectedDeviceFrame(deviceModelMatrix(transform, spec), spec, camera, width, height);
}

std::optional<Point> projectedDeviceCenterInFront(const DeviceTransform& transform, const StudioCamera& camera,
                                                  double width, double height)
{
    const glm::vec4 clip = viewProjection(camera, width, height) * glm::vec4(transform.position, 1.0f);
    if (clip.w <= minimumClipW)
        return std::nullopt;
    return toScenePixels(clip, width, height);
}

Point projectedDeviceCenter(const DeviceTransform& transform, const StudioCamera& camera, double width, double height)
{
    return projectedDeviceCenterInFront(transform, camera, width, height).value_or(Point { 0, 0 });
}

double unrotatedDeviceWidth(const DeviceTransform& transform, const DeviceSpec& spec, const StudioCamera& camera,
                            double width, double height)
{
    const DeviceTransform upright { transform.position, glm::vec3(0.0f) };
    return projectedDeviceFrame(upright, spec, camera, width, height).width();
}

Rect textLayerFrame(Point center, const TextContent& content)
{
    return Rect(center.x - content.width / 2.0, center.y - content.height / 2.0, content.width, content.height);
}

std::array<float, 4> normalizedRect(const Rect& rect, double width, double height)
{
    return { static_cast<float>(rect.minX() / width), static_cast<float>(rect.minY() / height),
             static_cast<float>(rect.maxX() / width), static_cast<float>(rect.maxY() / height) };
}

} // namespace tolvo
