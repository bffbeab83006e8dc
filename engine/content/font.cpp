/*
 * Turns UTF-8 text into pixel sizes and RGBA bitmaps with SDL_ttf. Both public functions take
 * their font from one process-wide store, which starts SDL_ttf at the first request and keeps a
 * handle per size and weight. A single unwrapped line is measured by asking the font for its
 * extent; text with breaks or a wrap width is rendered just for its size, so layout and drawing
 * break lines alike. The store takes no lock, so calls must not overlap across threads.
 */
#include "engine/content/font.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>

#include "engine/base/log.h"

namespace engine {
namespace {

const char* const kFontPaths[2] = {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                                   "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"};

// Fonts stay open for the process: opening one costs more than a frame and sizes repeat.
struct Fonts {
    bool initialised = false;
    // Set at the first failure and not cleared: later calls return null at once, so the error is
    // logged one time and not per frame.
    bool failed = false;
    std::map<std::pair<int, bool>, TTF_Font*> open;

    // The fonts are closed before TTF_Quit, which shuts down the library they depend on.
    ~Fonts() {
        for (auto& [key, font] : open)
            TTF_CloseFont(font);
        if (initialised) TTF_Quit();
    }

    TTF_Font* Get(int size, bool bold) {
        if (failed) return nullptr;
        if (!initialised) {
            if (TTF_Init() != 0) {
                Log::Error(std::string("[FONT] SDL_ttf does not start: ") + TTF_GetError() +
                           "; no text is drawn");
                failed = true;
                return nullptr;
            }
            initialised = true;
        }
        auto key = std::make_pair(size, bold);
        auto it = open.find(key);
        if (it != open.end()) return it->second;
        TTF_Font* f = TTF_OpenFont(kFontPaths[bold ? 1 : 0], size);
        // Without the bold file, bold text falls back to the regular face, stored under the bold
        // key so the search is not repeated.
        if (!f && bold) f = TTF_OpenFont(kFontPaths[0], size);
        if (!f) {
            Log::Error(std::string("[FONT] cannot open the font ") + kFontPaths[0] + ": " + TTF_GetError() +
                       " (install fonts-dejavu-core); no text is drawn");
            failed = true;
            return nullptr;
        }
        open[key] = f;
        return f;
    }
};

Fonts& TheFonts() {
    static Fonts fonts;
    return fonts;
}

// Rounds to a whole pixel size and keeps it in 4..512: 13.5 gives 14, 1 gives 4 and 900 gives 512.
int ClampSize(float size) {
    return std::clamp(int(std::lround(size)), 4, 512);
}

}  // namespace

bool RasteriseText(const std::string& text, int pixelSize, bool bold, int wrapWidth, int hAlign, int& w,
                   int& h, std::vector<uint8_t>* rgba) {
    w = h = 0;
    if (text.empty()) return false;
    TTF_Font* font = TheFonts().Get(ClampSize(float(pixelSize)), bold);
    if (!font) return false;
    // Alignment is state of the shared font, left over from the previous caller, so it is set
    // before each render.
    TTF_SetFontWrappedAlign(font, hAlign == 0
                                      ? TTF_WRAPPED_ALIGN_LEFT
                                      : (hAlign == 1 ? TTF_WRAPPED_ALIGN_CENTER : TTF_WRAPPED_ALIGN_RIGHT));
    SDL_Surface* s = TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), SDL_Color{255, 255, 255, 255},
                                                    uint32_t(std::max(0, wrapWidth)));
    if (!s) return false;
    // TTF surfaces are ARGB8888 with a pitch that may exceed w * 4: convert, then copy row by row.
    SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(s);
    if (!c) return false;
    w = c->w;
    h = c->h;
    if (rgba) {
        rgba->resize(size_t(w) * size_t(h) * 4);
        SDL_LockSurface(c);
        for (int y = 0; y < h; ++y)
            std::memcpy(rgba->data() + size_t(y) * size_t(w) * 4,
                        static_cast<uint8_t*>(c->pixels) + y * c->pitch, size_t(w) * 4);
        SDL_UnlockSurface(c);
    }
    SDL_FreeSurface(c);
    return true;
}

Vector2 MeasureText(const std::string& text, float fontSize, bool bold, float wrapWidth) {
    int size = ClampSize(fontSize);
    if (text.empty()) return {};
    if (wrapWidth <= 0 && text.find('\n') == std::string::npos) {
        TTF_Font* font = TheFonts().Get(size, bold);
        int w = 0, h = 0;
        if (!font || TTF_SizeUTF8(font, text.c_str(), &w, &h) != 0) return {};
        return {float(w), float(h)};
    }
    int w = 0, h = 0;
    // `size` is already clamped, and clamping it again changes nothing. On failure w and h are 0,
    // which gives the (0, 0) result.
    RasteriseText(text, size, bold, int(wrapWidth), 0, w, h, nullptr);
    return {float(w), float(h)};
}

}  // namespace engine
