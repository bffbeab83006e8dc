/*
 * Reads single pixels of a captured frame and saves it as a PNG. Encoding finishes before the file
 * is opened, so a failed encode leaves an existing file alone.
 */
#include "engine/render/frame_pixels.h"

#include <stb_image_write.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

namespace engine {

Color FramePixels::At(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return Color::clear();
    // Four bytes per pixel, row by row: in an image 10 wide, (2, 1) starts at byte 48.
    const uint8_t* p = &rgba[(size_t(y) * size_t(width) + size_t(x)) * 4];
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

bool FramePixels::WritePng(const std::string& path, std::string& error) const {
    if (empty()) {
        error = "the image is empty";
        return false;
    }
    // Encoded in memory and written here: stb's own file writer ignores write and close errors, so a
    // full disk would pass for a saved picture.
    std::vector<unsigned char> png;
    auto append = [](void* context, void* data, int size) {
        auto* out = static_cast<std::vector<unsigned char>*>(context);
        out->insert(out->end(), static_cast<unsigned char*>(data), static_cast<unsigned char*>(data) + size);
    };
    if (!stbi_write_png_to_func(append, &png, width, height, 4, rgba.data(), width * 4)) {
        error = "cannot encode " + path + " as PNG";
        return false;
    }
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        error = "cannot write " + path + ": " + std::strerror(errno);
        return false;
    }
    bool written = std::fwrite(png.data(), 1, png.size(), f) == png.size() && std::fflush(f) == 0;
    // Saved before fclose, which may change errno; the file is closed even when the write failed.
    int writeErrno = errno;
    bool closed = std::fclose(f) == 0;
    if (!written || !closed) {
        // If the write passed, the failure came from fclose and errno is still its own.
        error = "cannot write " + path + ": " + std::strerror(written ? errno : writeErrno);
        return false;
    }
    return true;
}

}  // namespace engine
