// Pictures: .png files decoded to RGBA8 textures (Sprites wrap them; see resources.cpp). Loading reads
// the header; the pixels are decoded at their first use (the content check decodes every picture).
#include <stb_image.h>

#include "engine/base/background_jobs.h"
#include "engine/base/log.h"
#include "engine/content/asset_loader.h"
#include "engine/content/texture.h"

namespace engine {
namespace {

// stb_image keeps only its latest failure, so this must run right after the call that failed.
std::string Unreadable() {
    const char* reason = stbi_failure_reason();
    return std::string("not a readable PNG picture (") + (reason ? reason : "unknown reason") + ")";
}

// Checks only the header, so damaged pixel data passes here and shows up in DecodePending.
std::unique_ptr<Object> LoadPng(const std::string& fullPath, std::string& error) {
    int width = 0, height = 0, channels = 0;
    if (!stbi_info(fullPath.c_str(), &width, &height, &channels)) {
        error = Unreadable();
        return nullptr;
    }
    if (width <= 0 || height <= 0) {
        error = "a PNG picture with no pixels";
        return nullptr;
    }
    return Texture2D::FromPngFile(width, height, fullPath);
}

void DecodeAll(Object& picture) {
    (void)static_cast<Texture2D&>(picture).pixels();
}

[[maybe_unused]] const bool registered =
    RegisterAssetLoader(".png", AssetKind::Picture, Texture2D::StaticClass(), &LoadPng, &DecodeAll);

}  // namespace

std::unique_ptr<Texture2D> Texture2D::FromPngFile(int width, int height, std::string path) {
    auto t = std::make_unique<Texture2D>();
    t->width_ = width;
    t->height_ = height;
    t->pendingPath_ = std::move(path);
    return t;
}

Texture2D::Decoded Texture2D::DecodePng(const std::string& path) {
    Decoded d;
    int channels = 0;
    stbi_uc* data = stbi_load(path.c_str(), &d.width, &d.height, &channels, 4);
    if (!data) {
        d.error = Unreadable();
        return d;
    }
    // Widening before multiplying keeps large sizes from overflowing int; a 2 by 3 picture copies
    // 24 bytes.
    d.pixels.assign(data, data + size_t(d.width) * size_t(d.height) * 4);
    stbi_image_free(data);
    return d;
}

void Texture2D::Prefetch() const {
    if (pendingPath_.empty() || decoding_.valid()) return;
    // The job owns a copy of the path and never touches this texture, which may be released or
    // destroyed meanwhile.
    decoding_ = BackgroundJobs::Submit<Decoded>([path = pendingPath_] { return DecodePng(path); });
}

void Texture2D::DecodePending() const {
    // The path is taken before decoding, so a failed picture is logged once and later reads return
    // empty pixels.
    const std::string path = std::move(pendingPath_);
    // A moved-from string has no guaranteed value, and pixels() takes an empty path to mean
    // decoded.
    pendingPath_.clear();
    Decoded d = decoding_.valid() ? decoding_.get() : DecodePng(path);
    decoding_ = {};
    // width_ and height_ came from the header at load and GetPixel indexes by them, so another
    // size is refused.
    if (d.error.empty() && (d.width != width_ || d.height != height_))
        d.error = "the picture changed size since it was loaded";
    if (!d.error.empty()) {
        Log::Error("[CONTENT] " + path + ": " + d.error);
        return;
    }
    pixels_ = std::move(d.pixels);
}

}  // namespace engine
