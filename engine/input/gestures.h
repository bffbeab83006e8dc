// Gestures: recognisers fed by every finger, whatever the finger started on (a drag that begins on a
// button still pans). The application-wide gesture service holds them weakly: the owner keeps the
// shared_ptr, and a gesture whose owner let it go simply stops hearing fingers.
//
//   _playerPan = std::make_shared<engine::PanGesture>();
//   _playerPan->minMovement = 0;
//   _playerPan->stateUpdated.Subscribe(this, [this](engine::PanGesture& g) { OnPan(g); });
//   engine::Gestures::Add(_playerPan);
//   engine::Gestures::SetShowTouches(false);
#pragma once

#include <memory>

#include "engine/input/input.h"
#include "engine/object/event.h"

namespace engine {

// A pan: one or more fingers moving together. Their centroid's movement is the pan's movement.
//
// Updates (each one calls stateUpdated): the first movement that brings the fingers at least
// `minMovement` pixels from where they went down gives Began (delta 0) and at once Changed with the
// whole movement so far (with a threshold of 0 that is exactly the first movement); every further
// movement gives Changed with its delta; lifting the last finger gives Ended (delta 0); Cancel (or a
// cancelled finger, or disabling) gives Cancelled. After Ended or Cancelled the pan is Possible
// again. Fingers that lift before the threshold is reached produce no update.
class PanGesture {
public:
    enum class State { Possible, Began, Changed, Ended, Cancelled };

    float minMovement = 0;  // pixels from the start point before the pan begins; 0: the first movement

    State state() const { return state_; }
    // The movement of this update, screen pixels, x right and y up.
    Vector2 deltaPosition() const { return delta_; }
    // The fingers' centroid now, screen pixels (y up).
    Vector2 screenPosition() const;
    int fingerCount() const { return int(fingers_.size()); }
    bool inProgress() const { return state_ == State::Began || state_ == State::Changed; }

    // Called on every update, with the state and delta of that update.
    Event<PanGesture&> stateUpdated;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);  // disabling a pan in progress cancels it
    void Cancel();

    // Fed by the gesture service.
    void OnFinger(const FingerEvent& e);

private:
    struct Tracked {
        int64_t id;
        Vector2 position;
    };
    void Update(State s, Vector2 delta);
    void Reset();

    State state_ = State::Possible;
    Vector2 delta_;
    Vector2 travelled_;  // centroid movement since the pan was last reset
    std::vector<Tracked> fingers_;
    bool enabled_ = true;
};

namespace Gestures {
void Add(const std::shared_ptr<PanGesture>& gesture);
void Remove(const std::shared_ptr<PanGesture>& gesture);
// Whether the renderer draws markers where fingers touch (on by default; the game turns them off).
void SetShowTouches(bool show);
bool showTouches();

// Called by the input system for every finger event.
void Feed(const FingerEvent& e);
}  // namespace Gestures

}  // namespace engine
