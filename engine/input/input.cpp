/*
 * Queues injected input and plays it back in one batch per frame. The Inject calls only append to
 * the queue in the shared State; ProcessQueuedEvents later takes that queue and applies it in
 * order. Finger events update the finger list, then go out to the listeners and after them the
 * gestures, while key events just set the flags that the GetKey calls read. Down and up flags last
 * until the next ProcessQueuedEvents call.
 */
#include "engine/input/input.h"

#include <algorithm>
#include <array>

#include "engine/input/gestures.h"
#include "engine/input/input_system.h"
#include "engine/input/screen.h"
#include "engine/world/world.h"

namespace engine::Input {
namespace {

// The Inject calls fill this by position, so the field order matters.
struct RawEvent {
    enum class Kind { FingerDown, FingerMove, FingerUp, CancelAll, KeyDown, KeyUp };
    Kind kind;
    int64_t id = 0;
    Vector2 position;  // already y up
    KeyCode key = KeyCode::None;
};

constexpr size_t kKeys = size_t(KeyCode::Count);

struct State {
    std::vector<RawEvent> queue;
    std::vector<Finger> fingers;
    std::array<bool, kKeys> held{};
    std::array<bool, kKeys> down{};
    std::array<bool, kKeys> up{};
};

State& S() {
    static State s;
    return s;
}

struct Listener {
    int id;
    FingerListener fn;
};
std::vector<Listener>& Listeners() {
    static std::vector<Listener> l;
    return l;
}
int g_nextListener = 1;

// Listeners and their id counter sit outside State, so this reset leaves them registered.
[[maybe_unused]] const bool g_reset = OnResetClassState([] { S() = State{}; });

// With no current world the event just stays queued until something calls ProcessQueuedEvents.
void Enqueue(RawEvent e) {
    S().queue.push_back(e);
    // Events need an input system to be applied; the first one brings it into the current world.
    if (World* w = World::Current()) w->GetSystem<InputSystem>();
}

// Uses the height at injection time: with 1170, window y 600 becomes 570, and a later resize does
// not move queued events.
Vector2 FromWindow(float x, float y) {
    return {x, float(Screen::height()) - y};
}

// Out-of-range codes share slot 0, that of None, which keeps the array accesses in bounds.
size_t KeyIndex(KeyCode k) {
    size_t i = size_t(k);
    return i < kKeys ? i : 0;
}

// Because of the copy, a listener removed during the walk still hears this event, and one added
// first hears the next.
void Emit(const FingerEvent& e) {
    // Listeners may add or remove listeners; walk a copy.
    std::vector<Listener> snapshot = Listeners();
    for (auto& l : snapshot)
        l.fn(e);
    Gestures::Feed(e);
}

// The pointer goes stale as soon as a finger is added or removed.
Finger* FindFinger(int64_t id) {
    for (auto& f : S().fingers)
        if (f.id == id) return &f;
    return nullptr;
}

void RemoveFinger(int64_t id) {
    auto& v = S().fingers;
    std::erase_if(v, [id](const Finger& f) { return f.id == id; });
}

void Apply(const RawEvent& e) {
    using K = RawEvent::Kind;
    using T = FingerEvent::Type;
    switch (e.kind) {
        case K::FingerDown: {
            if (Finger* old = FindFinger(e.id)) {
                // The old position is copied out before RemoveFinger invalidates `old`; removing
                // first also means listeners no longer find the finger in fingers().
                FingerEvent c{T::Cancel, e.id, old->position, {}};
                RemoveFinger(e.id);
                Emit(c);
            }
            S().fingers.push_back({e.id, e.position, e.position});
            Emit({T::Down, e.id, e.position, {}});
            break;
        }
        case K::FingerMove:
        case K::FingerUp: {
            Finger* f = FindFinger(e.id);
            if (!f) break;
            Vector2 delta = e.position - f->position;
            // An Up at a new place first reports the last stretch: from (270, 570) to (370, 570)
            // gives Move with delta (100, 0), then Up. A Move without change emits nothing.
            if (delta.x != 0 || delta.y != 0) {
                f->position = e.position;
                Emit({T::Move, e.id, e.position, delta});
            }
            if (e.kind == K::FingerUp) {
                RemoveFinger(e.id);
                Emit({T::Up, e.id, e.position, {}});
            }
            break;
        }
        case K::CancelAll: {
            // Emptying the shared list first lets listeners see no fingers down, and the loop is
            // untouched by what they do.
            std::vector<Finger> all;
            all.swap(S().fingers);
            for (auto& f : all)
                Emit({T::Cancel, f.id, f.position, {}});
            break;
        }
        case K::KeyDown: {
            size_t i = KeyIndex(e.key);
            // A repeated KeyDown for a held key does not count as a new press. Down and up within
            // one batch leave both edge flags set but `held` false.
            if (!S().held[i]) S().down[i] = true;
            S().held[i] = true;
            break;
        }
        case K::KeyUp: {
            size_t i = KeyIndex(e.key);
            if (S().held[i]) S().up[i] = true;
            S().held[i] = false;
            break;
        }
    }
}

}  // namespace

void InjectFingerDown(int64_t id, float x, float y) {
    Enqueue({RawEvent::Kind::FingerDown, id, FromWindow(x, y)});
}
void InjectFingerMove(int64_t id, float x, float y) {
    Enqueue({RawEvent::Kind::FingerMove, id, FromWindow(x, y)});
}
void InjectFingerUp(int64_t id, float x, float y) {
    Enqueue({RawEvent::Kind::FingerUp, id, FromWindow(x, y)});
}
void InjectCancelAllFingers() {
    Enqueue({RawEvent::Kind::CancelAll, 0, {}, KeyCode::None});
}
void InjectKeyDown(KeyCode key) {
    if (key != KeyCode::None && key != KeyCode::Count) Enqueue({RawEvent::Kind::KeyDown, 0, {}, key});
}
void InjectKeyUp(KeyCode key) {
    if (key != KeyCode::None && key != KeyCode::Count) Enqueue({RawEvent::Kind::KeyUp, 0, {}, key});
}

bool GetKey(KeyCode key) {
    return S().held[KeyIndex(key)];
}
bool GetKeyDown(KeyCode key) {
    return S().down[KeyIndex(key)];
}
bool GetKeyUp(KeyCode key) {
    return S().up[KeyIndex(key)];
}

const std::vector<Finger>& fingers() {
    return S().fingers;
}
int touchCount() {
    return int(S().fingers.size());
}

int AddFingerListener(FingerListener listener) {
    int id = g_nextListener++;
    Listeners().push_back({id, std::move(listener)});
    return id;
}

void RemoveFingerListener(int id) {
    std::erase_if(Listeners(), [id](const Listener& l) { return l.id == id; });
}

void ProcessQueuedEvents() {
    State& s = S();
    s.down.fill(false);
    s.up.fill(false);
    // A listener may inject more (a script tapping from a click): those wait for the next frame.
    std::vector<RawEvent> batch;
    // The swap also keeps the loop valid while listeners append to the queue.
    batch.swap(s.queue);
    for (const RawEvent& e : batch)
        Apply(e);
}

}  // namespace engine::Input
