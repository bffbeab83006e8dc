/*
 * Copies both clip folders into maps keyed by clip name when the component awakes, so SoundManager
 * can look clips up without loading them again.
 */
#include "services/sound_resources_manager.h"

#include "engine/audio/audio_clip.h"

namespace Quovar::GameUtils {

void SoundResourcesManager::Awake() {
    AResourcesManager::Awake();
    for (auto& [name, clip] : LoadDictionary<engine::AudioClip>("Sounds/Effects"))
        effects[name] = clip;
    for (auto& [name, clip] : LoadDictionary<engine::AudioClip>("Sounds/Musics"))
        musics[name] = clip;
}

ENGINE_REGISTER_CLASS(SoundResourcesManager);

}  // namespace Quovar::GameUtils
