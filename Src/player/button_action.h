// ButtonAction: what each remote button does to the targeted robot, the completion shared by all of
// them (the pending press animation), and SimpleBezier, the arc flight of thrown objects.
#pragma once

#include <functional>

#include "engine/math/vector.h"
#include "engine/object/game_object.h"
#include "engine/time/routine.h"

namespace Quovar {

class Enemy;
class Player;

class ButtonAction {
public:
    // The pending press completion: set by every press of an unlocked button, run and cleared by
    // Complete when an action takes effect.
    static std::function<void()> onComplete;
    static void Complete();

    static void PowerButton(Player& player);
    static void SwapButton(Player& player);
    static void PlusButton(Player& player);
    static void MinusButton(Player& player);
    static void SoundOffButton(Player& player);
    // The robot a number button acts on: the target, when it belongs to a step and no power is
    // already swallowing it (isSwallowed); otherwise null, and the press does nothing.
    static Enemy* NumberTarget(const Player& player);

    static void OneButton(Player& player);
    static void TwoButton(Player& player);
    static void ThreeButton(Player& player);
    static void FourButton(Player& player);
    static void FiveButton(Player& player);
    static void SixButton(Player& player);
    static void SevenButton(Player& player);
    static void EightButton(Player& player);
    static void NineButton(Player& player);

    // Flies `moveObj` along a quadratic arc to `endPos` (`sizeY` above the chord's middle) in `time`
    // seconds of game time, facing its travel, then calls `onComplete`. Not started: the caller owns it.
    static engine::Routine SimpleBezier(engine::Ref<engine::GameObject> moveObj, engine::Vector3 endPos,
                                        float sizeY, float time, std::function<void()> onComplete);

    static void ResetClassState() { onComplete = nullptr; }
};

}  // namespace Quovar
