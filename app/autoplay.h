// Autoplay: a bot that plays levels as a player would, through the same taps and presses (--autoplay N).
// At home it presses play; in a level it aims at the first hostile robot of the current step and presses
// the button that deals with it (Sound for a noisy robot, Power while charges last, then Swap); on the
// win screen it goes on (claiming nothing), on the lose screen it retries. It stops after N levels have
// ended and prints one line per level, with the engine's census taken at home just before the level
// started (the soak harness compares the censuses of visits to the same map).
#pragma once

#include <string>
#include <vector>

#include "engine/world/census.h"

namespace app {

class Autoplay {
public:
    explicit Autoplay(int levels) : levels_(levels) {}

    // Acts for the frame about to run, `now` being real seconds since the start. False once done.
    bool BeforeFrame(double now);

    struct LevelResult {
        int level = 0;
        std::string map;
        bool won = false;
        double seconds = 0;
        int presses = 0;
        engine::Census home;  // at home, as play was pressed
    };
    const std::vector<LevelResult>& results() const { return results_; }
    void PrintResults() const;

private:
    void Play(double now);

    int levels_;
    std::vector<LevelResult> results_;
    int lastState_ = 0;
    double nextActionAt_ = 0;
    double levelStartedAt_ = 0;
    int presses_ = 0;
    int currentLevel_ = 0;
    std::string currentMap_;
    engine::Census homeCensus_;
    bool aimed_ = false;
    double stuckSince_ = -1;
};

}  // namespace app
