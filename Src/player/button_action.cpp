#include "player/button_action.h"

#include "engine/time/time.h"
#include "engine/world/world.h"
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

// The actions arrive with the robots and the powers; until then a press reaches them and nothing
// happens (no effect, no completion, so no press animation).
void ButtonAction::PowerButton(Player&) {}
void ButtonAction::SwapButton(Player&) {}
void ButtonAction::PlusButton(Player&) {}
void ButtonAction::MinusButton(Player&) {}
void ButtonAction::SoundOffButton(Player&) {}
void ButtonAction::OneButton(Player&) {}
void ButtonAction::TwoButton(Player&) {}
void ButtonAction::ThreeButton(Player&) {}
void ButtonAction::FourButton(Player&) {}
void ButtonAction::FiveButton(Player&) {}
void ButtonAction::SixButton(Player&) {}
void ButtonAction::SevenButton(Player&) {}
void ButtonAction::EightButton(Player&) {}
void ButtonAction::NineButton(Player&) {}

engine::Routine ButtonAction::SimpleBezier(engine::Ref<engine::GameObject> moveObj, engine::Vector3 endPos, float sizeY,
                                           float time, std::function<void()> onComplete) {
    if (!moveObj) co_return;
    const engine::Vector3 start = moveObj->transform()->position();
    const engine::Vector3 chord = endPos - start;
    const engine::Vector3 mid = start + chord.normalized() * (chord.magnitude() * 0.5f) + engine::Vector3::up() * sizeY;
    float t = 0;
    engine::Vector3 next = start;
    while (t < time) {
        if (!moveObj) co_return;  // the flying object went (with its level): no completion
        t += engine::Time::deltaTime();
        engine::Transform* tr = moveObj->transform();
        tr->LookAt(next);
        tr->SetPosition(next);
        float u = std::min(t / time, 1.0f);
        next = engine::Vector3::Lerp(engine::Vector3::Lerp(start, mid, u), engine::Vector3::Lerp(mid, endPos, u), u);
        co_await engine::EndOfFrame{};
    }
    if (onComplete) onComplete();
}

}  // namespace Quovar
