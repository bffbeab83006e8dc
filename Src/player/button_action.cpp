#include "player/button_action.h"

#include <algorithm>

#include "core/step.h"
#include "enemies/enemy.h"
#include "engine/object/layer_mask.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/time/time.h"
#include "engine/tween/tween.h"
#include "engine/world/instantiate.h"
#include "player/player.h"

namespace Quovar {

std::function<void()> ButtonAction::onComplete;

namespace {
[[maybe_unused]] const bool resetPending = engine::OnResetClassState(&ButtonAction::ResetClassState);
}

void ButtonAction::Complete() {
    auto pending = std::move(onComplete);
    onComplete = nullptr;
    if (pending) pending();
}

// ---- the five basic buttons -------------------------------------------------------------------------
// Each tests its conditions in order; the first that fails ends the press without effect and without
// Complete, so no press animation plays.

void ButtonAction::PowerButton(Player& player) {
    Enemy* target = player.target();
    if (!target || player.powerLimit() < 1 || target->isSono) return;
    bool stray = !target->hisStep;
    if (stray ? target->isEnemy : !target->isEnemy) return;
    if (stray)
        target->StartAlly();
    else
        target->StateOff();
    player.ChangePowerLimit(false, -1);
    Complete();
}

void ButtonAction::SwapButton(Player& player) {
    Enemy* target = player.target();
    if (!target || !target->hisStep || target->isSono) return;
    target->RandomChange();  // does nothing once canSwap is false; the press still completes
    Complete();
}

namespace {
// Plus and Minus: a uniform scale tween from the scale read now (an older one may still be running:
// the newer tween ends later and has the last word), then the speed change. The robot never shrinks
// below its floor, neither at the end nor in the elastic ease's overshoot.
void Resize(Enemy& target, float scaleChange, float speedModifier, float animSpeedModifier) {
    engine::Transform* t = target.transform();
    const float end = std::max(t->localScale().x + scaleChange, Enemy::kMinScale);
    engine::Tweens::Scale(t, end, 0.25f)
        .SetEase(engine::Ease::OutElastic)
        .OnUpdate([robot = engine::Ref<Enemy>(&target)] {
            if (robot) robot->KeepScaleAboveFloor();
        });
    target.ChangeSpeed(speedModifier, animSpeedModifier);
}
}  // namespace

void ButtonAction::PlusButton(Player& player) {
    Enemy* target = player.target();
    if (!target || !target->hisStep) return;
    Resize(*target, 0.25f, -0.25f, -0.25f);
    Complete();
}

void ButtonAction::MinusButton(Player& player) {
    Enemy* target = player.target();
    if (!target || !target->hisStep) return;
    Resize(*target, -0.25f, 1, 0.25f);
    Complete();
}

void ButtonAction::SoundOffButton(Player& player) {
    Enemy* target = player.target();
    if (!target || !target->hisStep || !target->isSono) return;
    target->StateOff();
    Complete();
}

// ---- the punch and the rockets ---------------------------------------------------------------------
// The other number buttons live beside their powers (Src/powers/).

namespace {
// Where the punch's spark goes when the repeated aim ray hits nothing (the view moved off the target
// since the last targeting step): the middle of the target's body, where a hit would have landed.
engine::Vector3 BodyCentre(Enemy& target) {
    if (auto* collider = target.GetComponent<engine::Collider>()) return collider->bounds().center;
    return target.transform()->position();
}
}  // namespace

Enemy* ButtonAction::NumberTarget(const Player& player) {
    Enemy* target = player.target();
    // A robot already on its way out under another power (sinking into a portal, in a tornado's
    // funnel, turning into a black hole) would be torn between two scripted movements: a disco's hops
    // after a portal's sink left it frozen half under the floor.
    if (!target || !target->hisStep || target->isSwallowed) return nullptr;
    return target;
}

void ButtonAction::OneButton(Player& player) {
    Enemy* target = NumberTarget(player);
    if (!target) return;
    engine::RaycastHit hit;
    target->Repulse(player.CastAim(hit) ? hit.point : BodyCentre(*target));
    Complete();
}

void ButtonAction::TwoButton(Player& player) {
    Enemy* target = NumberTarget(player);
    if (!target) return;
    target->RocketPower();
    Complete();
}

engine::Routine ButtonAction::SimpleBezier(engine::Ref<engine::GameObject> moveObj, engine::Vector3 endPos,
                                           float sizeY, float time, std::function<void()> onComplete) {
    if (!moveObj) co_return;
    const engine::Vector3 start = moveObj->transform()->position();
    const engine::Vector3 chord = endPos - start;
    const engine::Vector3 mid =
        start + chord.normalized() * (chord.magnitude() * 0.5f) + engine::Vector3::up() * sizeY;
    float t = 0;
    engine::Vector3 next = start;
    while (t < time) {
        if (!moveObj) co_return;  // the flying object went (with its level): no completion
        t += engine::Time::deltaTime();
        engine::Transform* tr = moveObj->transform();
        tr->LookAt(next);
        tr->SetPosition(next);
        float u = std::min(t / time, 1.0f);
        next = engine::Vector3::Lerp(engine::Vector3::Lerp(start, mid, u),
                                     engine::Vector3::Lerp(mid, endPos, u), u);
        co_await engine::EndOfFrame{};
    }
    // Destroyed in the frame of its last move: the loop ended, but the object is gone all the same.
    if (!moveObj) co_return;
    if (onComplete) onComplete();
}

}  // namespace Quovar
