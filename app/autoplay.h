// Autoplay: a bot that plays levels as a player would, through the same taps and presses (--autoplay N).
// At home it presses play. In a level it deals with the most urgent hostile robot of the current step
// (spawners, then danger robots, then the nearest): Sound for a sound-system robot, Power while charges
// last, then an owned number button (leaving its victim a moment to go), then Swap; it recruits a stray
// with Power while the charges outnumber the foes. A level that lasts more than 150 s of play (or the run's
// --autoplay-give-up) is given up (left through the back control) and counted as lost. On the win screen it
// claims an offered power when adverts grant rewards, otherwise goes on; on the lose screen it retries. It
// stops after N levels have ended and prints one line per level, with the engine's census taken at home just
// before the level started and the buttons owned then (the soak harness compares the censuses of visits to
// the same map: once every button is earned, the win screen's unlock panel is gone from home).
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "app/bot_powers.h"
#include "engine/object/object.h"

namespace Quovar {
class Enemy;
}
#include "engine/census/census.h"

namespace app {

class Autoplay {
public:
    static constexpr double kGiveUpSeconds = 150;

    explicit Autoplay(int levels, double giveUpSeconds = kGiveUpSeconds)
        : levels_(levels), giveUpSeconds_(giveUpSeconds) {}

    // Acts for the frame about to run, `now` being real seconds since the start. False once done.
    bool BeforeFrame(double now);

    struct LevelResult {
        int level = 0;
        std::string map;
        bool won = false;
        double seconds = 0;
        int presses = 0;
        engine::Census home;   // at home, as play was pressed
        int buttonsOwned = 0;  // remote buttons the player owned then
    };
    const std::vector<LevelResult>& results() const { return results_; }
    void PrintResults() const;

private:
    static constexpr double kPowerPatienceSeconds = 4;  // a power's victim may take that long to go

    void Play(double now);
    void GiveUp(double now);
    // The button for a foe the aim is on, from how far, fast and crowded it is and the allies there are.
    Quovar::TypeRemoteButton ChooseForFoe(Quovar::Enemy& robot, float distance,
                                          const std::vector<Quovar::Enemy*>& hostiles,
                                          const std::vector<Quovar::Enemy*>& allies);

    int levels_;
    double giveUpSeconds_;
    std::vector<LevelResult> results_;
    int lastState_ = 0;
    double nextActionAt_ = 0;
    double levelStartedAt_ = 0;
    int presses_ = 0;
    int currentLevel_ = 0;
    std::string currentMap_;
    engine::Census homeCensus_;
    int homeButtons_ = 0;
    bool aimed_ = false;
    double stuckSince_ = -1;
    bool gaveUp_ = false;
    std::vector<std::pair<engine::Ref<Quovar::Enemy>, double>> handled_;  // robot, when a power was sent
    std::vector<engine::Ref<Quovar::Enemy>> boosted_;  // robots already made bigger or smaller
    PressCounts pressesByButton_;                      // over the whole run
};

}  // namespace app
