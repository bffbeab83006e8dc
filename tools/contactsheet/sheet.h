// A contact sheet: pictures shrunk by a whole factor and laid out in rows, left to right, on a dark
// background with a gap between them, so thirty screenshots can be compared at a glance.
#pragma once

#include <string>
#include <vector>

#include "engine/render/frame_pixels.h"

namespace contactsheet {

// Each picture is shrunk by `shrink` (the mean of each shrink x shrink block) into a cell the size of
// the largest shrunk picture; `columns` cells a row, `gap` pixels between cells and around the sheet.
engine::FramePixels Compose(const std::vector<engine::FramePixels>& pictures, int columns, int shrink,
                            int gap);

// Reads a PNG as RGBA8; false (with `error` set) when it cannot be read.
bool ReadPng(const std::string& file, engine::FramePixels& out, std::string& error);

}  // namespace contactsheet
