/*
 * Hands the camera inside a newly enabled skin to the camera rig and offers the push click as an
 * operation that can be called by name.
 */
#include "player/character.h"

#include "core/cam.h"
#include "core/game_sounds.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/ui/text.h"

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
    // The rig must hold this skin's camera before UpdateCam runs, since a replaced skin takes its
    // own camera with it.
    CAM->qvCamera = GetComponentInChildren<engine::Camera>();
    CAM->UpdateCam();
}

void Character::SoundPushButton() {
    GameSounds::Play(GameClip::PushOnOff);
}

ENGINE_REGISTER_CLASS(Character);

}  // namespace Quovar
