// GLRenderer: draws a FrameData with OpenGL 3.3 core (renderer internals; the only place, with the
// surfaces, that calls GL). Its GL objects live in the context that was current at Create.
#pragma once

#include <memory>
#include <string>

#include "engine/render/frame_pixels.h"
#include "engine/render/internal/frame_data.h"
#include "engine/render/render_system.h"

namespace engine {

class GLRenderer {
public:
    // Compiles the shaders in the current context; null (and `error` set) on failure. `context` tells
    // whether the context still lives when the renderer is destroyed.
    static std::unique_ptr<GLRenderer> Create(std::weak_ptr<const int> context, std::string& error);
    ~GLRenderer();

    void Draw(const FrameData& frame, uint32_t framebuffer, RenderStats& stats);
    // Pictures uploaded from now on drop their copy in memory (RenderSystem::SetReleaseUploadedPixels).
    void SetReleaseUploadedPixels(bool release);
    bool ReadPixels(uint32_t framebuffer, int width, int height, FramePixels& out);

    struct State;

private:
    GLRenderer();
    std::unique_ptr<State> s_;
};

}  // namespace engine
