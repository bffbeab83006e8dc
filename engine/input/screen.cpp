/*
 * Holds the one drawable size, in pixels, that input.cpp reads to flip window y into y up.
 */
#include "engine/input/screen.h"

#include <algorithm>

namespace engine::Screen {
namespace {
int g_width = kDefaultWidth;
int g_height = kDefaultHeight;
}  // namespace

int width() {
    return g_width;
}
int height() {
    return g_height;
}

void SetSize(int width, int height) {
    g_width = std::max(1, width);
    g_height = std::max(1, height);
}

}  // namespace engine::Screen
