// MenuGame: the in-game screen: back (home after an interstitial), skip (win after a rewarded advert),
// and either the boss's health bar (boss levels) or the forecast of the coming boss: seven marks lit
// one per normal level won towards it.
#pragma once

#include "core/a_menu.h"

namespace engine {
class Button;
class Text;
class Image;
}  // namespace engine

namespace Quovar {

class BossStep;

class MenuGame : public AMenu {
    ENGINE_CLASS(MenuGame, AMenu)

    engine::Ref<engine::Button> bBack;
    engine::Ref<engine::Button> bSkip;
    engine::Ref<engine::GameObject> UIBoss;
    engine::Ref<engine::GameObject> UIBossPrevision;
    engine::Ref<engine::Image> bossFillBar;
    engine::Ref<engine::Image> bossIcon;
    engine::Ref<engine::Image> bossIconPrevision;
    engine::Ref<engine::Transform> bossSteps;
    engine::Ref<BossStep> bossStepPrefab;
    engine::Ref<engine::GameObject> button;    // hidden at creation
    engine::Ref<engine::GameObject> buttonAb;  // shown at creation
    engine::Ref<engine::Text> tLevel;          // the level played

    static constexpr float CURRENT_MARK_SCALE = 1.4f;

    void ActivateBoss();
    void DeactivateBoss();
    void SetStepsPrevision();
    void SetPrevision(int BossStepValue);
    // The mark of the level being played (the one after the lit ones) stands out, larger.
    void MarkCurrent(int BossStepValue);

    void Awake() override;
    void Start() override;
    void OnEnable() override;

    static void Describe(engine::ClassBuilder<MenuGame>& c);
};

}  // namespace Quovar
