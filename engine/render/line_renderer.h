// LineRenderer: a ribbon through a list of points, turned to face the camera, coloured along its
// length by a gradient and with a width going from startWidth to endWidth (times widthMultiplier).
// Points are world positions with useWorldSpace, otherwise local to the object's transform.
#pragma once

#include <vector>

#include "engine/object/behaviour.h"
#include "engine/render/gradient.h"

namespace engine {

class LineRenderer : public Behaviour {
    ENGINE_CLASS(LineRenderer, Behaviour)

    LineRenderer() = default;
    ~LineRenderer() override;

    int positionCount() const { return int(positions_.size()); }
    // Growing adds points at the origin; shrinking drops the last ones.
    void SetPositionCount(int count);
    Vector3 GetPosition(int index) const;  // the origin (and an error) when out of range
    // Out of range: an error line, nothing changes.
    void SetPosition(int index, Vector3 position);
    void SetPositions(const std::vector<Vector3>& positions);
    const std::vector<Vector3>& positions() const { return positions_; }

    const Gradient& colorGradient() const { return colorGradient_; }
    void SetColorGradient(const Gradient& g) { colorGradient_ = g; }
    // The gradient's colour at each end; setting one replaces the gradient by a two-key one.
    Color startColor() const { return colorGradient_.Evaluate(0); }
    Color endColor() const { return colorGradient_.Evaluate(1); }
    void SetStartColor(Color c);
    void SetEndColor(Color c);

    float startWidth = 0.1f;  // metres
    float endWidth = 0.1f;
    float widthMultiplier = 1;
    bool useWorldSpace = true;

    // The points in world space.
    std::vector<Vector3> WorldPositions() const;

    void OnEnable() override;
    void OnDisable() override;

    static void Describe(ClassBuilder<LineRenderer>& c) {
        c.Field("positions", &LineRenderer::positions_);
        c.Field("colorGradient", &LineRenderer::colorGradient_);
        c.Field("startWidth", &LineRenderer::startWidth);
        c.Field("endWidth", &LineRenderer::endWidth);
        c.Field("widthMultiplier", &LineRenderer::widthMultiplier);
        c.Field("useWorldSpace", &LineRenderer::useWorldSpace);
    }

    int systemSlot = -1;

private:
    std::vector<Vector3> positions_{{0, 0, 0}, {0, 0, 1}};  // two points, as a new line has
    Gradient colorGradient_;
};

}  // namespace engine
