#include "app/autoplay.h"

#include <cstdio>

#include "app/play_actions.h"
#include "core/data_manager.h"
#include "core/game.h"
#include "core/map.h"
#include "enemies/enemy.h"
#include "engine/platform/log.h"
#include "engine/platform/trace.h"
#include "engine/ui/ui.h"
#include "engine/world/world.h"
#include "player/player.h"
#include "services/qv_manager.h"
#include "services/sound_manager.h"

namespace app {
namespace {

using Quovar::Game;
using Quovar::QVBehaviour;
using Quovar::TypeRemoteButton;

constexpr double kThinkSeconds = 0.35;  // a human-ish pace between actions

bool TapIfShown(const char* name) {
    engine::GameObject* control = engine::UI::FindControl(name);
    return control && TapObject(control);
}

// The sound manager keeps one channel per clip played: it grows by design until every clip has sounded.
const engine::Transform* KeptByDesign() {
    auto* qv = Quovar::GameUtils::QVManager::instance.get();
    auto* sound = qv ? qv->soundManager() : nullptr;
    return sound ? sound->transform() : nullptr;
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
            lastState_ == int(Game::States::Playing)) {
            results_.push_back({currentLevel_, currentMap_, state == int(Game::States::Win),
                                now - levelStartedAt_, presses_, homeCensus_});
            engine::Log::Info("[AUTOPLAY] level " + std::to_string(currentLevel_) + " (" + currentMap_ +
                              ") " + (state == int(Game::States::Win) ? "won" : "lost"));
        }
        lastState_ = state;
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
            RecordCensus(homeCensus_);
            TapIfShown("bPlay");
            break;
        case Game::States::Playing:
            Play(now);
            break;
        case Game::States::Win:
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

void Autoplay::Play(double now) {
    Quovar::Player* player = QVBehaviour::PLAYER.get();
    Quovar::Enemy* robot = FindRobot("hostile");
    if (!player || !robot) {
        aimed_ = false;
        return;  // between steps, or the step is being cleared
    }
    if (!aimed_ || player->target() != robot) {
        aimed_ = AimAt(RobotCentre(robot));
        return;  // the aim ray settles in the next frame
    }
    TypeRemoteButton button = TypeRemoteButton::Swap;
    if (robot->isSono && player->HaveButton(TypeRemoteButton::Sound))
        button = TypeRemoteButton::Sound;
    else if (!robot->isSono && player->powerLimit() >= 1)
        button = TypeRemoteButton::Power;
    else if (player->HaveButton(TypeRemoteButton::One))
        button = TypeRemoteButton::One;
    if (TapObject(FindRemoteButton(button))) ++presses_;
    aimed_ = false;
    (void)now;
}

void Autoplay::PrintResults() const {
    int won = 0;
    for (const LevelResult& r : results_) {
        const engine::Census& c = r.home;
        std::printf(
            "autoplay: level=%d map=%s result=%s seconds=%.1f presses=%d home: objects=%d gameObjects=%d "
            "components=%d bodies=%d agents=%d navMeshes=%d tweens=%d routines=%d invokes=%d rss_kb=%lld\n",
            r.level, r.map.c_str(), r.won ? "win" : "lose", r.seconds, r.presses, c.objects, c.gameObjects,
            c.components, c.bodies, c.agents, c.navMeshes, c.tweens, c.routines, c.invokes,
            (long long)(c.residentBytes / 1024));
        won += r.won;
    }
    std::printf("autoplay: %d of %zu levels won\n", won, results_.size());
    std::printf("autoplay: peak resident memory %lld kB\n",
                (long long)(engine::PeakResidentMemoryBytes() / 1024));
}

}  // namespace app
