// Camera: a view into the scene from its object's transform (looking along its forward, +Z), with a
// vertical field of view in degrees. The camera that draws is the enabled one with the highest depth,
// the most recently enabled one on a tie (Camera::main()). Screen points are drawable pixels with y
// going up from the bottom edge, as the engine's input reports them.
#pragma once

#include "engine/math/quaternion.h"
#include "engine/math/ray.h"
#include "engine/object/behaviour.h"

namespace engine {

enum class CameraClearFlags { Skybox, SolidColor };

template <>
struct EnumNames<CameraClearFlags> {
    static const std::vector<std::pair<std::string, long long>>& Get();
    static constexpr bool flags = false;
};

class Camera : public Behaviour {
    ENGINE_CLASS(Camera, Behaviour)

    Camera() = default;
    ~Camera() override;

    // The camera that draws, or null when no camera is enabled.
    static Camera* main();

    float fieldOfView = 60;  // vertical, degrees, clamped to [1, 179] when used
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    float depth = 0;
    // Skybox: a vertical gradient from skyBottomColor (looking down) to skyTopColor (looking up);
    // SolidColor: backgroundColor.
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1};
    Color skyTopColor{0.35f, 0.58f, 0.92f, 1};
    Color skyBottomColor{0.86f, 0.90f, 0.96f, 1};

    // Width over height of the screen.
    float aspect() const;
    int pixelWidth() const;
    int pixelHeight() const;

    // World to the camera's own left-handed space (+Z forward, metres; scale ignored).
    Matrix4x4 worldToCameraMatrix() const;
    // The camera's space to OpenGL clip space (depth -1 at the near plane, 1 at the far plane).
    Matrix4x4 projectionMatrix() const;

    // The ray from the camera through a screen point (x, y in pixels from the bottom-left; z ignored).
    Ray ScreenPointToRay(Vector3 screenPoint) const;
    // Screen pixels of a world point (y from the bottom), z = its distance in front of the camera along
    // the view axis (negative behind it).
    Vector3 WorldToScreenPoint(Vector3 world) const;
    // The world point at screen (x, y) and z metres in front of the camera.
    Vector3 ScreenToWorldPoint(Vector3 screenPoint) const;

    void OnEnable() override;
    void OnDisable() override;

    static void Describe(ClassBuilder<Camera>& c) {
        c.Field("fieldOfView", &Camera::fieldOfView);
        c.Field("nearClipPlane", &Camera::nearClipPlane);
        c.Field("farClipPlane", &Camera::farClipPlane);
        c.Field("depth", &Camera::depth);
        c.Field("clearFlags", &Camera::clearFlags);
        c.Field("backgroundColor", &Camera::backgroundColor);
        c.Field("skyTopColor", &Camera::skyTopColor);
        c.Field("skyBottomColor", &Camera::skyBottomColor);
    }

    // ---- renderer internals ----
    int systemSlot = -1;
    uint64_t enableStamp = 0;  // order of the last OnEnable, for the tie rule
};

// Matrix helpers the renderer shares with cameras.
namespace detail {
// Perspective for a left-handed view space into OpenGL clip space.
Matrix4x4 PerspectiveLH(float fovYDegrees, float aspect, float nearPlane, float farPlane);
Vector3 MultiplyHomogeneous(const Matrix4x4& m, Vector3 p, float* wOut = nullptr);
}  // namespace detail

}  // namespace engine
