/*
 * Stores a line's points and gradient, checks indices on access and hands out the points in world
 * space. Enabling adds the line to the current render system; disabling or destroying it takes it
 * out again. Changing useWorldSpace leaves the stored points as they are: it only decides whether
 * WorldPositions applies the transform.
 */
#include "engine/render/line_renderer.h"

#include "engine/base/log.h"
#include "engine/object/game_object.h"
#include "engine/render/render_system.h"

namespace engine {

LineRenderer::~LineRenderer() {
    if (systemSlot >= 0)
        if (RenderSystem* rs = RenderSystem::FindCurrent()) rs->Remove(this);
}

void LineRenderer::SetPositionCount(int count) {
    // A negative count becomes 0, since the cast to size_t would turn -1 into a huge size.
    positions_.resize(size_t(std::max(0, count)));
}

Vector3 LineRenderer::GetPosition(int index) const {
    if (index < 0 || index >= positionCount()) {
        Log::Error("[RENDER] " + name() + ": line point " + std::to_string(index) + " of " +
                   std::to_string(positionCount()) + " does not exist");
        return {};
    }
    return positions_[size_t(index)];
}

void LineRenderer::SetPosition(int index, Vector3 position) {
    if (index < 0 || index >= positionCount()) {
        Log::Error("[RENDER] " + name() + ": SetPosition(" + std::to_string(index) + ") on a line of " +
                   std::to_string(positionCount()) + " points (raise positionCount first)");
        return;
    }
    positions_[size_t(index)] = position;
}

void LineRenderer::SetPositions(const std::vector<Vector3>& positions) {
    positions_ = positions;
}

void LineRenderer::SetStartColor(Color c) {
    // The other end is evaluated before the gradient is replaced, so it keeps its colour while the
    // keys in between are lost.
    colorGradient_ = Gradient::TwoColors(c, endColor());
}

void LineRenderer::SetEndColor(Color c) {
    colorGradient_ = Gradient::TwoColors(startColor(), c);
}

std::vector<Vector3> LineRenderer::WorldPositions() const {
    if (useWorldSpace) return positions_;
    std::vector<Vector3> out;
    out.reserve(positions_.size());
    const Matrix4x4& m = transform()->localToWorldMatrix();
    for (Vector3 p : positions_)
        out.push_back(m.MultiplyPoint(p));
    return out;
}

void LineRenderer::OnEnable() {
    if (RenderSystem* rs = RenderSystem::Current()) rs->Add(this);
}

void LineRenderer::OnDisable() {
    if (RenderSystem* rs = RenderSystem::FindCurrent()) rs->Remove(this);
}

ENGINE_REGISTER_CLASS(LineRenderer);

}  // namespace engine
