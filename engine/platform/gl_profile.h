// GLProfile: which OpenGL the current context speaks, as the renderer needs to know it: whether it
// can draw at all (OpenGL 3.3 core, or OpenGL ES 3.0 / WebGL 2) and the header its shaders start with
// (the sources are the same for both; only the #version line and ES's default precision differ).
#pragma once

#include <string>

namespace engine::GLProfile {
// False (and `error` set) when the current context is older than both.
bool Supported(std::string& error);
// "#version 330 core\n" or "#version 300 es\nprecision highp float;\n".
const char* ShaderHeader();
}  // namespace engine::GLProfile
