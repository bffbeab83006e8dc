// Input: fingers (touch and mouse unified), keyboard keys for development shortcuts, and the queue
// that feeds them. The window layer, the script runner and tests all inject events through the same
// calls; events wait in a queue and take effect in the next Input phase of the frame (InputSystem),
// before time advances. Main thread only.
//
//   engine::Input::InjectFingerDown(0, 270, 600);    // window pixels, y down, as SDL reports them
//   engine::Input::InjectFingerMove(0, 370, 600);
//   engine::Input::InjectFingerUp(0, 370, 600);
//   if (engine::Input::GetKeyDown(engine::KeyCode::J)) ...
//
// Positions handed out (Finger, FingerEvent, gestures, UI) are screen pixels with the origin at the
// bottom-left corner and y up. Pixels are those of Screen::width()/height() (drawable pixels: a
// high-density window layer converts before injecting).
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/math/vector.h"

namespace engine {

// clang-format off
enum class KeyCode {
    None,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
    Space, Return, Escape, Tab, Backspace,
    LeftArrow, RightArrow, UpArrow, DownArrow,
    LeftShift, RightShift, LeftControl, RightControl,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Count  // not a key
};
// clang-format on

// One finger on the screen (a touch, or the mouse while its button is down).
struct Finger {
    int64_t id = 0;
    Vector2 position;       // screen pixels, y up
    Vector2 startPosition;  // where it went down
};

// What happened to a finger, as the input system hands it to the UI and the gestures, in order.
struct FingerEvent {
    enum class Type { Down, Move, Up, Cancel };
    Type type = Type::Down;
    int64_t id = 0;
    Vector2 position;  // screen pixels, y up
    Vector2 delta;     // movement since the previous event of this finger (Move only)
};

namespace Input {

// ---- feeding (window layer, scripts, tests) ----
// x, y in window pixels with y down. A Down for a finger already down first cancels it; Move and Up
// of an unknown finger are ignored.
void InjectFingerDown(int64_t id, float x, float y);
void InjectFingerMove(int64_t id, float x, float y);
void InjectFingerUp(int64_t id, float x, float y);
// Every finger is lifted without effect (the window lost focus).
void InjectCancelAllFingers();
void InjectKeyDown(KeyCode key);
void InjectKeyUp(KeyCode key);

// Finger ids at and above this value are reserved for injected script input (UI::Tap, drags).
inline constexpr int64_t kScriptFingerBase = int64_t(1) << 40;

// ---- reading (game code) ----
// True while the key is held / in the frame it went down / in the frame it went up.
bool GetKey(KeyCode key);
bool GetKeyDown(KeyCode key);
bool GetKeyUp(KeyCode key);
// The fingers down now, in the order they went down.
const std::vector<Finger>& fingers();
int touchCount();

// ---- engine internals ----
// Listeners hear every finger event in the Input phase, in order (the UI system, the gestures).
using FingerListener = std::function<void(const FingerEvent&)>;
int AddFingerListener(FingerListener listener);
void RemoveFingerListener(int id);
// Applies every queued event: the InputSystem calls it once per frame, at the start of the frame.
void ProcessQueuedEvents();

}  // namespace Input
}  // namespace engine
