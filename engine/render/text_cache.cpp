/*
 * Finds text textures by a key of all rasterising parameters, making them on a miss; Get stamps
 * entries with a frame counter that EndFrame advances to age them out.
 */
#include "engine/render/internal/text_cache.h"

#include "engine/content/font.h"

namespace engine {

TextCache::TextCache() = default;
TextCache::~TextCache() = default;

const Texture2D* TextCache::Get(const std::string& text, int pixelSize, bool bold, int wrapWidth,
                                int hAlign) {
    if (text.empty()) return nullptr;
    // Size 24, bold, wrap 0, hAlign 1 and "Hi" give "24b0a1|Hi".
    std::string key = std::to_string(pixelSize) + (bold ? "b" : "r") + std::to_string(wrapWidth) + "a" +
                      std::to_string(hAlign) + "|" + text;
    auto it = entries_.find(key);
    if (it == entries_.end()) {
        int w = 0, h = 0;
        std::vector<uint8_t> rgba;
        Entry e;
        if (RasteriseText(text, pixelSize, bold, wrapWidth, hAlign, w, h, &rgba))
            e.texture = std::make_unique<Texture2D>(w, h, std::move(rgba));
        // A failed rasterisation is stored too, as a null texture, so it is not retried while the
        // entry lives.
        it = entries_.emplace(std::move(key), std::move(e)).first;
    }
    it->second.lastUsed = frame_;
    return it->second.texture.get();
}

void TextCache::EndFrame(int maxIdleFrames) {
    ++frame_;
    // Sweeps every 30th call: with 120 idle frames, an entry stamped 5 survives 120 and goes at
    // 150.
    if (frame_ % 30 != 0) return;
    for (auto it = entries_.begin(); it != entries_.end();)
        if (frame_ - it->second.lastUsed > maxIdleFrames)
            it = entries_.erase(it);
        else
            ++it;
}

}  // namespace engine
