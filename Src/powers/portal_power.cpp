/*
 * Opens a hole that swallows the hostile robots around it. The launch sets two timers, one for
 * Swallow and one for Close, and scales the portal up meanwhile. Swallow takes each robot found
 * out of play, then sinks the target or starts a flight for the others as a coroutine of this
 * object, which is why the portal must outlive the flights.
 */
#include "powers/portal_power.h"

#include "core/game_sounds.h"
#include "enemies/enemy.h"
#include "engine/tween/tween.h"
#include "engine/world/instantiate.h"
#include "player/button_action.h"
#include "powers/enemies_within_reach.h"
#include "powers/launch_power.h"

namespace Quovar {

void PortalPower::Describe(engine::ClassBuilder<PortalPower>& c) {
    c.Field("_radius", &PortalPower::_radius);
}

std::vector<engine::Ref<Enemy>> PortalPower::GetAllEnemy() const {
    // A robot another power is already swallowing (a tornado's, another portal's) is left to it.
    return GetEnemiesWithinReach(*this, _radius,
                                 [](const Enemy& e) { return HostileInAStep(e) && !e.isSwallowed; });
}

void PortalPower::launchPortal(Enemy* e) {
    GameSounds::Play(GameClip::Blackhole);
    engine::Ref<Enemy> target(e);
    InvokeCallback(0.1f, [this, target] { Swallow(target); });
    // Flights start at 0.1 s and last 1.5 s, so they end near 1.6 s; closing at 1.8 s leaves about
    // 0.2 s to spare, and the object is destroyed only after a further 0.4 s of shrinking.
    InvokeCallback(kCloseAfterSeconds, [this] { Close(); });
    // The hole opens from nothing; the query above does not depend on the portal's scale.
    engine::Transform* me = transform();
    // Read before the shrink below: read after it, the tween would end at a twentieth of the
    // intended size.
    const engine::Vector3 full = me->localScale();
    me->SetLocalScale(full * 0.05f);
    engine::Tweens::Scale(me, full, 0.25f).SetEase(engine::Ease::OutBack);
}

void PortalPower::Swallow(const engine::Ref<Enemy>& target) {
    const engine::Vector3 hole = transform()->position() - engine::Vector3::up() * 3;
    for (const engine::Ref<Enemy>& ref : GetAllEnemy()) {
        Enemy* e = ref.get();
        if (!e) continue;
        engine::Transform* robot = e->transform();
        if (robot->childCount() > 0)
            engine::Tweens::LocalMoveY(robot->GetChild(0), robot->localPosition().y, 0.2f);
        e->DisableAll(true);
        // The mark makes another portal's GetAllEnemy pass over this robot. The list being walked
        // was built before the loop, so marking does not disturb it.
        e->isSwallowed = true;
        if (ref == target) {
            // Straight down where it stands; the fall-out rule removes it below -4 on the way.
            engine::Tweens::MoveY(robot, -5, 1);
        } else {
            StartCoroutine(ButtonAction::SimpleBezier(e->gameObject(), hole, 10, 1.5f, [ref] {
                if (Enemy* arrived = ref.get()) arrived->DestroyEnemy();
            }));
        }
    }
}

void PortalPower::Close() {
    // The completion callback tests a Ref, since the portal may already be gone when the tween
    // ends.
    engine::Tweens::Scale(transform(), 0.0f, 0.4f)
        .SetEase(engine::Ease::InBack)
        .OnComplete([self = engine::Ref<PortalPower>(this)] {
            if (self) engine::Destroy(self->gameObject());
        });
}

void ButtonAction::EightButton(Player& player) {
    LaunchPowerButton(player, player.prefPortalPower, "prefPortalPower", 0.1f, &PortalPower::launchPortal);
}

ENGINE_REGISTER_CLASS(PortalPower);

}  // namespace Quovar
