// The browser's side: the only GL there is the page's WebGL 2 canvas (the window). A context without
// a surface (headless screenshots, GL tests) does not exist in a browser or under node.
#include "engine/platform/gl_context.h"

namespace engine {

std::unique_ptr<OffscreenGLContext> OffscreenGLContext::Create(int, int, std::string& error) {
    error = "no offscreen OpenGL in WebAssembly (only the page's canvas)";
    return nullptr;
}

OffscreenGLContext::~OffscreenGLContext() {
    ContextDestroyed();
}

void OffscreenGLContext::Resize(int width, int height) {
    width_ = width;
    height_ = height;
}

bool OffscreenGLContext::MakeCurrent() {
    return false;
}

}  // namespace engine
