// The engine's one OpenGL header: libepoxy on the desktop (it loads desktop OpenGL and OpenGL ES alike,
// so --gles needs no other loader), the GLES 3 headers on the web (WebGL2). Include it before any other
// GL header. The calls below smooth over what the two APIs spell differently.
#pragma once

#if defined(__EMSCRIPTEN__)
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif

namespace engine::gl {

// True on an OpenGL ES context (the web, and the desktop under --gles).
inline bool IsES() {
#if defined(__EMSCRIPTEN__)
    return true;
#else
    return !epoxy_is_desktop_gl();
#endif
}

// The current context's version times ten: 33 for OpenGL 3.3, 30 for OpenGL ES 3.0.
inline int Version() {
#if defined(__EMSCRIPTEN__)
    return 30;  // WebGL2
#else
    return epoxy_gl_version();
#endif
}

// glClearDepth is desktop OpenGL only; ES names it glClearDepthf.
inline void ClearDepth(float depth) {
#if defined(__EMSCRIPTEN__)
    glClearDepthf(depth);
#else
    if (IsES())
        glClearDepthf(depth);
    else
        glClearDepth(depth);
#endif
}

}  // namespace engine::gl
