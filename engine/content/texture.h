// Texture2D: an RGBA8 picture in memory (decoded from PNG by the content loaders, or made at run time);
// the renderer uploads it on first use. A picture of the content is loaded as its header (its size) and
// decoded when its pixels are first read, so a start decodes only what it draws. Sprite: a rectangle of
// a texture as the UI draws it.
#pragma once

#include <cstdint>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/vector.h"
#include "engine/object/class_info.h"

namespace engine {

class Texture2D : public Object {
    ENGINE_CLASS(Texture2D, Object)

    Texture2D() = default;
    Texture2D(int width, int height, std::vector<uint8_t> rgba)
        : width_(width), height_(height), pixels_(std::move(rgba)) {}
    // A PNG file of that size, decoded on first use.
    static std::unique_ptr<Texture2D> FromPngFile(int width, int height, std::string path);

    int width() const { return width_; }
    int height() const { return height_; }
    // Row-major from the top row, 4 bytes per pixel (empty once released). A file that cannot be
    // decoded at first use (it changed since it was loaded) is logged and gives no pixels.
    const std::vector<uint8_t>& pixels() const {
        if (!pendingPath_.empty()) DecodePending();
        return pixels_;
    }
    // After ReleasePixels the picture starts again from transparent pixels.
    std::vector<uint8_t>& mutablePixels();
    bool decoded() const { return pendingPath_.empty(); }
    // Starts decoding a picture not decoded yet on a worker thread; its first read then waits for it.
    // The renderer calls it for every picture of a frame before it draws.
    void Prefetch() const;
    // Frees the copy in memory (the renderer does so once the picture is on the GPU, where asked to);
    // the size stays, GetPixel reads transparent.
    void ReleasePixels();
    bool pixelsReleased() const { return released_; }
    // Bumped when the pixels change, so the renderer knows to upload again.
    uint32_t revision() const { return revision_; }
    Color GetPixel(int x, int y) const;  // y from the top; clamped to the edges

    // Renderer-side handle (0: not uploaded yet). Only the renderer writes it.
    uint32_t gpuHandle = 0;
    uint32_t gpuRevision = 0;

private:
    void DecodePending() const;  // in image_loader.cpp, beside the PNG decoder

    int width_ = 0;
    int height_ = 0;
    mutable std::vector<uint8_t> pixels_;
    mutable std::string pendingPath_;  // the PNG file not decoded yet
    struct Decoded {
        int width = 0, height = 0;
        std::vector<uint8_t> pixels;
        std::string error;
    };
    static Decoded DecodePng(const std::string& path);
    mutable std::future<Decoded> decoding_;
    uint32_t revision_ = 1;
    bool released_ = false;
};

class Sprite : public Object {
    ENGINE_CLASS(Sprite, Object)

    Sprite() = default;
    explicit Sprite(Ref<Texture2D> texture) : texture_(texture) {}

    Texture2D* texture() const { return texture_.get(); }
    Ref<Texture2D> textureRef() const { return texture_; }
    // Pixel size of the sprite (the whole texture).
    Vector2 size() const;

private:
    Ref<Texture2D> texture_;
};

}  // namespace engine
