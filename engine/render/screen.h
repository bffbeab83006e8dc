// Screen: the size of what the game is drawn into, in drawable pixels (on high-DPI displays more than
// the window's size in screen points). The renderer sets it from its surface each drawn frame; headless
// runs keep the size the program set (540 x 1170 unless told otherwise).
#pragma once

namespace engine {

namespace Screen {
int width();
int height();
// Sizes below 1 are raised to 1.
void SetSize(int width, int height);
}  // namespace Screen

}  // namespace engine
