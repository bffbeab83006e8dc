// SoundResourcesManager: the game's clips by name, loaded once: every clip of "Sounds/Effects" and of
// "Sounds/Musics" (their headers: the samples decode on first play). The SoundManager creates it.
#pragma once

#include <map>
#include <string>

#include "core/a_resources_manager.h"

namespace engine {
class AudioClip;
}  // namespace engine

namespace Quovar::GameUtils {

class SoundResourcesManager : public AResourcesManager {
    ENGINE_CLASS(SoundResourcesManager, AResourcesManager)

    std::map<std::string, engine::Ref<engine::AudioClip>> effects;
    std::map<std::string, engine::Ref<engine::AudioClip>> musics;

    void Awake() override;
};

}  // namespace Quovar::GameUtils
