/*
 * One size shared by the whole process: SetSize(0, 720) stores 1 x 720, so dividing by either
 * stays defined.
 */
#include "engine/render/screen.h"

#include <algorithm>

namespace engine {
namespace {
int g_width = 540;
int g_height = 1170;
}  // namespace

int Screen::width() {
    return g_width;
}
int Screen::height() {
    return g_height;
}
void Screen::SetSize(int width, int height) {
    g_width = std::max(1, width);
    g_height = std::max(1, height);
}

}  // namespace engine
