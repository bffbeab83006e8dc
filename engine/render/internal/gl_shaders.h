// The renderer's GLSL: one lit program (meshes) and one flat program (everything unlit), each built in
// variants by defines (renderer internals).
#pragma once

#include <cstdint>
#include <string>

#include "engine/render/internal/frame_data.h"

namespace engine {

// Each returns the linked program's GL name, or 0 with `error` set.
uint32_t LinkLitProgram(bool textured, std::string& error);
uint32_t LinkFlatProgram(FlatMode mode, std::string& error);

}  // namespace engine
