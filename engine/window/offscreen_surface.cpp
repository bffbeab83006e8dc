/*
 * Tries a windowless EGL context first and builds an offscreen SDL window if that fails.
 */
#include "engine/window/offscreen_surface.h"

#include "engine/window/window.h"

namespace engine {

std::unique_ptr<GLSurface> CreateOffscreenSurface(int width, int height, std::string& error) {
    std::string eglError;
    if (auto egl = OffscreenGLContext::Create(width, height, eglError)) return egl;
    WindowDef def;
    def.width = width;
    def.height = height;
    def.offscreen = true;
    def.vsync = false;
    std::string sdlError;
    if (auto w = Window::Create(def, sdlError)) return w;
    // Both attempts failed by now, so the message carries both reasons.
    error = "EGL surfaceless: " + eglError + "; SDL offscreen: " + sdlError;
    return nullptr;
}

}  // namespace engine
