// The first lines of every shader. The sources themselves are one GLSL for both APIs: only the version
// differs, and ES fragment shaders need a default float precision (highp, to match desktop output up to
// rounding).
#pragma once

namespace engine {

inline const char* ShaderHeader(bool es) {
    return es ? "#version 300 es\nprecision highp float;\n" : "#version 330 core\n";
}

}  // namespace engine
