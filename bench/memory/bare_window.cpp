// The memory baseline of a windowed run: a bare SDL + OpenGL 3.3 program (no engine, no content, no
// sound) drawing the 20-robot arena of bench/render in a window at 60 frames a second, for as many
// frames as the game is given. At the end it reports its resident memory:
//   bench_memory FRAMES   ->   rss_kb=R peak_rss_kb=P
// scripts/bench memory runs it beside the game itself.
#include <epoxy/gl.h>

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "bench/render/bare_renderer.h"
#include "bench/render/robots.h"
#include "engine/census/census.h"

int main(int argc, char** argv) {
    const int frames = argc >= 2 ? std::max(1, std::atoi(argv[1])) : 600;
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "bench_memory: SDL_Init failed: %s\n", SDL_GetError());
        return 1;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_Window* window = SDL_CreateWindow("bare", 0, 0, bench::kWidth, bench::kHeight,
                                          SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI);
    SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
    if (!context) {
        std::fprintf(stderr, "bench_memory: no GL window: %s\n", SDL_GetError());
        return 1;
    }
    SDL_GL_SetSwapInterval(1);
    {
        bench::BareRenderer bare(20);
        // Paced like the game's window: a frame every 1/60 s whether or not the driver waits for vsync.
        const Uint64 perFrame = SDL_GetPerformanceFrequency() / 60;
        Uint64 next = SDL_GetPerformanceCounter();
        for (int f = 0; f < frames; ++f) {
            SDL_Event e;
            while (SDL_PollEvent(&e)) {
            }
            bare.Frame(f, 0);
            SDL_GL_SwapWindow(window);
            next += perFrame;
            const Uint64 now = SDL_GetPerformanceCounter();
            if (now < next) SDL_Delay(Uint32((next - now) * 1000 / SDL_GetPerformanceFrequency()));
        }
        std::printf("rss_kb=%lld peak_rss_kb=%lld\n", (long long)(engine::ResidentMemoryBytes() / 1024),
                    (long long)(engine::PeakResidentMemoryBytes() / 1024));
    }
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
