// Pictures: .png files decoded to RGBA8 textures (Sprites wrap them; see resources.cpp).
#include <stb_image.h>

#include "engine/content/asset_loader.h"
#include "engine/content/texture.h"

namespace engine {
namespace {

std::unique_ptr<Object> LoadPng(const std::string& fullPath, std::string& error) {
    int width = 0, height = 0, channels = 0;
    // The last argument asks for four channels whatever the file holds, so the buffer is width *
    // height * 4 bytes: a 2 x 3 picture gives 24.
    stbi_uc* data = stbi_load(fullPath.c_str(), &width, &height, &channels, 4);
    if (!data) {
        const char* reason = stbi_failure_reason();
        error = std::string("not a readable PNG picture (") + (reason ? reason : "unknown reason") + ")";
        return nullptr;
    }
    std::vector<uint8_t> pixels(data, data + size_t(width) * size_t(height) * 4);
    stbi_image_free(data);
    return std::make_unique<Texture2D>(width, height, std::move(pixels));
}

// Its initialiser runs at program start and registers the loader; the value itself is not read.
[[maybe_unused]] const bool registered =
    RegisterAssetLoader(".png", AssetKind::Picture, Texture2D::StaticClass(), &LoadPng);

}  // namespace
}  // namespace engine
