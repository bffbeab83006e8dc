/*
 * Turns a camera's transform and lens fields into view and projection matrices, and converts
 * between world points, screen pixels and rays. The conversions read the transform and the screen
 * size on every call and share one half-angle tangent, so nothing here is cached. Enabling
 * registers the camera with the RenderSystem, disabling or destroying removes it, and main() asks
 * that system which camera draws.
 */
#include "engine/render/camera.h"

#include <cmath>

#include "engine/input/screen.h"
#include "engine/object/game_object.h"
#include "engine/render/render_system.h"

namespace engine {
namespace {
// Incremented before use, so the first camera enabled gets 1 and a stamp of 0 means not yet
// enabled.
uint64_t g_enableCounter = 0;

// The clamp keeps the half angle within 0.5 to 89.5 degrees, where the tangent is positive and
// finite; 60 degrees gives tan 30, about 0.577.
float TanHalfFov(float fov) {
    return std::tan(Mathf::Clamp(fov, 1, 179) * 0.5f * Mathf::Deg2Rad);
}
}  // namespace

const std::vector<std::pair<std::string, long long>>& EnumNames<CameraClearFlags>::Get() {
    static const std::vector<std::pair<std::string, long long>> names = {{"Skybox", 0}, {"SolidColor", 1}};
    return names;
}

namespace detail {

Matrix4x4 PerspectiveLH(float fovYDegrees, float aspect, float nearPlane, float farPlane) {
    float f = 1.0f / TanHalfFov(fovYDegrees);
    nearPlane = std::max(nearPlane, 1e-4f);
    // Far is kept beyond near because both depth terms divide by their difference.
    farPlane = std::max(farPlane, nearPlane * 1.001f);
    Matrix4x4 p;
    p.m[0][0] = f / std::max(aspect, 1e-4f);
    p.m[1][1] = f;
    // View space looks along +Z, as GL's normalised device space does: only depth needs remapping.
    p.m[2][2] = (farPlane + nearPlane) / (farPlane - nearPlane);
    p.m[3][2] = -2 * farPlane * nearPlane / (farPlane - nearPlane);
    // Clip w becomes the view-space z, so the later divide shrinks things with distance.
    p.m[2][3] = 1;
    p.m[3][3] = 0;
    return p;
}

// The result is not divided by w; the caller does that with wOut when it needs to.
Vector3 MultiplyHomogeneous(const Matrix4x4& m, Vector3 p, float* wOut) {
    float x = m.m[0][0] * p.x + m.m[1][0] * p.y + m.m[2][0] * p.z + m.m[3][0];
    float y = m.m[0][1] * p.x + m.m[1][1] * p.y + m.m[2][1] * p.z + m.m[3][1];
    float z = m.m[0][2] * p.x + m.m[1][2] * p.y + m.m[2][2] * p.z + m.m[3][2];
    float w = m.m[0][3] * p.x + m.m[1][3] * p.y + m.m[2][3] * p.z + m.m[3][3];
    if (wOut) *wOut = w;
    return {x, y, z};
}

}  // namespace detail

Camera::~Camera() {
    if (systemSlot >= 0)
        if (RenderSystem* rs = RenderSystem::FindCurrent()) rs->Remove(this);
}

Camera* Camera::main() {
    RenderSystem* rs = RenderSystem::FindCurrent();
    return rs ? rs->currentCamera() : nullptr;
}

float Camera::aspect() const {
    return float(Screen::width()) / float(Screen::height());
}
int Camera::pixelWidth() const {
    return Screen::width();
}
int Camera::pixelHeight() const {
    return Screen::height();
}

Matrix4x4 Camera::worldToCameraMatrix() const {
    Quaternion q = transform()->rotation();
    Vector3 p = transform()->position();
    Vector3 axes[3] = {q * Vector3::right(), q * Vector3::up(), q * Vector3::forward()};
    Matrix4x4 v;
    for (int row = 0; row < 3; ++row) {
        v.m[0][row] = axes[row].x;
        v.m[1][row] = axes[row].y;
        v.m[2][row] = axes[row].z;
        // Projecting the negated position on each axis undoes the translation: an unrotated camera
        // at z = -10 stores 10 here, so the world origin lands at z = 10.
        v.m[3][row] = -Vector3::Dot(axes[row], p);
    }
    return v;
}

Matrix4x4 Camera::projectionMatrix() const {
    return detail::PerspectiveLH(fieldOfView, aspect(), nearClipPlane, farClipPlane);
}

Ray Camera::ScreenPointToRay(Vector3 screenPoint) const {
    float t = TanHalfFov(fieldOfView);
    float nx = 2 * screenPoint.x / float(pixelWidth()) - 1;
    float ny = 2 * screenPoint.y / float(pixelHeight()) - 1;
    Vector3 local{nx * t * aspect(), ny * t, 1};
    Quaternion q = transform()->rotation();
    // The ray starts on the near plane, not at the camera's position.
    Vector3 origin = transform()->position() + q * (local * nearClipPlane);
    return Ray{origin, (q * local).normalized()};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    Vector3 c = worldToCameraMatrix().MultiplyPoint(world);
    float t = TanHalfFov(fieldOfView);
    // Avoids a division by zero in the camera's own plane; the returned z is still the real one.
    float z = std::fabs(c.z) < 1e-6f ? 1e-6f : c.z;
    float nx = c.x / (z * t * aspect());
    float ny = c.y / (z * t);
    return {(nx + 1) * 0.5f * float(pixelWidth()), (ny + 1) * 0.5f * float(pixelHeight()), c.z};
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screenPoint) const {
    float t = TanHalfFov(fieldOfView);
    float nx = 2 * screenPoint.x / float(pixelWidth()) - 1;
    float ny = 2 * screenPoint.y / float(pixelHeight()) - 1;
    float z = screenPoint.z;
    Vector3 local{nx * t * aspect() * z, ny * t * z, z};
    return transform()->position() + transform()->rotation() * local;
}

void Camera::OnEnable() {
    enableStamp = ++g_enableCounter;
    if (RenderSystem* rs = RenderSystem::Current()) rs->Add(this);
}

void Camera::OnDisable() {
    if (RenderSystem* rs = RenderSystem::FindCurrent()) rs->Remove(this);
}

ENGINE_REGISTER_CLASS(Camera);

}  // namespace engine
