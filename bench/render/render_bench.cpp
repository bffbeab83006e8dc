// Frame cost of the robot arena through the engine against a bare GL program drawing the same scene,
// under Mesa's software renderer, offscreen at 540 x 1170; and the time from process start to the
// first presented frame for both.
//
//   bench_render              Google Benchmark runs (engine and bare, 20 / 100 / 500 robots)
//   bench_render --report [FRAMES [COUNTS]]   engine/bare frames in alternating blocks, one line per
//                             robot count (default 20,100,250,500,1000):
//                             "robots=N engine_ms=X bare_ms=Y ratio=R ratio_q1=A ratio_q3=B pairs=P"
//                             then, without COUNTS, "startup_ms=A bare_startup_ms=B"
//   bench_render --passes FRAMES COUNTS   the engine's processor time per pass at each robot count
//   bench_render --images DIR [N]   writes DIR/engine.png and DIR/bare.png of N robots
//   bench_render --first-frame engine|bare   (internal) start, present one frame, report, exit
#include <epoxy/gl.h>

#include <SDL.h>
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bench/render/bare_renderer.h"
#include "bench/render/engine_scene.h"
#include "bench/render/robots.h"
#include "engine/base/log.h"
#include "engine/platform/gl_context.h"
#include "engine/render/render_system.h"
#include "engine/window/window.h"

// Handed to posix_spawn so that the child inherits the variables main sets.
extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

std::vector<int> ParseCounts(const char* list) {
    std::vector<int> out;
    for (const char* p = list; *p;) {
        out.push_back(std::max(1, std::atoi(p)));
        const char* comma = std::strchr(p, ',');
        if (!comma) break;
        p = comma + 1;
    }
    return out;
}

// Takes a copy because it sorts. An even count yields the upper middle value, so {1, 2, 3, 4}
// gives 3; an empty list gives 0.
double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// Creates the one context on the first call and shares it from then on. Failure ends the process,
// so callers need no check.
engine::GLSurface& Offscreen() {
    static std::unique_ptr<engine::OffscreenGLContext> ctx = [] {
        std::string error;
        auto c = engine::OffscreenGLContext::Create(bench::kWidth, bench::kHeight, error);
        if (!c) {
            std::fprintf(stderr, "bench_render: no offscreen GL context: %s\n", error.c_str());
            std::exit(1);
        }
        return c;
    }();
    return *ctx;
}

// ---- Google Benchmark ----

void BM_EngineFrame(benchmark::State& state) {
    engine::GLSurface& surface = Offscreen();
    bench::EngineScene scene(int(state.range(0)), &surface);
    int f = 0;
    for (auto _ : state) {
        scene.Frame(f++);
        glFinish();
    }
}
BENCHMARK(BM_EngineFrame)->Arg(20)->Arg(100)->Arg(500)->Arg(1000)->Unit(benchmark::kMillisecond);

void BM_BareFrame(benchmark::State& state) {
    engine::GLSurface& surface = Offscreen();
    surface.MakeCurrent();
    bench::BareRenderer bare(int(state.range(0)));
    int f = 0;
    for (auto _ : state) {
        bare.Frame(f++, surface.framebuffer());
        glFinish();
    }
}
BENCHMARK(BM_BareFrame)->Arg(20)->Arg(100)->Arg(500)->Arg(1000)->Unit(benchmark::kMillisecond);

// ---- interleaved report ----

// Engine and bare frames in alternating blocks (A B, then B A), each pair of blocks giving one ratio of
// their medians: the median of those ratios is the figure, their quartiles its spread, so a burst of
// load on the machine moves one pair, not the result.
constexpr int kBlockFrames = 5;

void ReportFrames(int robots, int frames) {
    engine::GLSurface& surface = Offscreen();
    bench::EngineScene scene(robots, &surface);
    surface.MakeCurrent();
    bench::BareRenderer bare(robots);
    auto block = [&](bool engineTurn, int first, std::vector<double>& ms) {
        std::vector<double> one;
        for (int f = first; f < first + kBlockFrames; ++f) {
            Clock::time_point t0 = Clock::now();
            if (engineTurn)
                scene.Frame(f);
            else
                bare.Frame(f, surface.framebuffer());
            glFinish();
            one.push_back(Ms(Clock::now() - t0));
        }
        ms.insert(ms.end(), one.begin(), one.end());
        return Median(one);
    };
    std::vector<double> warm;
    block(true, 0, warm), block(false, 0, warm);
    std::vector<double> engineMs, bareMs, ratios;
    for (int pair = 0, f = kBlockFrames; pair * kBlockFrames < frames; ++pair, f += kBlockFrames) {
        double e = 0, b = 0;
        if (pair % 2 == 0) {
            e = block(true, f, engineMs);
            b = block(false, f, bareMs);
        } else {
            b = block(false, f, bareMs);
            e = block(true, f, engineMs);
        }
        ratios.push_back(e / b);
    }
    double e = Median(engineMs), b = Median(bareMs);
    std::sort(ratios.begin(), ratios.end());
    auto quartile = [&](size_t q) {
        return ratios[std::min(ratios.size() - 1, q * (ratios.size() - 1) / 4)];
    };
    std::printf("robots=%d engine_ms=%.3f bare_ms=%.3f ratio=%.3f ratio_q1=%.3f ratio_q3=%.3f pairs=%zu\n",
                robots, e, b, Median(ratios), quartile(1), quartile(3), ratios.size());
    std::fflush(stdout);
}

// Where the engine's frame goes at this count: processor time per pass (every thread), mean over frames.
void ReportPasses(int robots, int frames) {
    engine::GLSurface& surface = Offscreen();
    bench::EngineScene scene(robots, &surface);
    for (int f = 0; f < 10; ++f)
        scene.Frame(f);
    engine::RenderSystem::profilePasses = true;
    double sum[int(engine::RenderPass::Count)] = {};
    engine::RenderSystem& rs = scene.world().GetSystem<engine::RenderSystem>();
    for (int f = 0; f < frames; ++f) {
        scene.Frame(10 + f);
        for (int p = 0; p < int(engine::RenderPass::Count); ++p)
            sum[p] += rs.stats().passMs[p];
    }
    engine::RenderSystem::profilePasses = false;
    std::printf("passes robots=%d", robots);
    for (int p = 0; p < int(engine::RenderPass::Count); ++p)
        std::printf(" %s_ms=%.3f", engine::ToString(engine::RenderPass(p)), sum[p] / frames);
    std::printf("\n");
}

// Both pictures side by side as PNGs, to see that the two halves draw the same scene.
int SaveImages(const std::string& dir, int robots) {
    engine::GLSurface& surface = Offscreen();
    std::string error;
    {
        // The block destroys the engine scene, which lets go of the surface, before the bare
        // renderer draws to it. Both halves draw frame 10, so the robots stand in the same poses.
        bench::EngineScene scene(robots, &surface);
        scene.Frame(10);
        engine::RenderSystem& rs = scene.world().GetSystem<engine::RenderSystem>();
        if (!rs.SaveScreenshot(dir + "/engine.png")) return 1;
        const engine::RenderStats& st = rs.stats();
        std::printf("engine: %d draw calls, %d triangles, %d instances\n", st.drawCalls, st.triangles,
                    st.meshInstances);
    }
    surface.MakeCurrent();
    bench::BareRenderer bare(robots);
    bare.Frame(10, surface.framebuffer());
    engine::FramePixels img;
    img.width = bench::kWidth;
    img.height = bench::kHeight;
    // Four bytes per pixel keep each row a multiple of four, so GL's default pack alignment adds
    // no padding.
    std::vector<uint8_t> raw(size_t(img.width * img.height * 4));
    glBindFramebuffer(GL_READ_FRAMEBUFFER, surface.framebuffer());
    glReadPixels(0, 0, img.width, img.height, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
    img.rgba.resize(raw.size());
    // GL returns the bottom row first while the image starts at the top, so output row 0 is copied
    // from row 1169 of the 1170.
    for (int y = 0; y < img.height; ++y)
        std::memcpy(&img.rgba[size_t(y * img.width * 4)], &raw[size_t((img.height - 1 - y) * img.width * 4)],
                    size_t(img.width * 4));
    return img.WritePng(dir + "/bare.png", error) ? 0 : 1;
}

// ---- start to first frame ----

// stdout is the parent's pipe: one byte says the first frame is out (teardown is not timed).
void SignalFirstFrame() {
    (void)!write(1, "F", 1);
}

// Runs in the child process. A failed start returns 1 without signalling, which the parent sees as
// a pipe closed with no byte. The parent accepts a byte of any value, so nothing else may reach
// stdout before the signal.
int FirstFrame(const std::string& which) {
    engine::Log::SetConsoleLevel(engine::LogLevel::Warning);
    if (which == "engine") {
        std::string error;
        auto window = engine::Window::Create(
            {.width = bench::kWidth, .height = bench::kHeight, .offscreen = true}, error);
        if (!window) return 1;
        bench::EngineScene scene(20, window.get());
        window->PollEvents();
        scene.Frame(0);
        glFinish();
        window->Present();
        SignalFirstFrame();
    } else {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        SDL_Window* w = SDL_CreateWindow("bare", 0, 0, bench::kWidth, bench::kHeight,
                                         SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI);
        if (!w) return 1;
        SDL_GLContext ctx = SDL_GL_CreateContext(w);
        if (!ctx) return 1;
        {
            // The enclosing block ends the renderer's life while the context it was built in still
            // exists.
            bench::BareRenderer bare(20);
            SDL_Event e;
            // Drains the event queue to match the PollEvents call on the engine path.
            while (SDL_PollEvent(&e)) {
            }
            // Framebuffer 0 is the window's own, the one the swap presents.
            bare.Frame(0, 0);
            glFinish();
            SDL_GL_SwapWindow(w);
            SignalFirstFrame();
        }
        SDL_GL_DeleteContext(ctx);
        SDL_DestroyWindow(w);
        SDL_Quit();
    }
    return 0;
}

// Starts this program again with --first-frame and measures until its first byte arrives. Gives
// milliseconds, or -1 when the pipe or spawn fails or the child ends without a byte.
double TimeFirstFrame(const char* self, const char* which) {
    int fds[2];
    if (pipe(fds) != 0) return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    char* argv[] = {const_cast<char*>(self), const_cast<char*>("--first-frame"), const_cast<char*>(which),
                    nullptr};
    // Taken just before the spawn, so process creation and library loading count towards the
    // startup time.
    Clock::time_point t0 = Clock::now();
    pid_t pid = 0;
    int rc = posix_spawn(&pid, self, &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent must drop its own write end, or the read below would block forever if the child
    // died without writing.
    close(fds[1]);
    if (rc != 0) {
        close(fds[0]);
        return -1;
    }
    char c = 0;
    ssize_t n = read(fds[0], &c, 1);
    double ms = Ms(Clock::now() - t0);
    close(fds[0]);
    int status = 0;
    // Reaps the child and waits out its teardown, so that one run cannot overlap the next; the
    // time is already taken.
    waitpid(pid, &status, 0);
    return n == 1 ? ms : -1;
}

}  // namespace

int main(int argc, char** argv) {
    setenv("LP_NUM_THREADS", "2", 0);
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    if (argc >= 3 && std::strcmp(argv[1], "--first-frame") == 0) {
        return FirstFrame(argv[2]);
    }
    if (argc >= 4 && std::strcmp(argv[1], "--passes") == 0) {
        for (int n : ParseCounts(argv[3]))
            ReportPasses(n, std::max(1, std::atoi(argv[2])));
        return 0;
    }
    if (argc >= 3 && std::strcmp(argv[1], "--images") == 0)
        return SaveImages(argv[2], argc >= 4 ? std::atoi(argv[3]) : 100);
    if (argc >= 2 && std::strcmp(argv[1], "--report") == 0) {
        engine::Log::SetConsoleLevel(engine::LogLevel::Warning);
        int frames = argc >= 3 ? std::max(kBlockFrames, std::atoi(argv[2])) : 200;
        std::vector<int> counts = {20, 100, 250, 500, 1000};
        if (argc >= 4) counts = ParseCounts(argv[3]);
        for (int n : counts)
            ReportFrames(n, frames);
        if (argc >= 4) return 0;  // counts asked for: frame costs only
        std::vector<double> engine, bare;
        for (int i = 0; i < 7; ++i) {
            engine.push_back(TimeFirstFrame("/proc/self/exe", "engine"));
            bare.push_back(TimeFirstFrame("/proc/self/exe", "bare"));
        }
        std::printf("startup_ms=%.1f bare_startup_ms=%.1f\n", Median(engine), Median(bare));
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
