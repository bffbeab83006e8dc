/*
 * Averages pictures down onto one RGBA sheet and loads the pictures that go on it. Compose first
 * measures every picture to find the cell size, then sizes and fills the sheet, then writes the
 * shrunk pixels into the cells. ReadPng fills the same pixel struct through stb_image, so its
 * results can go straight into Compose.
 */
#include "tools/contactsheet/sheet.h"

#include <stb/stb_image.h>

#include <algorithm>
#include <cstring>

namespace contactsheet {

namespace {
constexpr uint8_t kBackground[4] = {24, 26, 34, 255};
}

engine::FramePixels Compose(const std::vector<engine::FramePixels>& pictures, int columns, int shrink,
                            int gap) {
    engine::FramePixels sheet;
    if (pictures.empty() || columns < 1 || shrink < 1 || gap < 0) return sheet;
    int cellW = 0, cellH = 0;
    for (const engine::FramePixels& p : pictures) {
        // Whole division drops leftover pixels at the right and bottom: 1283 wide at shrink 4
        // gives 320. A picture smaller than shrink comes out as 0 and leaves its cell plain
        // background.
        cellW = std::max(cellW, p.width / shrink);
        cellH = std::max(cellH, p.height / shrink);
    }
    const int n = int(pictures.size());
    // Fewer pictures than columns narrow the sheet, and rows round up: 5 pictures in 3 columns
    // give (5 + 2) / 3 = 2.
    const int cols = std::min(columns, n), rows = (n + cols - 1) / cols;
    sheet.width = gap + cols * (cellW + gap);
    sheet.height = gap + rows * (cellH + gap);
    sheet.rgba.resize(size_t(sheet.width) * size_t(sheet.height) * 4);
    for (size_t i = 0; i < sheet.rgba.size(); i += 4)
        std::memcpy(&sheet.rgba[i], kBackground, 4);
    for (int k = 0; k < n; ++k) {
        const engine::FramePixels& p = pictures[size_t(k)];
        const int left = gap + (k % cols) * (cellW + gap), top = gap + (k / cols) * (cellH + gap);
        for (int y = 0; y < p.height / shrink; ++y)
            for (int x = 0; x < p.width / shrink; ++x) {
                int sum[4] = {0, 0, 0, 0};
                for (int dy = 0; dy < shrink; ++dy)
                    for (int dx = 0; dx < shrink; ++dx) {
                        const size_t at =
                            (size_t(y * shrink + dy) * size_t(p.width) + size_t(x * shrink + dx)) * 4;
                        for (int c = 0; c < 4; ++c)
                            sum[c] += p.rgba[at + size_t(c)];
                    }
                const size_t to = (size_t(top + y) * size_t(sheet.width) + size_t(left + x)) * 4;
                for (int c = 0; c < 3; ++c)
                    sheet.rgba[to + size_t(c)] = uint8_t(sum[c] / (shrink * shrink));
                sheet.rgba[to + 3] = 255;
            }
    }
    return sheet;
}

bool ReadPng(const std::string& file, engine::FramePixels& out, std::string& error) {
    int w = 0, h = 0, channels = 0;
    // The last 4 asks for RGBA whatever the file holds, which the w * h * 4 copy below relies on.
    stbi_uc* data = stbi_load(file.c_str(), &w, &h, &channels, 4);
    if (!data) {
        error = file + ": " + (stbi_failure_reason() ? stbi_failure_reason() : "cannot be read");
        return false;
    }
    out.width = w;
    out.height = h;
    out.rgba.assign(data, data + size_t(w) * size_t(h) * 4);
    stbi_image_free(data);
    return true;
}

}  // namespace contactsheet
