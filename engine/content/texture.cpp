/*
 * Edits, drops and samples a texture's pixels; the waiting PNG path and the released flag decide
 * what the buffer holds.
 */
#include "engine/content/texture.h"

#include <algorithm>

namespace engine {

std::vector<uint8_t>& Texture2D::mutablePixels() {
    // Decoding must come before the edit, or a later pixels() call would overwrite it.
    if (!pendingPath_.empty()) DecodePending();
    if (released_) {
        pixels_.assign(size_t(std::max(width_, 0)) * size_t(std::max(height_, 0)) * 4, 0);
        released_ = false;
    }
    ++revision_;
    return pixels_;
}

void Texture2D::ReleasePixels() {
    decoding_ = {};  // a decode in flight ends into its own shared state
    pendingPath_.clear();
    // Swapping with an empty vector gives the memory back, where clear() would keep the capacity.
    std::vector<uint8_t>().swap(pixels_);
    released_ = true;
}

Color Texture2D::GetPixel(int x, int y) const {
    if (width_ <= 0 || height_ <= 0) return Color::clear();
    x = std::clamp(x, 0, width_ - 1);
    y = std::clamp(y, 0, height_ - 1);
    const std::vector<uint8_t>& all = pixels();
    // The buffer is empty after a release or a failed decode, though the size stays.
    if (all.size() < size_t(width_) * size_t(height_) * 4) return Color::clear();
    const uint8_t* p = &all[size_t(y * width_ + x) * 4];
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

Vector2 Sprite::size() const {
    const Texture2D* t = texture_.get();
    return t ? Vector2{float(t->width()), float(t->height())} : Vector2{};
}

ENGINE_REGISTER_CLASS(Texture2D);
ENGINE_REGISTER_CLASS(Sprite);

}  // namespace engine
