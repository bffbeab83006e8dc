// The same robot arena drawn by a bare OpenGL 3.3 program: one merged mesh per robot drawn with one call
// each, the same per-pixel lighting, a gradient sky, one blob shadow per robot and the same UI quads.
#pragma once

#include <cstdint>
#include <memory>

namespace bench {

class BareRenderer {
public:
    // Builds its programs and buffers in the current context.
    explicit BareRenderer(int robots);
    ~BareRenderer();
    void Frame(int frame, uint32_t framebuffer);

    struct State;

private:
    std::unique_ptr<State> s_;
};

}  // namespace bench
