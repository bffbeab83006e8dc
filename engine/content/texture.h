// Texture2D: an RGBA8 picture in memory (decoded from PNG by the content loaders, or made at run time);
// the renderer uploads it on first use. Sprite: a rectangle of a texture as the UI draws it.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/math/vector.h"
#include "engine/object/class_info.h"

namespace engine {

class Texture2D : public Object {
    ENGINE_CLASS(Texture2D, Object)

    Texture2D() = default;
    Texture2D(int width, int height, std::vector<uint8_t> rgba)
        : width_(width), height_(height), pixels_(std::move(rgba)) {}

    int width() const { return width_; }
    int height() const { return height_; }
    // Row-major from the top row, 4 bytes per pixel (empty once released).
    const std::vector<uint8_t>& pixels() const { return pixels_; }
    // After ReleasePixels the picture starts again from transparent pixels.
    std::vector<uint8_t>& mutablePixels();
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
    int width_ = 0;
    int height_ = 0;
    std::vector<uint8_t> pixels_;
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
