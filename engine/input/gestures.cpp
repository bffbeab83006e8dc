/*
 * Turns finger events into pan gestures. Gestures::Feed passes each event to the registered
 * gestures still alive, and a PanGesture tracks the fingers and reports its state changes through
 * stateUpdated. Movement adds up until it reaches minMovement; then come Began, Changed and at
 * last Ended or Cancelled, after which Reset silently returns to Possible. The service keeps weak
 * pointers, so registering a gesture does not keep it alive.
 */
#include "engine/input/gestures.h"

#include <algorithm>

#include "engine/world/world.h"

namespace engine {

Vector2 PanGesture::screenPosition() const {
    if (fingers_.empty()) return {};
    Vector2 sum;
    for (auto& f : fingers_)
        sum += f.position;
    return sum / float(fingers_.size());
}

void PanGesture::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    // Runs before the fingers are cleared, so a Cancelled handler can still read screenPosition().
    if (!enabled) Cancel();
    enabled_ = enabled;
    fingers_.clear();
}

void PanGesture::Cancel() {
    if (inProgress()) Update(State::Cancelled, {});
    Reset();
}

void PanGesture::Reset() {
    state_ = State::Possible;
    delta_ = {};
    travelled_ = {};
}

void PanGesture::Update(State s, Vector2 delta) {
    state_ = s;
    delta_ = delta;
    stateUpdated.Invoke(*this);
}

void PanGesture::OnFinger(const FingerEvent& e) {
    if (!enabled_) return;
    using T = FingerEvent::Type;
    auto it = std::find_if(fingers_.begin(), fingers_.end(), [&](const Tracked& t) { return t.id == e.id; });
    switch (e.type) {
        case T::Down:
            // A finger joining changes the centroid but is not a movement: deltas come from moves only.
            if (it == fingers_.end()) fingers_.push_back({e.id, e.position});
            break;
        case T::Move: {
            if (it == fingers_.end()) return;
            it->position = e.position;
            // Dividing by the finger count gives the centroid's movement: one of two fingers
            // moving 10 yields 5.
            Vector2 step = e.delta / float(fingers_.size());
            if (inProgress()) {
                Update(State::Changed, step);
                return;
            }
            travelled_ += step;
            float moved = travelled_.magnitude();
            // With minMovement 0, the first test still demands real movement.
            if (moved > 0 && moved >= minMovement) {
                Vector2 all = travelled_;
                Update(State::Began, {});
                // A Began handler may cancel or disable the gesture, which resets the state;
                // otherwise Changed delivers the whole travel so far, so none is lost to the
                // threshold.
                if (state_ == State::Began) Update(State::Changed, all);
            }
            break;
        }
        case T::Up:
        case T::Cancel: {
            if (it == fingers_.end()) return;
            fingers_.erase(it);
            // One cancelled finger drops the whole gesture, while a lifted one ends it only when
            // no finger remains.
            if (e.type == T::Cancel) {
                if (inProgress()) Update(State::Cancelled, {});
                fingers_.clear();
                Reset();
            } else if (fingers_.empty()) {
                if (inProgress()) Update(State::Ended, {});
                Reset();
            }
            break;
        }
    }
}

namespace Gestures {
namespace {
struct Service {
    std::vector<std::weak_ptr<PanGesture>> pans;
    bool showTouches = true;
};
Service& S() {
    static Service s;
    return s;
}
[[maybe_unused]] const bool g_reset = OnResetClassState([] { S() = Service{}; });
}  // namespace

void Add(const std::shared_ptr<PanGesture>& gesture) {
    if (!gesture) return;
    // Removing first keeps a gesture from being listed twice and receiving each event twice.
    Remove(gesture);
    S().pans.push_back(gesture);
}

void Remove(const std::shared_ptr<PanGesture>& gesture) {
    std::erase_if(S().pans, [&](const std::weak_ptr<PanGesture>& w) {
        auto p = w.lock();
        return !p || p == gesture;
    });
}

void SetShowTouches(bool show) {
    S().showTouches = show;
}
bool showTouches() {
    return S().showTouches;
}

void Feed(const FingerEvent& e) {
    // Handlers may add or drop gestures: walk a snapshot of live ones.
    std::vector<std::shared_ptr<PanGesture>> live;
    for (auto& w : S().pans)
        if (auto p = w.lock()) live.push_back(std::move(p));
    // The snapshot owns its gestures, so one removed by a handler still gets this event.
    for (auto& p : live)
        p->OnFinger(e);
    std::erase_if(S().pans, [](const std::weak_ptr<PanGesture>& w) { return w.expired(); });
}

}  // namespace Gestures
}  // namespace engine
