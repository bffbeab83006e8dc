#include "app/autoplay.h"

#include <algorithm>
#include <cstdio>

#include "app/bot_powers.h"
#include "app/play_actions.h"
#include "core/data_manager.h"
#include "core/game.h"
#include "core/map.h"
#include "core/spawner.h"
#include "core/step.h"
#include "enemies/boss.h"
#include "enemies/enemy.h"
#include "engine/base/log.h"
#include "engine/platform/trace.h"
#include "engine/ui/ui.h"
#include "engine/world/world.h"
#include "player/character.h"
#include "player/player.h"
#include "services/ads_manager.h"
#include "services/qv_manager.h"
#include "services/sound_manager.h"

namespace app {
namespace {

using Quovar::Game;
using Quovar::QVBehaviour;
using Quovar::TypeRemoteButton;

constexpr double kThinkSeconds = 1.0;        // a human pace between robots: find the next one and aim
constexpr double kAimToPressSeconds = 0.35;  // from aiming to the press

// The bot's taps and presses are traced as a script's are, so a bot run reads back the same way.
bool TapIfShown(const char* name) {
    engine::GameObject* control = engine::UI::FindControl(name);
    if (!control || !TapObject(control)) return false;
    engine::Trace::Record("tap", {{"name", name}});
    return true;
}

bool Press(TypeRemoteButton button) {
    if (!TapObject(FindRemoteButton(button))) return false;
    engine::Trace::Record("press", {{"button", Quovar::ToString(button)}});
    return true;
}

bool RewardsGranted() {
    using Quovar::GameUtils::AdsManager;
    using Quovar::GameUtils::AdsMode;
    return AdsManager::mode == AdsMode::Watch || AdsManager::mode == AdsMode::Instant;
}

// The sound manager keeps one channel per clip played: it grows by design until every clip has sounded.
const engine::Transform* KeptByDesign() {
    auto* qv = Quovar::GameUtils::QVManager::instance.get();
    auto* sound = qv ? qv->soundManager() : nullptr;
    return sound ? sound->transform() : nullptr;
}

int ButtonsOwned() {
    int owned = 0;
    if (Quovar::Player* player = QVBehaviour::PLAYER.get())
        for (TypeRemoteButton b : Quovar::AllRemoteButtons())
            owned += player->HaveButton(b);
    return owned;
}

void RecordCensus(const engine::Census& c) {
    engine::Trace::Record("census", {{"objects", c.objects},
                                     {"gameObjects", c.gameObjects},
                                     {"components", c.components},
                                     {"bodies", c.bodies},
                                     {"agents", c.agents},
                                     {"navMeshes", c.navMeshes},
                                     {"tweens", c.tweens},
                                     {"routines", c.routines},
                                     {"invokes", c.invokes},
                                     {"residentBytes", c.residentBytes}});
}

}  // namespace

bool Autoplay::BeforeFrame(double now) {
    Game* game = QVBehaviour::GAME.get();
    if (!game) return true;
    const int state = int(game->state());
    if (state != lastState_) {
        if (state == int(Game::States::Playing)) {
            levelStartedAt_ = now;
            presses_ = 0;
            currentLevel_ = QVBehaviour::DATAMANAGER ? QVBehaviour::DATAMANAGER->GetLevel() : 0;
            currentMap_ = game->map ? game->map->name() : "";
        }
        if ((state == int(Game::States::Win) || state == int(Game::States::Lose)) &&
            lastState_ == int(Game::States::Playing) && !gaveUp_) {
            results_.push_back({currentLevel_, currentMap_, state == int(Game::States::Win),
                                now - levelStartedAt_, presses_, homeCensus_, homeButtons_});
            engine::Log::Info("[AUTOPLAY] level " + std::to_string(currentLevel_) + " (" + currentMap_ +
                              ") " + (state == int(Game::States::Win) ? "won" : "lost"));
        }
        lastState_ = state;
        gaveUp_ = false;
        nextActionAt_ = now + kThinkSeconds * 2;  // let the screen settle
        aimed_ = false;
    }
    if (int(results_.size()) >= levels_) return false;
    if (now < nextActionAt_) return true;
    nextActionAt_ = now + kThinkSeconds;
    switch (Game::States(state)) {
        case Game::States::Home:
            if (engine::World* world = engine::World::Current())
                homeCensus_ = engine::TakeCensus(*world, KeptByDesign());
            homeButtons_ = ButtonsOwned();
            RecordCensus(homeCensus_);
            TapIfShown("bPlay");
            break;
        case Game::States::Playing:
            if (now - levelStartedAt_ > giveUpSeconds_) {
                GiveUp(now);
                break;
            }
            Play(now);
            break;
        case Game::States::Win:
            // An offered power is claimed when adverts grant their rewards.
            if (RewardsGranted() && TapIfShown("bClaim")) break;
            if (!TapIfShown("bNext")) TapIfShown("bLoseIt");
            break;
        case Game::States::Lose:
            TapIfShown("bRetry");
            break;
        default:
            break;
    }
    return true;
}

namespace {

constexpr float kAimReach = 35;
constexpr float kCloseCall = 7;  // a hostile robot this near is dealt with at once rather than swapped
constexpr float kFar = 18;       // a robot this far is still a long walk away
constexpr float kCrowdRadius = 6;
constexpr int kAlliesForBoss = 2;
constexpr int kSwapsPerThrow = 3;
constexpr double kThrowSeconds = 1.5;  // a punch or a cat throws a robot, which then walks back
constexpr double kRerollSeconds =
    1.5;  // a swapped idle robot is left alone this long (its swap takes 0.5 s)  // on a boss level, enough
          // allies to stop swapping and clear the way

// How urgent a hostile robot is: spawners first (they keep adding foes), then danger robots, then the
// nearest.
float Urgency(Quovar::Enemy& e, engine::Vector3 from) {
    float score = -(e.transform()->position() - from).magnitude();
    if (e.GetComponent<Quovar::Spawner>()) score += 100;
    if (e.lastState() == "StateDanger") score += 50;
    return score;
}

bool Active(Quovar::Enemy* e) {
    return e && e->gameObject()->activeInHierarchy();
}

constexpr float kAllyClearance = 10;  // an area power this near an ally throws the ally too

bool AllyNear(Quovar::Enemy& robot, const std::vector<Quovar::Enemy*>& allies) {
    return std::any_of(allies.begin(), allies.end(), [&](Quovar::Enemy* a) {
        return (a->transform()->position() - robot.transform()->position()).magnitude() < kAllyClearance;
    });
}

}  // namespace

void Autoplay::Play(double now) {
    Quovar::Player* player = QVBehaviour::PLAYER.get();
    Game* game = QVBehaviour::GAME.get();
    Quovar::Step* step = game && game->map ? game->map->currentStep() : nullptr;
    if (!player || !player->character || !step) {
        aimed_ = false;
        return;  // between steps
    }
    const engine::Vector3 eye = player->character->transform()->position();
    auto distanceTo = [&](Quovar::Enemy* e) { return (e->transform()->position() - eye).magnitude(); };
    // Robots just dealt with by a power that takes a moment are left alone meanwhile.
    std::erase_if(handled_,
                  [&](const auto& h) { return !h.first || now - h.second > kPowerPatienceSeconds; });
    std::erase_if(boosted_, [](const auto& r) { return !r; });
    auto handled = [&](Quovar::Enemy* e) {
        return std::any_of(handled_.begin(), handled_.end(),
                           [&](const auto& h) { return h.first.get() == e; });
    };
    auto boosted = [&](Quovar::Enemy* e) {
        return std::any_of(boosted_.begin(), boosted_.end(), [&](const auto& r) { return r.get() == e; });
    };
    auto owns = [&](TypeRemoteButton b) { return player->HaveButton(b); };
    const bool bossLevel = bool(game->map->boss);

    Quovar::Enemy* robot = nullptr;
    std::vector<Quovar::Enemy*> hostiles;
    std::vector<Quovar::Enemy*> bodies;  // switched off but still listed: allies must knock them down first
    for (const engine::Ref<Quovar::Enemy>& ref : step->enemies) {
        Quovar::Enemy* e = ref.get();
        if (!Active(e)) continue;
        if (!e->isEnemy) {
            if (e->lastState() == "StateOff" && !handled(e)) bodies.push_back(e);
            continue;
        }
        hostiles.push_back(e);
        if (handled(e) || (e->isSono && !owns(TypeRemoteButton::Sound))) continue;
        if (!robot || Urgency(*e, eye) > Urgency(*robot, eye)) robot = e;
    }
    std::vector<Quovar::Enemy*> allies;
    std::vector<Quovar::Enemy*> strays;
    std::vector<Quovar::Enemy*> idle;  // neutral or stunned robots of the step, which a swap may yet turn
    for (Quovar::Enemy* e : engine::World::Current()->scene().FindAll<Quovar::Enemy>()) {
        if (!Active(e) || e->isEnemy) continue;
        if (e->hisStep.get() == step && e->lastState() == "StateAlly")
            allies.push_back(e);
        else if (e->hisStep.get() == step && e->canSwap &&
                 (e->lastState() == "StateNeutral" || e->lastState() == "StateStun") && !handled(e) &&
                 distanceTo(e) < kAimReach)
            idle.push_back(e);
        else if (!e->hisStep && e->lastState() != "StateOff" && !handled(e) && distanceTo(e) < kAimReach)
            strays.push_back(e);
    }
    const float distance = robot ? distanceTo(robot) : kAimReach;
    TypeRemoteButton button = TypeRemoteButton::None;
    // A stray is worth a charge while the charges outnumber the foes left; on a boss level, where allies
    // win the fight, always.
    if (!strays.empty() && player->powerLimit() > (bossLevel ? 0 : int(hostiles.size())) &&
        distance >= 2 * kCloseCall) {  // recruiting takes an aim and a press: no foe may be near meanwhile
        robot = strays.front();
        button = TypeRemoteButton::Power;
    } else if (distance >= 2 * kCloseCall) {
        // Time to spare: speed an ally up (smaller and quicker), or slow a fast foe down (bigger and slower).
        auto fresh = [&](Quovar::Enemy* e) { return !boosted(e); };
        auto ally = std::find_if(allies.begin(), allies.end(), fresh);
        TypeRemoteButton clearing = TypeRemoteButton::None;
        if (bossLevel && !allies.empty() && !bodies.empty())
            clearing =
                PickPower(BotSituation::Body, owns, pressesByButton_, AllyNear(*bodies.front(), allies));
        if (clearing != TypeRemoteButton::None) {
            // The allies strike the boss only once nothing is left in their step.
            robot = bodies.front();
            button = clearing;
        } else if (owns(TypeRemoteButton::Minus) && ally != allies.end()) {
            robot = *ally;
            button = TypeRemoteButton::Minus;
        } else if (owns(TypeRemoteButton::Plus) && robot && robot->lastState() == "StateDanger" &&
                   fresh(robot)) {
            button = TypeRemoteButton::Plus;
        } else if (bossLevel && int(allies.size()) < kAlliesForBoss && !idle.empty()) {
            // Allies alone hurt the boss: an idle robot is swapped again until one turns, rather than
            // waiting for the boss to send a fresh robot to swap.
            robot = idle.front();
            button = TypeRemoteButton::Swap;
            handled_.emplace_back(engine::Ref<Quovar::Enemy>(robot),
                                  now - kPowerPatienceSeconds + kRerollSeconds);
        }
    }
    if (!robot) {
        aimed_ = false;
        return;
    }
    // A foe of the step walking into the line in front of the chosen one takes the press: aiming past it
    // again would find it again (the nearest hit decides), while both close in.
    Quovar::Enemy* inFront = player->target();
    if (aimed_ && button == TypeRemoteButton::None && inFront && inFront != robot &&
        std::find(hostiles.begin(), hostiles.end(), inFront) != hostiles.end() && !handled(inFront) &&
        !(inFront->isSono && !owns(TypeRemoteButton::Sound)) && distanceTo(inFront) < distance)
        robot = inFront;
    if (!aimed_ || player->target() != robot) {
        aimed_ = AimAt(RobotCentre(robot));
        if (aimed_) nextActionAt_ = now + kAimToPressSeconds;  // the aim ray settles meanwhile
        return;
    }
    if (button == TypeRemoteButton::None) button = ChooseForFoe(*robot, distanceTo(robot), hostiles, allies);
    if (Press(button)) {
        ++presses_;
        ++pressesByButton_[button];
        if (button == TypeRemoteButton::Plus || button == TypeRemoteButton::Minus)
            boosted_.emplace_back(robot);
        else if (button != TypeRemoteButton::Swap && button != TypeRemoteButton::Power &&
                 button != TypeRemoteButton::Sound)
            // Leave the power a moment to act; a punched or thrown robot comes back soon.
            handled_.emplace_back(engine::Ref<Quovar::Enemy>(robot),
                                  button == TypeRemoteButton::One || button == TypeRemoteButton::Four
                                      ? now - kPowerPatienceSeconds + kThrowSeconds
                                      : now);
    }
    aimed_ = false;
}

TypeRemoteButton Autoplay::ChooseForFoe(Quovar::Enemy& robot, float distance,
                                        const std::vector<Quovar::Enemy*>& hostiles,
                                        const std::vector<Quovar::Enemy*>& allyList) {
    const int allies = int(allyList.size());
    const bool allyNear = AllyNear(robot, allyList);
    Quovar::Player* player = QVBehaviour::PLAYER.get();
    Game* game = QVBehaviour::GAME.get();
    if (robot.isSono) return TypeRemoteButton::Sound;
    auto owns = [&](TypeRemoteButton b) { return player->HaveButton(b); };
    auto pick = [&](BotSituation s) { return PickPower(s, owns, pressesByButton_, allyNear); };
    const bool bossLevel = bool(game->map->boss);
    const bool danger = robot.lastState() == "StateDanger";
    const bool close = distance < kCloseCall || (danger && distance < 2 * kCloseCall);
    int crowd = 0;
    for (Quovar::Enemy* e : hostiles)
        crowd += e != &robot &&
                 (e->transform()->position() - robot.transform()->position()).magnitude() < kCrowdRadius;
    // A robot about to strike gets what acts at once, however many stand around it.
    const BotSituation situation = close              ? BotSituation::Close
                                   : crowd >= 2       ? BotSituation::Crowd
                                   : danger           ? BotSituation::Danger
                                   : distance >= kFar ? BotSituation::Far
                                                      : BotSituation::Close;
    const int charges = player->powerLimit();

    if (bossLevel) {
        // Allies win a boss fight: far robots are swapped in the hope of one until there are enough; then
        // foes are removed outright, since a switched-off one stays in the allies' way.
        if (!close && allies < kAlliesForBoss) return TypeRemoteButton::Swap;
        if (TypeRemoteButton power = pick(close ? BotSituation::Remove : situation);
            power != TypeRemoteButton::None)
            return power;
        // A switched-off robot stays in the allies' list (it is cleared away later): Power comes after
        // the powers that remove a robot for good.
        if (close && charges >= 1) return TypeRemoteButton::Power;
        if (TypeRemoteButton power = pick(BotSituation::Close); power != TypeRemoteButton::None) return power;
        return TypeRemoteButton::Swap;
    }

    // Charges are kept for close calls while there are more foes ahead than charges.
    int foesAhead = 0;
    for (size_t i = size_t(std::max(0, game->map->actualStep)); i < game->map->steps.size(); ++i)
        if (Quovar::Step* s = game->map->steps[i].get())
            for (const engine::Ref<Quovar::Enemy>& e : s->enemies)
                foesAhead += e && e->isEnemy && !e->isSono;
    // Number buttons cost nothing: whichever fits goes first, and charges stay for what none fits. A
    // robot about to strike must not come back, so a punch or a cat only when nothing else is left.
    if (close) {
        if (TypeRemoteButton power = pick(BotSituation::Remove); power != TypeRemoteButton::None)
            return power;
    } else if (situation != BotSituation::Close) {
        if (TypeRemoteButton power = pick(situation); power != TypeRemoteButton::None) return power;
    }
    const bool spare = charges >= foesAhead || close || robot.GetComponent<Quovar::Spawner>();
    if (charges >= 1 && spare) return TypeRemoteButton::Power;
    // A robot on its way is mostly swapped (it may turn friendly, which a throw never does), now and
    // then thrown back for free; with no charge left a throw is all there is.
    if (!close)
        if (TypeRemoteButton power = pick(BotSituation::Push);
            power != TypeRemoteButton::None && (charges == 0 || pressesByButton_[power] * kSwapsPerThrow <
                                                                    pressesByButton_[TypeRemoteButton::Swap]))
            return power;
    if (charges >= 1 && !close) return TypeRemoteButton::Swap;
    if (TypeRemoteButton power = pick(BotSituation::Close); power != TypeRemoteButton::None) return power;
    for (BotSituation s : {BotSituation::Danger, BotSituation::Crowd, BotSituation::Far})
        if (TypeRemoteButton power = pick(s); power != TypeRemoteButton::None) return power;
    return TypeRemoteButton::Swap;
}

// A level that drags on past the budget is counted as lost and left through the in-game back control.
void Autoplay::GiveUp(double now) {
    if (!gaveUp_) {
        results_.push_back(
            {currentLevel_, currentMap_, false, now - levelStartedAt_, presses_, homeCensus_, homeButtons_});
        engine::Log::Info("[AUTOPLAY] level " + std::to_string(currentLevel_) + " (" + currentMap_ +
                          ") given up after " + std::to_string(int(giveUpSeconds_)) + " s");
        gaveUp_ = true;
    }
    TapIfShown("bBack");
}

void Autoplay::PrintResults() const {
    int won = 0;
    for (const LevelResult& r : results_) {
        const engine::Census& c = r.home;
        std::printf(
            "autoplay: level=%d map=%s result=%s seconds=%.1f presses=%d home: objects=%d gameObjects=%d "
            "components=%d bodies=%d agents=%d navMeshes=%d tweens=%d routines=%d invokes=%d rss_kb=%lld "
            "buttons=%d/%zu\n",
            r.level, r.map.c_str(), r.won ? "win" : "lose", r.seconds, r.presses, c.objects, c.gameObjects,
            c.components, c.bodies, c.agents, c.navMeshes, c.tweens, c.routines, c.invokes,
            (long long)(c.residentBytes / 1024), r.buttonsOwned, Quovar::AllRemoteButtons().size());
        won += r.won;
    }
    std::printf("autoplay: %d of %zu levels won\n", won, results_.size());
    std::string byButton;
    for (TypeRemoteButton b : Quovar::AllRemoteButtons()) {
        auto it = pressesByButton_.find(b);
        byButton +=
            " " + Quovar::ToString(b) + "=" + std::to_string(it == pressesByButton_.end() ? 0 : it->second);
    }
    std::printf("autoplay: presses%s\n", byButton.c_str());
    std::printf("autoplay: peak resident memory %lld kB\n",
                (long long)(engine::PeakResidentMemoryBytes() / 1024));
}

}  // namespace app
