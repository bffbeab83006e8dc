/*
 * Checks the current context's version and picks the matching shader header, both from what
 * libepoxy reports.
 */
#include "engine/platform/gl_profile.h"

#include <epoxy/gl.h>

namespace engine::GLProfile {

bool Supported(std::string& error) {
    int version = epoxy_gl_version();
    // The version is major times ten plus minor, so desktop 3.2 gives 32 and fails.
    if (epoxy_is_desktop_gl() ? version >= 33 : version >= 30) return true;
    error = std::string("OpenGL 3.3 core or OpenGL ES 3.0 is needed, the context offers ") +
            (epoxy_is_desktop_gl() ? "" : "ES ") + std::to_string(version);
    return false;
}

const char* ShaderHeader() {
    return epoxy_is_desktop_gl() ? "#version 330 core\n" : "#version 300 es\nprecision highp float;\n";
}

}  // namespace engine::GLProfile
