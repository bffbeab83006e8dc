/*
 * Forwards effects and haptic impacts to the managers of the registered QVManager, which is looked
 * up anew on each call. Loops can have owners: HoldLoop lists the owner under the clip and starts
 * the loop, and ReleaseLoop removes it and pauses the clip once nobody is left. These lists are
 * shared by all callers and emptied by a class state reset.
 */
#include "core/game_sounds.h"

#include <algorithm>
#include <map>
#include <vector>

#include "engine/base/random.h"
#include "engine/object/object.h"
#include "engine/world/instantiate.h"
#include "services/qv_manager.h"
#include "services/sound_manager.h"
#include "services/vibration_manager.h"

namespace Quovar::GameSounds {
namespace {

GameUtils::SoundManager* Sounds() {
    GameUtils::QVManager* qv = QVBehaviour::QVMANAGER.get();
    return qv ? qv->soundManager() : nullptr;
}

// Per held loop, who holds it. Handles compare by identity, so an owner is found even once its handle
// reads as null (in its own destruction).
std::map<GameClip, std::vector<engine::Ref<engine::Object>>> holders;

void ResetHolders() {
    holders.clear();
}
[[maybe_unused]] const bool resetHolders = engine::OnResetClassState(&ResetHolders);

engine::Ref<engine::Object> RefTo(const engine::Object& owner) {
    // The const is cast away only because the handle takes a mutable pointer; here the handle
    // serves for comparison.
    return engine::Ref<engine::Object>(const_cast<engine::Object*>(&owner));
}

GameUtils::VibrationManager* Haptics() {
    GameUtils::QVManager* qv = QVBehaviour::QVMANAGER.get();
    return qv ? qv->vibrationManager() : nullptr;
}

}  // namespace

void Play(GameClip clip, float volume) {
    // The name and pitch are drawn before the manager is looked up, so random numbers are consumed
    // even without a service layer.
    const std::string song = ClipName(clip);
    float pitch = engine::Random::Range(0.8f, 1.2f);
    if (auto* s = Sounds()) s->PlayEffect(song, volume, pitch, "", 0.03f);
}

void Play(GameClip clip, float volume, float pitch) {
    const std::string song = ClipName(clip);
    if (auto* s = Sounds()) s->PlayEffect(song, volume, pitch, "", 0.03f);
}

void PlayLoop(GameClip clip, float volume, float pitch) {
    if (auto* s = Sounds()) s->PlayEffect(ClipName(clip), volume, pitch, true, "", 0.03f);
}

void Pause(GameClip clip) {
    // Suits single clips: for a family, ClipName draws a member at random, which may not be the
    // one playing.
    if (auto* s = Sounds()) s->PauseEffect(ClipName(clip));
}

void HoldLoop(GameClip clip, const engine::Object& owner, float volume, float pitch) {
    std::vector<engine::Ref<engine::Object>>& list = holders[clip];
    const engine::Ref<engine::Object> me = RefTo(owner);
    // An owner is listed once however often it asks, so a single release is enough; the loop is
    // still requested again each time.
    if (std::find(list.begin(), list.end(), me) == list.end()) list.push_back(me);
    PlayLoop(clip, volume, pitch);
}

void ReleaseLoop(GameClip clip, const engine::Object& owner) {
    auto it = holders.find(clip);
    // An object that does not hold the loop returns here and so cannot pause it for those that do.
    if (it == holders.end() || std::erase(it->second, RefTo(owner)) == 0) return;
    // Holders destroyed in the same pass may already read as null: they are gone all the same.
    std::erase_if(it->second, [](const engine::Ref<engine::Object>& r) { return !r; });
    // With two holders, the first release leaves one in the list and the loop plays on; the second
    // empties it and pauses.
    if (it->second.empty()) Pause(clip);
}

bool HoldsLoop(GameClip clip, const engine::Object& owner) {
    auto it = holders.find(clip);
    return it != holders.end() &&
           std::find(it->second.begin(), it->second.end(), RefTo(owner)) != it->second.end();
}

void HeavyImpact() {
    if (auto* h = Haptics()) h->HeavyImpact(0.03f, "");
}

void SoftImpact() {
    if (auto* h = Haptics()) h->SoftImpact(0.03f, "");
}

}  // namespace Quovar::GameSounds
