/*
 * Finds controls and robots in the running world and acts on them for a caller that has no real
 * finger. A shot is made of steps: pick a robot, take its centre, aim at it, then find a remote
 * button and tap it. Taps enter as injected finger input and so pass through the usual input path,
 * while aiming turns the character directly. The lookups return null when there is nothing to
 * find, and TapObject accepts that null.
 */
#include "app/play_actions.h"

#include "core/game.h"
#include "core/map.h"
#include "enemies/enemy.h"
#include "engine/input/input.h"
#include "engine/input/screen.h"
#include "engine/physics/collider.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui.h"
#include "engine/world/world.h"
#include "player/character.h"
#include "player/player.h"
#include "player/remote_button.h"

namespace app {
namespace {
// Grows with each tap so that no two taps share a finger id.
int64_t g_nextFinger = engine::Input::kScriptFingerBase + 1000;
}

// An empty result means a tap would land; otherwise it is the reason it would not. Only the centre
// is tested, so a partly covered control still counts as reachable while its centre is free.
std::string WhyUnreachable(engine::GameObject* control) {
    engine::Rect r;
    if (!control || !control->activeInHierarchy() || !engine::UI::GetScreenRect(*control, r)) return "hidden";
    engine::Vector2 centre{r.x + r.width * 0.5f, r.y + r.height * 0.5f};
    if (centre.x < 0 || centre.y < 0 || centre.x >= float(engine::Screen::width()) ||
        centre.y >= float(engine::Screen::height()))
        return "off the screen";
    engine::UIHit hit = engine::UI::Raycast(centre);
    if (!hit.graphic) return "hidden";
    engine::Transform* mine = control->transform();
    engine::GameObject* taker = hit.button ? hit.button->gameObject() : hit.graphic->gameObject();
    // The hit counts if it falls on something inside the control, such as a label, or if the
    // control itself sits inside the button that took it.
    if (taker->transform()->IsChildOf(mine) || (hit.button && mine->IsChildOf(taker->transform()))) return "";
    return "covered by '" + taker->name() + "'";
}

bool TapObject(engine::GameObject* control) {
    engine::Rect r;
    if (!WhyUnreachable(control).empty() || !engine::UI::GetScreenRect(*control, r)) return false;
    float x = r.x + r.width * 0.5f;
    // UI rectangles measure y upwards, fingers downwards. On a screen 1170 high, a control at y
    // 100 with height 80 has its centre at 140 and is tapped at 1030.
    float yDown = float(engine::Screen::height()) - (r.y + r.height * 0.5f);
    int64_t id = g_nextFinger++;
    engine::Input::InjectFingerDown(id, x, yDown);
    engine::Input::InjectFingerUp(id, x, yDown);
    return true;
}

engine::GameObject* FindRemoteButton(Quovar::TypeRemoteButton b) {
    engine::World* w = engine::World::Current();
    if (!w || b == Quovar::TypeRemoteButton::None) return nullptr;
    for (Quovar::RemoteButton* rb : w->scene().FindAll<Quovar::RemoteButton>())
        if (rb->typeButton == b && rb->isActiveAndEnabled()) return rb->gameObject();
    return nullptr;
}

engine::Vector3 RobotCentre(Quovar::Enemy* e) {
    if (auto* col = e->GetComponentInChildren<engine::Collider>()) return col->bounds().center;
    return e->transform()->position();
}

// "hostile" gives the first active enemy in the current step's own order, "any" the active robot
// nearest the character, friendly or not. Other text is matched against names, and there an
// inactive robot is returned too.
Quovar::Enemy* FindRobot(const std::string& which) {
    engine::World* w = engine::World::Current();
    if (!w) return nullptr;
    if (which == "hostile") {
        Quovar::Game* g = Quovar::QVBehaviour::GAME.get();
        Quovar::Step* step = g && g->map ? g->map->currentStep() : nullptr;
        if (!step) return nullptr;
        for (auto& e : step->enemies)
            if (e && e->isEnemy && e->gameObject()->activeInHierarchy()) return e.get();
        return nullptr;
    }
    std::vector<Quovar::Enemy*> all = w->scene().FindAll<Quovar::Enemy>();
    if (which == "any") {
        Quovar::Player* p = Quovar::QVBehaviour::PLAYER.get();
        if (!p || !p->character) return nullptr;
        engine::Vector3 from = p->character->transform()->position();
        Quovar::Enemy* best = nullptr;
        float bestD = 1e30f;
        for (Quovar::Enemy* e : all) {
            if (!e->gameObject()->activeInHierarchy()) continue;
            // Squared distances rank the same as real ones and save a root.
            float d = (e->transform()->position() - from).sqrMagnitude();
            if (d < bestD) best = e, bestD = d;
        }
        return best;
    }
    for (Quovar::Enemy* e : all)
        if (e->name() == which) return e;
    return nullptr;
}

// The aim origin sits off the character's pivot, so a few rounds settle the direction.
bool AimAt(engine::Vector3 target) {
    Quovar::Player* p = Quovar::QVBehaviour::PLAYER.get();
    if (!p || !p->character || !p->aimStartPos()) return false;
    engine::Transform* ch = p->character->transform();
    engine::Transform* aim = p->aimStartPos();
    for (int round = 0; round < 6; ++round) {
        engine::Vector3 dir = target - aim->position();
        // A target on the aim origin has no direction to look along. Turns made by earlier rounds
        // remain.
        if (dir.sqrMagnitude() < 1e-6f) return false;
        // relative is the aim's rotation as seen from the character, so aim = character *
        // relative. For the aim to equal the look rotation, the character must take look *
        // inverse(relative).
        engine::Quaternion relative = engine::Quaternion::Inverse(ch->rotation()) * aim->rotation();
        ch->SetRotation(engine::Quaternion::LookRotation(dir) * engine::Quaternion::Inverse(relative));
    }
    // Keep the angles readable for the drag rule (pitch, yaw, no roll).
    engine::Vector3 e = ch->localEulerAngles();
    ch->SetLocalEulerAngles({e.x, e.y, 0});
    return true;
}

}  // namespace app
