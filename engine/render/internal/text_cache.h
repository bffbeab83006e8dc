// TextCache: text runs rasterised once (content/font.h) into white-on-transparent textures,
// kept while they are drawn and dropped after a while unused (renderer internals; no GL here).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/content/texture.h"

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

}  // namespace engine
