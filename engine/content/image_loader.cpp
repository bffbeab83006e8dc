// Pictures: .png files decoded to RGBA8 textures (Sprites wrap them; see resources.cpp). Loading reads
// the header; the pixels are decoded at their first use (the content check decodes every picture).
#include <stb_image.h>

#include "engine/base/log.h"
#include "engine/content/asset_loader.h"
#include "engine/content/texture.h"

namespace engine {
namespace {

std::string Unreadable() {
    const char* reason = stbi_failure_reason();
    return std::string("not a readable PNG picture (") + (reason ? reason : "unknown reason") + ")";
}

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

void Texture2D::DecodePending() const {
    const std::string path = std::move(pendingPath_);
    pendingPath_.clear();
    int width = 0, height = 0, channels = 0;
    stbi_uc* data = stbi_load(path.c_str(), &width, &height, &channels, 4);
    if (!data || width != width_ || height != height_) {
        Log::Error("[CONTENT] " + path + ": " +
                   (data ? std::string("the picture changed size since it was loaded") : Unreadable()));
        if (data) stbi_image_free(data);
        return;
    }
    pixels_.assign(data, data + size_t(width) * size_t(height) * 4);
    stbi_image_free(data);
}

}  // namespace engine
