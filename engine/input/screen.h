// Screen: the size of the drawable area in pixels. The window layer sets it when the window is made or
// resized; headless runs keep 540 x 1170 unless told otherwise. Finger positions, pan deltas and UI
// rectangles are all in these pixels.
#pragma once

namespace engine::Screen {

int width();
int height();
// Sizes below 1 pixel are raised to 1. Not reset between worlds: the program sets it once at start.
void SetSize(int width, int height);

inline constexpr int kDefaultWidth = 540;
inline constexpr int kDefaultHeight = 1170;

}  // namespace engine::Screen
