// Map: one level, an instance of a map template. It owns the ordered chain of steps under stepsParent
// and everything created during the level (robots, powers, effects), which die with it. When play
// starts the character jumps into the first step; each step that ends moves the map on to the next,
// 1 s later; past the last step the level is won.
#pragma once

#include <vector>

#include "core/qv_behaviour.h"
#include "core/step.h"

namespace Quovar {

class Boss;

class Map : public QVBehaviour {
    ENGINE_CLASS(Map, QVBehaviour)

    int powerLimit = 0;  // uses of the Power button this level
    engine::Ref<engine::Transform> stepsParent;
    std::vector<engine::Ref<Step>> steps;  // active steps under stepsParent, depth-first
    engine::Ref<Boss> boss;                // the level's boss; null once it has died
    int actualStep = -1;                   // -1 until play starts; steps.size() once all have ended
    bool addSono = false;                  // the level hands the player the Sound button
    float parSeconds = 0;                  // the bot's median win here: a win within it earns 2 stars
    static constexpr float MAX_PAR_SECONDS = 600;

    // Whether this level is a boss level: fixed when the map is prepared (it had a boss then), so it
    // stays one after the boss has died and destroyed itself.
    bool IsBossLevel() const { return _bossLevel; }

    // steps[actualStep], or null before play and once every step has ended.
    Step* currentStep() const;

    // Enters steps[actualStep] (the character jumps there, its robots wake), or wins past the last
    // step while playing. The player drops its target either way. Also called by name, 1 s after a
    // step ends.
    void NextStep();
    void UpgradeStep() { ++actualStep; }

    // Creation (inside Game.Reset): collects the steps, listens for the start of play, puts the
    // character on the first step and resets the power charges.
    void Awake() override;
    // First frame: hands out the Sound button when addSono is set (saved at once).
    void Start() override;

    static void Describe(engine::ClassBuilder<Map>& c);

private:
    bool _bossLevel = false;
};

}  // namespace Quovar
