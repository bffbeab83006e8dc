/*
 * Opens an SDL window with its GL context and turns SDL events into engine input, pause and quit
 * state. PollEvents drains SDL's queue into Handle, and HandleSynthetic feeds the same function
 * with hand-made events. Handle passes fingers and keys to the sink, ForwardToInput unless
 * replaced, and window events set the flags that UpdatePause combines into wantsPause_. The finger
 * slots are shared: FingerId fills them, Handle checks them to drop unknown fingers, and
 * UpdatePause empties them when the window goes away. FrameClock and ParseWindowSize stand apart
 * and touch no window.
 */
#include "engine/platform/gl.h"
// The GL header first: it must precede any other GL header.

#include "engine/window/window.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#if defined(__SANITIZE_ADDRESS__)
#include <dlfcn.h>
#include <link.h>
#endif

#include "engine/base/log.h"
#include "engine/input/screen.h"

namespace engine {
namespace {

// Under the leak checker only: destroying a GL window makes SDL unload the GL driver, which strands the
// driver's one-time allocations as "leaks" with unreadable stacks. Pinned driver modules stay loaded to
// the end, where the checker finds those allocations reachable.
void PinGLDriverModules() {
#if defined(__SANITIZE_ADDRESS__)
    // Visits the modules loaded right now, so it has to run while the driver is still loaded,
    // before SDL_DestroyWindow.
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void*) {
            const char* n = info->dlpi_name;
            // RTLD_NOLOAD loads nothing new: it only finds a module already present, and
            // RTLD_NODELETE then keeps that one mapped whatever is closed later.
            if (n &&
                (std::strstr(n, "_dri.so") || std::strstr(n, "libgallium") || std::strstr(n, "libEGL_mesa") ||
                 std::strstr(n, "libGLX_mesa") || std::strstr(n, "libLLVM")))
                dlopen(n, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
            // Zero continues the walk; any other value would stop it at this module.
            return 0;
        },
        nullptr);
#endif
}

// The three ranges are mapped by offset, so KeyCode must keep its letters, digits and function
// keys consecutive and in SDL's order. SDLK_c - SDLK_a is 2, which gives the KeyCode two after A.
// Keys not listed become None.
KeyCode ToKeyCode(SDL_Keycode k) {
    if (k >= SDLK_a && k <= SDLK_z) return KeyCode(int(KeyCode::A) + (k - SDLK_a));
    if (k >= SDLK_0 && k <= SDLK_9) return KeyCode(int(KeyCode::Alpha0) + (k - SDLK_0));
    if (k >= SDLK_F1 && k <= SDLK_F12) return KeyCode(int(KeyCode::F1) + (k - SDLK_F1));
    switch (k) {
        case SDLK_SPACE:
            return KeyCode::Space;
        case SDLK_RETURN:
            return KeyCode::Return;
        case SDLK_ESCAPE:
            return KeyCode::Escape;
        case SDLK_TAB:
            return KeyCode::Tab;
        case SDLK_BACKSPACE:
            return KeyCode::Backspace;
        case SDLK_LEFT:
            return KeyCode::LeftArrow;
        case SDLK_RIGHT:
            return KeyCode::RightArrow;
        case SDLK_UP:
            return KeyCode::UpArrow;
        case SDLK_DOWN:
            return KeyCode::DownArrow;
        case SDLK_LSHIFT:
            return KeyCode::LeftShift;
        case SDLK_RSHIFT:
            return KeyCode::RightShift;
        case SDLK_LCTRL:
            return KeyCode::LeftControl;
        case SDLK_RCTRL:
            return KeyCode::RightControl;
        default:
            return KeyCode::None;
    }
}

}  // namespace

// Runs inside Window::Handle, once per translated event. Coordinates go on unchanged, in drawable
// pixels with y going down.
void ForwardToInput(const WindowInputEvent& e) {
    using T = WindowInputEvent::Type;
    switch (e.type) {
        case T::FingerDown:
            Input::InjectFingerDown(e.finger, e.x, e.y);
            break;
        case T::FingerMove:
            Input::InjectFingerMove(e.finger, e.x, e.y);
            break;
        case T::FingerUp:
            Input::InjectFingerUp(e.finger, e.x, e.y);
            break;
        case T::CancelAllFingers:
            Input::InjectCancelAllFingers();
            break;
        case T::KeyDown:
            // None stands for a key that ToKeyCode does not map; such an event reaches the sink
            // for its keyName, but there is nothing to inject.
            if (e.keyCode != KeyCode::None) Input::InjectKeyDown(e.keyCode);
            break;
        case T::KeyUp:
            if (e.keyCode != KeyCode::None) Input::InjectKeyUp(e.keyCode);
            break;
    }
}

// Acquires video, window and context in that order, and each failure releases what came before it.
// The error text is built before the cleanup, because later SDL calls may replace what
// SDL_GetError returns.
std::unique_ptr<Window> Window::Create(const WindowDef& def, std::string& error) {
    // One code path for mouse and touch: the mouse arrives as finger 0 (see PollEvents).
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "1");
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    // A hint never overrides SDL_VIDEODRIVER from the environment.
    if (def.offscreen && !SDL_WasInit(SDL_INIT_VIDEO)) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    // SDL counts these initialisations, so this one is paired with exactly one SDL_QuitSubSystem:
    // on a failure path below, or in the destructor.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("SDL video does not start: ") + SDL_GetError();
        return nullptr;
    }
    // Asks which driver really runs instead of trusting def.offscreen: the environment may have
    // chosen offscreen by itself, or video may have been started earlier with another driver.
    const char* driver = SDL_GetCurrentVideoDriver();
    bool offscreen = driver && std::string(driver) == "offscreen";

    const bool es = RequestedGLApi() == GLApi::ES30;
    // GL attributes must be set before SDL_CreateWindow, since the window's pixel format is chosen
    // from them.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, es ? 0 : 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                        es ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (def.resizable) flags |= SDL_WINDOW_RESIZABLE;
#if defined(__EMSCRIPTEN__)
    // The page gives the canvas its shape and its pixels (capped below the device's ratio) and passes
    // size changes on (window/web/page_bridge.cpp): SDL must not follow the browser window itself.
    flags = SDL_WINDOW_OPENGL;
#endif
    // A zero or negative size becomes 1, so def.width = 0 asks for a window one point wide.
    int w = std::max(1, def.width), h = std::max(1, def.height);
    SDL_Window* win =
        SDL_CreateWindow(def.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
    if (!win) {
        error = std::string("no window: ") + SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    SDL_GLContext ctx = SDL_GL_CreateContext(win);
    if (!ctx) {
        error = std::string("no ") + GLApiName(RequestedGLApi()) + " context: " + SDL_GetError();
        SDL_DestroyWindow(win);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    SDL_GL_MakeCurrent(win, ctx);
    if (def.vsync && !offscreen)
        SDL_GL_SetSwapInterval(1);
    else
        SDL_GL_SetSwapInterval(0);

    // The constructor is private, so std::make_unique cannot be used here. From this point the
    // object owns the window, and its destructor does the cleanup.
    std::unique_ptr<Window> out(new Window());
    out->window_ = win;
    // Needs window_ set, because the drawable size is read from it. This gives Screen its size
    // before any event; later changes come through SIZE_CHANGED in Handle.
    Screen::SetSize(out->drawableWidth(), out->drawableHeight());
    out->context_ = ctx;
    out->offscreen_ = offscreen;
#if defined(__EMSCRIPTEN__)
    out->firstFingerOnly_ = true;  // a phone's second finger must not aim or press
#endif
    // The window may have opened minimised, so the flag starts from its real state instead of
    // waiting for an event.
    Uint32 shown = SDL_GetWindowFlags(win);
    out->minimized_ = (shown & SDL_WINDOW_MINIMIZED) != 0;
    return out;
}

// The order matters: ContextDestroyed runs while the context still exists, the context goes before
// its window, and the driver modules are pinned before destroying the window can unload them.
Window::~Window() {
    ContextDestroyed();
    if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    PinGLDriverModules();
    if (window_) SDL_DestroyWindow(static_cast<SDL_Window*>(window_));
    // Only the video part: audio may still be running on SDL.
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool Window::MakeCurrent() {
    auto* win = static_cast<SDL_Window*>(window_);
    auto ctx = static_cast<SDL_GLContext>(context_);
    // Both are compared, since the same context can be current on a different window. When nothing
    // would change, the switch is skipped.
    if (SDL_GL_GetCurrentContext() == ctx && SDL_GL_GetCurrentWindow() == win) return true;
    return SDL_GL_MakeCurrent(win, ctx) == 0;
}

// Pixels, not screen points: a 540-point window on a display with ratio 2 gives 1080. Never below
// 1, so sizes and finger positions are not scaled by zero.
int Window::drawableWidth() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(static_cast<SDL_Window*>(window_), &w, &h);
    return std::max(1, w);
}

int Window::drawableHeight() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(static_cast<SDL_Window*>(window_), &w, &h);
    return std::max(1, h);
}

void Window::Present() {
    SDL_GL_SwapWindow(static_cast<SDL_Window*>(window_));
}

// Calls Handle directly, not through SDL's queue, so the sink and the flags have seen the event
// when this returns. Closing shows up in the result of the next PollEvents.
void Window::HandleSynthetic(const SyntheticEvent& ev) {
    using Kind = SyntheticEvent::Kind;
    SDL_Event e{};
    switch (ev.kind) {
        case Kind::FingerDown:
        case Kind::FingerMotion:
        case Kind::FingerUp:
            e.type = ev.kind == Kind::FingerDown ? SDL_FINGERDOWN
                     : ev.kind == Kind::FingerUp ? SDL_FINGERUP
                                                 : SDL_FINGERMOTION;
            e.tfinger.touchId = SDL_TouchID(ev.touchId);
            e.tfinger.fingerId = SDL_FingerID(ev.fingerId);
            e.tfinger.x = ev.x;
            e.tfinger.y = ev.y;
            break;
        default:
            e.type = SDL_WINDOWEVENT;
            // Handle ignores window events that carry another window's id, so the event has to
            // name this one.
            e.window.windowID = SDL_GetWindowID(static_cast<SDL_Window*>(window_));
            e.window.event = ev.kind == Kind::FocusLost     ? SDL_WINDOWEVENT_FOCUS_LOST
                             : ev.kind == Kind::FocusGained ? SDL_WINDOWEVENT_FOCUS_GAINED
                             : ev.kind == Kind::Minimized   ? SDL_WINDOWEVENT_MINIMIZED
                             : ev.kind == Kind::Restored    ? SDL_WINDOWEVENT_RESTORED
                                                            : SDL_WINDOWEVENT_CLOSE;
            break;
    }
    Handle(&e);
}

// Empties the whole queue even after a close request, so input behind it still reaches the sink.
// quit_ is not reset, so once false, the result stays false.
bool Window::PollEvents() {
    awayDuringPoll_ = false;
    SDL_Event e;
    while (SDL_PollEvent(&e))
        Handle(&e);
    return !quit_;
}

// Returns the slot index as the id. With two fingers down as 0 and 1, lifting the first frees slot
// 0, and the next new finger becomes 0 while the other stays 1. A release of an unknown finger
// also gets an id, but its slot stays free.
int Window::FingerId(int64_t touch, int64_t finger, bool release) {
    // SDL's finger ids can be large and arbitrary: hand out small ones, reused once a finger lifts.
    int free = -1;
    // The search goes on past a free slot, because the finger may already hold a later one.
    for (size_t i = 0; i < fingers_.size(); ++i) {
        FingerSlot& s = fingers_[i];
        if (s.used && s.touch == touch && s.finger == finger) {
            if (release) s.used = false;
            return int(i);
        }
        if (!s.used && free < 0) free = int(i);
    }
    if (free < 0) {
        fingers_.push_back({touch, finger, false});
        free = int(fingers_.size() - 1);
    }
    fingers_[size_t(free)] = {touch, finger, !release};
    return free;
}

void Window::Handle(const void* event) {
    const SDL_Event& e = *static_cast<const SDL_Event*>(event);
    auto* win = static_cast<SDL_Window*>(window_);
    switch (e.type) {
        case SDL_QUIT:
            quit_ = true;
            break;
        case SDL_WINDOWEVENT:
            if (e.window.windowID != SDL_GetWindowID(win)) break;
            switch (e.window.event) {
                case SDL_WINDOWEVENT_CLOSE:
                    quit_ = true;
                    break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    focused_ = false;
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    focused_ = true;
                    break;
                case SDL_WINDOWEVENT_MINIMIZED:
                case SDL_WINDOWEVENT_HIDDEN:
                    minimized_ = true;
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_SHOWN:
                case SDL_WINDOWEVENT_MAXIMIZED:
                    minimized_ = false;
                    break;
                // SDL sends this for changes made by the user and for those made by
                // SDL_SetWindowSize, so a size set by zapper_resize arrives here too.
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    Screen::SetSize(drawableWidth(), drawableHeight());
                    break;
                default:
                    break;
            }
            UpdatePause();
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            WindowInputEvent out;
            out.type = e.type == SDL_FINGERDOWN ? WindowInputEvent::Type::FingerDown
                       : e.type == SDL_FINGERUP ? WindowInputEvent::Type::FingerUp
                                                : WindowInputEvent::Type::FingerMove;
            bool release = e.type == SDL_FINGERUP;
            // Read before FingerId changes the slots: `known` is whether this finger is already
            // down, `anyDown` whether at least one is.
            bool known = false, anyDown = false;
            for (auto& s : fingers_) {
                known |= s.used && s.touch == int64_t(e.tfinger.touchId) &&
                         s.finger == int64_t(e.tfinger.fingerId);
                anyDown |= s.used;
            }
            // A motion of a finger we never saw go down (the mouse hovering) is not a touch.
            if (e.type == SDL_FINGERMOTION && !known) break;
            // With one finger only, the others neither go down nor lift.
            if (firstFingerOnly_ && (e.type == SDL_FINGERDOWN ? anyDown : !known)) break;
            out.finger = FingerId(int64_t(e.tfinger.touchId), int64_t(e.tfinger.fingerId), release);
            // SDL gives finger positions as fractions of the window: 0.5 across a drawable 1080
            // pixels wide becomes 540.
            out.x = e.tfinger.x * float(drawableWidth());
            out.y = e.tfinger.y * float(drawableHeight());
            if (sink_) sink_(out);
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // Holding a key makes SDL repeat its key-down; only the first is passed on.
            if (e.key.repeat) break;
            WindowInputEvent out;
            out.type =
                e.type == SDL_KEYDOWN ? WindowInputEvent::Type::KeyDown : WindowInputEvent::Type::KeyUp;
            out.keyCode = ToKeyCode(e.key.keysym.sym);
            out.keyName = SDL_GetKeyName(e.key.keysym.sym);
            if (sink_) sink_(out);
            break;
        }
        // Mouse events are not used: with the mouse-to-touch hint the mouse also arrives as finger 0, and
        // events a touch screen synthesises (which == SDL_TOUCH_MOUSEID) would count twice.
        default:
            break;
    }
}

// Runs after each event of this window and acts only when the answer changes, so losing focus and
// then being minimised cancels the fingers once.
void Window::UpdatePause() {
    bool want = !focused_ || minimized_;
    // Set before the early return and kept until the next poll: focus lost and regained within one
    // poll leaves wantsPause_ false but this true.
    if (want) awayDuringPoll_ = true;
    if (want == wantsPause_) return;
    wantsPause_ = want;
    // Fingers down when the window goes away would never see their release.
    if (want && sink_) {
        WindowInputEvent cancel;
        cancel.type = WindowInputEvent::Type::CancelAllFingers;
        // The slots are emptied along with the cancel, so a finger still held on return is
        // unknown: its motion is ignored until it goes down again.
        fingers_.clear();
        sink_(cancel);
    }
}

// Real time counts only between two unpaused calls. With a nominal 1/60, calls at 0 s, 0.02 s, 5 s
// (paused) and 5.03 s give 1/60, 0.02, 1/60 and 1/60. last_ moves on during a pause too.
double FrameClock::Next(bool paused) {
    Clock::time_point now = Clock::now();
    double out = nominal_;
    if (started_ && !paused && !wasPaused_) out = std::chrono::duration<double>(now - last_).count();
    started_ = true;
    wasPaused_ = paused;
    last_ = now;
    return out;
}

// On failure width and height keep their old values.
bool ParseWindowSize(const std::string& text, int& width, int& height) {
    int w = 0, h = 0;
    char x = 0, rest = 0;
    // The fourth conversion catches trailing text: "540x1170" converts 3 items, "540x1170p"
    // converts 4 and "540x" only 2, so just the first passes.
    if (std::sscanf(text.c_str(), "%d%c%d%c", &w, &x, &h, &rest) != 3 || (x != 'x' && x != 'X')) return false;
    if (w < 1 || h < 1 || w > 16384 || h > 16384) return false;
    width = w;
    height = h;
    return true;
}

}  // namespace engine
