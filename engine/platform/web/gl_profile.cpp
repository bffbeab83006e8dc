// The browser's side: the page asks for WebGL 2, which is OpenGL ES 3.0; without it the window
// already failed to open.
#include "engine/platform/gl_profile.h"

namespace engine::GLProfile {
bool Supported(std::string&) {
    return true;
}
const char* ShaderHeader() {
    return "#version 300 es\nprecision highp float;\n";
}
}  // namespace engine::GLProfile
