// Window: the game's SDL2 window with its GL context (OpenGL 3.3 core, or ES 3.0 when RequestedGLApi
// says so) — portrait, resizable, high-DPI aware. With offscreen set (or SDL_VIDEODRIVER=offscreen) SDL
// renders through EGL with no X server.
//
// One frame of the program's loop (a FrameLoop, engine/window/main_loop.h, runs it on every platform):
//     auto window = Window::Create({.width = w, .height = h}, error);
//     world.GetSystem<RenderSystem>().SetSurface(window.get());
//     // fingers and keys go to engine::Input (ForwardToInput) unless another sink is set
//     FrameClock clock;                            // these live in the FrameLoop, across frames
//     HostPause hostPause;                         // engine/world/host_pause.h
//     bool RunOneFrame() {
//         if (!window->PollEvents()) return false;  // the player closed the window
//         hostPause.Follow(world, window->wantsPause());
//         world.RunFrame(clock.Next(world.paused()));
//         window->Present();
//         return true;
//     }
//     // then, in Finish: world.Quit();
//
// The window stands above the world and knows nothing of it: it reports focus loss and minimising
// (wantsPause) and closing, and the program's loop pauses the world. FrameClock throws the paused
// time away.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/input/input.h"
#include "engine/platform/gl_context.h"

namespace engine {

struct WindowDef {
    std::string title = "Zapper";
    int width = 540;  // screen points (the drawable may be larger on high-DPI displays)
    int height = 1170;
    bool resizable = true;
    bool offscreen = false;  // use SDL's offscreen video driver (EGL, no display needed)
    bool vsync = true;
};

// Input as the window hands it over: fingers (real touches and the mouse, which SDL reports as a
// finger) in drawable pixels with y going down from the top, keys (those KeyCode names; others come
// as KeyCode::None with SDL's name), and a cancel of every finger when the window loses focus.
struct WindowInputEvent {
    enum class Type { FingerDown, FingerMove, FingerUp, CancelAllFingers, KeyDown, KeyUp };
    Type type = Type::FingerDown;
    int finger = 0;  // small id, stable while the finger is down (the mouse is finger 0)
    float x = 0, y = 0;
    KeyCode keyCode = KeyCode::None;
    std::string keyName;  // SDL's name ("J", "Space"), for logs
};
using WindowInputSink = std::function<void(const WindowInputEvent&)>;
// The default sink: hands the event to engine::Input (applied in the next Input phase).
void ForwardToInput(const WindowInputEvent& event);

class Window final : public GLSurface {
public:
    // Null (and `error` set) when no window or no context of the requested GL can be made.
    static std::unique_ptr<Window> Create(const WindowDef& def, std::string& error);
    ~Window() override;

    // Handles every pending event: input goes to the sink, focus and minimising set wantsPause.
    // Returns false once closing the window was asked for.
    bool PollEvents();
    void SetInputSink(WindowInputSink sink) { sink_ = sink ? std::move(sink) : ForwardToInput; }
    // Only the first finger down is passed on until it lifts (a phone's browser: one-finger play).
    void SetFirstFingerOnly(bool only) { firstFingerOnly_ = only; }

    // True while the window is unfocused or minimised: the loop should pause the world.
    bool wantsPause() const {
#if defined(__EMSCRIPTEN__)
        // A hidden tab runs no frames, so its hiding and showing arrive in one poll: the frame after them
        // still pauses, or the time away would count as one long frame.
        if (awayDuringPoll_) return true;
#endif
        return wantsPause_;
    }
    bool isOffscreen() const {
        return offscreen_;
    }

    bool MakeCurrent() override;
    int drawableWidth() const override;
    int drawableHeight() const override;
    uint32_t framebuffer() const override {
        return 0;
    }
    void Present() override;
    const char* kind() const override {
        return offscreen_ ? "offscreen window" : "window";
    }

    // A platform event made by hand (tests, scripted input), sent through the same translation as real
    // ones: fingers at normalised window coordinates (0..1), focus, minimising, closing.
    struct SyntheticEvent {
        enum class Kind {
            FingerDown,
            FingerMotion,
            FingerUp,
            FocusLost,
            FocusGained,
            Minimized,
            Restored,
            Close
        };
        Kind kind = Kind::FingerDown;
        int64_t touchId = 0, fingerId = 0;
        float x = 0, y = 0;
    };
    void HandleSynthetic(const SyntheticEvent& event);

private:
    Window() = default;
    void Handle(const void* sdlEvent);
    void UpdatePause();
    int FingerId(int64_t touch, int64_t finger, bool release);

    void* window_ = nullptr;   // SDL_Window*
    void* context_ = nullptr;  // SDL_GLContext
    WindowInputSink sink_ = ForwardToInput;
    bool offscreen_ = false;
    bool firstFingerOnly_ = false;
    bool focused_ = true;
    bool minimized_ = false;
    bool wantsPause_ = false;
    bool awayDuringPoll_ = false;  // wanted a pause at some point of the last PollEvents
    bool quit_ = false;
    struct FingerSlot {
        int64_t touch, finger;
        bool used;
    };
    std::vector<FingerSlot> fingers_;
};

// Real time between frames for World::RunFrame. The first frame after a pause (and the very first frame)
// gets one nominal frame instead of the time that passed, so resuming never jumps the game forward.
class FrameClock {
public:
    explicit FrameClock(double nominalSeconds = 1.0 / 60.0) : nominal_(nominalSeconds) {}
    // Seconds since the previous call; `paused` tells whether the world is paused now.
    double Next(bool paused);

private:
    using Clock = std::chrono::steady_clock;
    double nominal_;
    Clock::time_point last_{};
    bool started_ = false;
    bool wasPaused_ = false;
};

// Parses "WxH" (e.g. "540x1170"); false for anything else or sizes outside 1..16384.
bool ParseWindowSize(const std::string& text, int& width, int& height);

}  // namespace engine
