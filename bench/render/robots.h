// The robot-arena workload shared by the engine and bare halves of the render benchmark: N robots of
// about 330 lit triangles built from primitives, standing in a grid on an arena, swaying each frame.
#pragma once

#include <cmath>
#include <string>
#include <vector>

#include "engine/math/quaternion.h"

namespace bench {

struct RobotPart {
    const char* mesh;
    engine::Vector3 position, scale;
    int material;  // 0 body, 1 dark, 2 screen (emissive, tinted per robot)
};

inline const std::vector<RobotPart>& RobotParts() {
    static const std::vector<RobotPart> parts = {
        {"Cube", {0, 1.0f, 0}, {0.6f, 0.7f, 0.4f}, 0},                // torso
        {"Cube", {0, 1.65f, 0}, {0.7f, 0.5f, 0.5f}, 1},               // TV head
        {"Quad", {0, 1.65f, -0.26f}, {0.55f, 0.38f, 1}, 2},           // screen
        {"Cube", {-0.14f, 1.72f, -0.27f}, {0.08f, 0.08f, 0.04f}, 0},  // eyes
        {"Cube", {0.14f, 1.72f, -0.27f}, {0.08f, 0.08f, 0.04f}, 0},
        {"Cylinder", {-0.42f, 1.0f, 0}, {0.14f, 0.3f, 0.14f}, 0},  // arms
        {"Cylinder", {0.42f, 1.0f, 0}, {0.14f, 0.3f, 0.14f}, 0},
        {"Cylinder", {-0.16f, 0.33f, 0}, {0.16f, 0.33f, 0.16f}, 1},  // legs
        {"Cylinder", {0.16f, 0.33f, 0}, {0.16f, 0.33f, 0.16f}, 1},
        {"Cone", {0, 2.05f, 0}, {0.12f, 0.2f, 0.12f}, 1},  // antenna
    };
    return parts;
}

inline const engine::Color kBody{0.75f, 0.76f, 0.8f, 1};
inline const engine::Color kDark{0.22f, 0.23f, 0.27f, 1};
inline const engine::Color kArena{0.55f, 0.6f, 0.52f, 1};
inline engine::Color ScreenColor(int i) {
    static const engine::Color colors[] = {
        {0.2f, 0.9f, 0.4f, 1}, {1, 0.3f, 0.3f, 1}, {0.3f, 0.6f, 1, 1}, {1, 0.85f, 0.2f, 1}};
    return colors[i % 4];
}

// Where robot i of n stands and how it is turned at frame f: a grid filling the arena in front of the
// camera, each robot swaying.
struct Placement {
    engine::Vector3 position;
    engine::Quaternion rotation;
};
inline Placement RobotAt(int i, int n, int frame) {
    int cols = std::max(2, int(std::ceil(std::sqrt(n / 2.0))));
    int rows = (n + cols - 1) / cols;
    float x = -7.0f + 14.0f * (float(i % cols) + 0.5f) / float(cols);
    float z = -2.0f + 26.0f * (float(i / cols) + 0.5f) / float(std::max(1, rows));
    float yaw = 25.0f * std::sin(float(frame) * 0.05f + float(i) * 0.7f);
    return {{x, 0, z}, engine::Quaternion::Euler(0, yaw, 0)};
}

// Camera and light shared by both halves.
inline const engine::Vector3 kCameraPosition{0, 9, -12};
inline const engine::Vector3 kCameraTarget{0, 0, 8};
inline const engine::Vector3 kLightDirection{0.35f, -0.8f, 0.45f};
constexpr int kWidth = 540, kHeight = 1170;

}  // namespace bench

namespace bench {

// The UI drawn over the arena: a top bar, a level label, a progress bar, six remote keys with an icon
// texture, a radial charge ring and its count.
struct UiItem {
    float x, y, w, h;
    engine::Color color;
    bool icon;   // textured with the key icon
    float fill;  // < 1: a horizontal fill (progress) or, with radial, a ring sweep
    bool radial;
    const char* text;  // non-null: a text run (bold) of this pixel height in h
};

inline const std::vector<UiItem>& UiItems() {
    static const std::vector<UiItem> items = [] {
        std::vector<UiItem> v;
        v.push_back({0, 0, 540, 90, {0.1f, 0.1f, 0.15f, 0.8f}, false, 1, false, nullptr});
        v.push_back({20, 15, 260, 60, {1, 1, 1, 1}, false, 1, false, "LEVEL 12"});
        v.push_back({300, 35, 220, 20, {0.3f, 0.3f, 0.3f, 1}, false, 1, false, nullptr});
        v.push_back({300, 35, 220, 20, {0.2f, 0.9f, 0.3f, 1}, false, 0.6f, false, nullptr});
        for (int k = 0; k < 6; ++k)
            v.push_back({30.0f + float(k % 3) * 170,
                         900.0f + float(k / 3) * 120,
                         140,
                         100,
                         {1, 1, 1, 1},
                         true,
                         1,
                         false,
                         nullptr});
        v.push_back({420, 760, 100, 100, {1, 0.8f, 0.2f, 1}, false, 0.7f, true, nullptr});
        v.push_back({420, 760, 100, 100, {1, 1, 1, 1}, false, 1, false, "3"});
        return v;
    }();
    return items;
}

}  // namespace bench
