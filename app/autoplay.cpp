#include "app/autoplay.h"

#include <algorithm>
#include <cstdio>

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

// Number buttons in the order the bot reaches for them when charges run short: the ones that remove
// the robot outright first.
constexpr TypeRemoteButton kPowersByPreference[] = {
    TypeRemoteButton::Seven, TypeRemoteButton::Five,  TypeRemoteButton::Eight,
    TypeRemoteButton::Six,   TypeRemoteButton::Three, TypeRemoteButton::Two,
    TypeRemoteButton::Nine,  TypeRemoteButton::Four,  TypeRemoteButton::One};

constexpr float kAimReach = 35;
constexpr float kCloseCall = 7;  // a hostile robot this near is switched off rather than swapped

// How urgent a hostile robot is: spawners first (they keep adding foes), then danger robots, then the
// nearest.
float Urgency(Quovar::Enemy& e, engine::Vector3 from) {
    float score = -(e.transform()->position() - from).magnitude();
    if (e.GetComponent<Quovar::Spawner>()) score += 100;
    if (e.lastState() == "StateDanger") score += 50;
    return score;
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
    // Robots just dealt with by a power that takes a moment are left alone meanwhile.
    std::erase_if(handled_,
                  [&](const auto& h) { return !h.first || now - h.second > kPowerPatienceSeconds; });
    auto handled = [&](Quovar::Enemy* e) {
        return std::any_of(handled_.begin(), handled_.end(),
                           [&](const auto& h) { return h.first.get() == e; });
    };

    Quovar::Enemy* robot = nullptr;
    int hostiles = 0;
    for (const engine::Ref<Quovar::Enemy>& ref : step->enemies) {
        Quovar::Enemy* e = ref.get();
        if (!e || !e->isEnemy || !e->gameObject()->activeInHierarchy()) continue;
        ++hostiles;
        if (handled(e) || (e->isSono && !player->HaveButton(TypeRemoteButton::Sound))) continue;
        if (!robot || Urgency(*e, eye) > Urgency(*robot, eye)) robot = e;
    }
    TypeRemoteButton button = TypeRemoteButton::None;
    // A stray is worth a charge while the charges outnumber the foes left.
    if (player->powerLimit() > hostiles)
        for (Quovar::Enemy* e : engine::World::Current()->scene().FindAll<Quovar::Enemy>())
            if (!e->hisStep && !e->isEnemy && e->lastState() != "StateOff" && !handled(e) &&
                (e->transform()->position() - eye).magnitude() < kAimReach) {
                robot = e;
                button = TypeRemoteButton::Power;
                break;
            }
    if (!robot) {
        aimed_ = false;
        return;
    }
    if (!aimed_ || player->target() != robot) {
        aimed_ = AimAt(RobotCentre(robot));
        if (aimed_) nextActionAt_ = now + kAimToPressSeconds;  // the aim ray settles meanwhile
        return;
    }
    if (button == TypeRemoteButton::None) {
        // Charges are kept for close calls while there are more foes ahead than charges: a far robot
        // is swapped first (it may turn friendly), a near or fast one switched off.
        int foesAhead = 0;
        for (size_t i = size_t(std::max(0, game->map->actualStep)); i < game->map->steps.size(); ++i)
            if (Quovar::Step* s = game->map->steps[i].get())
                for (const engine::Ref<Quovar::Enemy>& e : s->enemies)
                    foesAhead += e && e->isEnemy && !e->isSono;
        const float distance = (robot->transform()->position() - eye).magnitude();
        // On a boss level allies win the fight, so far robots are always swapped in the hope of one.
        const bool bossLevel = bool(game->map->boss);
        const bool spare = (!bossLevel && player->powerLimit() >= foesAhead) || distance < kCloseCall ||
                           (robot->lastState() == "StateDanger" && distance < 2 * kCloseCall) ||
                           (!bossLevel && robot->GetComponent<Quovar::Spawner>());
        if (robot->isSono)
            button = TypeRemoteButton::Sound;
        else if (player->powerLimit() >= 1 && spare)
            button = TypeRemoteButton::Power;
        else if (player->powerLimit() >= 1 || (bossLevel && distance >= kCloseCall))
            button = TypeRemoteButton::Swap;  // on a boss level a far robot may yet become an ally
        else
            for (TypeRemoteButton power : kPowersByPreference)
                if (player->HaveButton(power)) {
                    button = power;
                    handled_.emplace_back(engine::Ref<Quovar::Enemy>(robot), now);
                    break;
                }
        if (button == TypeRemoteButton::None) button = TypeRemoteButton::Swap;
    }
    if (Press(button)) ++presses_;
    aimed_ = false;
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
    std::printf("autoplay: peak resident memory %lld kB\n",
                (long long)(engine::PeakResidentMemoryBytes() / 1024));
}

}  // namespace app
