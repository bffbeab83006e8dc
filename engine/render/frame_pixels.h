// FramePixels: RGBA8 pixels read back from a drawn frame, top row first.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/vector.h"

namespace engine {

struct FramePixels {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;  // width * height * 4, top row first

    bool empty() const { return width <= 0 || height <= 0; }
    // The pixel at (x, y), y from the top; (0, 0, 0, 0) outside.
    Color At(int x, int y) const;
    // Writes a PNG; false (and `error` set) on failure.
    bool WritePng(const std::string& path, std::string& error) const;
};

}  // namespace engine
