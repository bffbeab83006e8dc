#include "player/character.h"

#include "core/cam.h"
#include "core/game_clips.h"
#include "engine/base/random.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/ui/text.h"
#include "services/qv_manager.h"
#include "services/sound_manager.h"

namespace Quovar {

void Character::Describe(engine::ClassBuilder<Character>& c) {
    c.Field("buttonPowerObject", &Character::buttonPowerObject);
    c.Field("tPowerLimit", &Character::tPowerLimit);
    c.Field("matActiveButton", &Character::matActiveButton);
    c.Field("colorActiveIcon", &Character::colorActiveIcon);
    c.Field("lasterActif", &Character::lasterActif);
    c.Operation("SoundPushButton", &Character::SoundPushButton);
}

void Character::Start() {
    if (!CAM) return;
    CAM->qvCamera = GetComponentInChildren<engine::Camera>();
    CAM->UpdateCam();
}

void Character::SoundPushButton() {
    if (QVMANAGER && QVMANAGER->soundManager())
        QVMANAGER->soundManager()->PlayEffect(ClipName(GameClip::PushOnOff), 1,
                                              engine::Random::Range(0.8f, 1.2f), "", 0.03f);
}

ENGINE_REGISTER_CLASS(Character);

}  // namespace Quovar
