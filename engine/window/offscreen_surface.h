// The best offscreen surface this machine offers, for screenshots, GL tests and benchmarks: EGL
// surfaceless first, else an SDL window under the offscreen video driver. It lives beside the window
// because the fallback is one.
#pragma once

#include <memory>
#include <string>

#include "engine/platform/gl_context.h"

namespace engine {

// A current context of the requested GL (RequestedGLApi) drawing into a width x height framebuffer;
// null (and `error` set) when neither way gives one.
std::unique_ptr<GLSurface> CreateOffscreenSurface(int width, int height, std::string& error);

}  // namespace engine
