// TextCache: text runs rasterised once with SDL_ttf (DejaVu Sans) into white-on-transparent textures,
// kept while they are drawn and dropped after a while unused (renderer internals; no GL here).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/font.h"
#include "engine/render/texture.h"

namespace engine {

class TextCache {
public:
    TextCache();
    ~TextCache();

    // The texture of `text` at `pixelSize`, lines broken at `wrapWidth` pixels (0: only at '\n') and
    // aligned left, centre or right within the block. Null for empty text or when no font loads.
    const Texture2D* Get(const std::string& text, int pixelSize, bool bold, int wrapWidth, int hAlign);
    // Drops what was not used for `maxIdleFrames` calls of EndFrame.
    void EndFrame(int maxIdleFrames = 120);
    size_t size() const { return entries_.size(); }

private:
    struct Entry {
        std::unique_ptr<Texture2D> texture;
        int64_t lastUsed = 0;
    };
    std::unordered_map<std::string, Entry> entries_;
    int64_t frame_ = 0;
};

namespace detail {
// SDL_ttf rasterisation shared by the cache and MeasureText: RGBA pixels (white, alpha = coverage).
bool RasteriseText(const std::string& text, int pixelSize, bool bold, int wrapWidth, int hAlign, int& w,
                   int& h, std::vector<uint8_t>* rgba);
}  // namespace detail

}  // namespace engine
