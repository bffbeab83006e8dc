// What the page (app/web/page/zapper.html) calls in the program: the canvas's new size in pixels, after
// a rotation or a resize, given as the window's size so the frame and the input follow it.
#include <SDL.h>
#include <emscripten.h>

extern "C" EMSCRIPTEN_KEEPALIVE void zapper_resize(int width, int height) {
    SDL_Window* window = SDL_GL_GetCurrentWindow();
    if (!window || width < 1 || height < 1) return;
    SDL_SetWindowSize(window, width, height);
}
