/*
 * Builds a JSON snapshot of the running game and writes it to a file as indented text. WriteDump
 * calls DumpState, which reads the game, player and saved data through QVBehaviour's shared
 * references, then calls one helper each for robots, power objects and sounds. The helpers search
 * the current world and return arrays that go into the same object. An absent game, player, map or
 * world gives null, a default or an empty array, so the top-level keys are the same in each dump.
 * The power list also needs a SpawnClock registered with the world.
 */
#include "app/state_dump.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "app/spawn_clock.h"
#include "core/data_manager.h"
#include "core/game.h"
#include "core/map.h"
#include "enemies/enemy.h"
#include "engine/audio/audio_source.h"
#include "engine/prefs/prefs.h"
#include "engine/render/particle_system.h"
#include "engine/world/world.h"
#include "player/character.h"
#include "player/player.h"
#include "powers/black_hole.h"
#include "powers/cat_power.h"
#include "powers/disco_power.h"
#include "powers/impale_power.h"
#include "powers/orbital_power.h"
#include "powers/portal_power.h"
#include "powers/tornado_power.h"
#include "services/qv_manager.h"
#include "services/sound_manager.h"

namespace app {
namespace {

using engine::Json;
using Quovar::QVBehaviour;

Json Vec(engine::Vector3 v) {
    return Json::array({v.x, v.y, v.z});
}

Json Robots(const Quovar::Map* map) {
    // Starting from an explicit array makes a world without robots print as [] and not as null.
    Json out = Json::array();
    engine::World* w = engine::World::Current();
    if (!w) return out;
    for (Quovar::Enemy* e : w->scene().FindAll<Quovar::Enemy>()) {
        // -1 means the robot belongs to no step of this map, or there is no map. Otherwise it is
        // the zero-based position in map->steps: a robot whose hisStep is the third entry gets 2.
        int step = -1;
        if (map && e->hisStep)
            for (size_t i = 0; i < map->steps.size(); ++i)
                if (map->steps[i] == e->hisStep) step = int(i);
        // isEnemy is tested first, so a robot with both flags set is reported as "enemy";
        // "neutral" needs both to be clear.
        const char* side = e->isEnemy ? "enemy" : (e->isAlly ? "ally" : "neutral");
        out.push_back({{"name", e->name()},
                       {"state", e->lastState()},
                       {"side", side},
                       {"step", step},
                       {"active", e->gameObject()->activeInHierarchy()},
                       {"position", Vec(e->transform()->position())},
                       {"scale", Vec(e->transform()->localScale())},
                       {"hp", e->hp}});
    }
    return out;
}

// Looks at the components of g itself and not at its children, so PowerObjects calls a tree a
// power only when the behaviour sits on its root.
bool IsPowerObject(const engine::GameObject& g) {
    return g.GetComponent<Quovar::BlackHole>() || g.GetComponent<Quovar::CatPower>() ||
           g.GetComponent<Quovar::DiscoPower>() || g.GetComponent<Quovar::ImpalePower>() ||
           g.GetComponent<Quovar::OrbitalPower>() || g.GetComponent<Quovar::PortalPower>() ||
           g.GetComponent<Quovar::TornadoPower>();
}

// What the powers and blows left alive: every instantiated tree holding a power behaviour, or
// particles and no robot (bursts, sparks, clouds, rockets), with its game seconds since it was made.
Json PowerObjects() {
    Json out = Json::array();
    engine::World* w = engine::World::Current();
    // Without a world or a clock the result is an empty array, which reads the same as a scene
    // where nothing is left alive.
    SpawnClock* clock = w ? w->FindSystem<SpawnClock>() : nullptr;
    if (!clock) return out;
    for (const auto& [g, age] : clock->Live()) {
        // The power test comes first and settles the matter: a power is listed whether or not it
        // has particles or holds a robot. Only the other trees go through the particle and robot
        // test below; robots have a list of their own.
        const bool power = IsPowerObject(*g);
        if (!power && (g->GetComponentInChildren<Quovar::Enemy>(true) ||
                       !g->GetComponentInChildren<engine::ParticleSystem>(true)))
            continue;
        out.push_back({{"name", g->name()},
                       {"kind", power ? "power" : "effect"},
                       {"active", g->activeInHierarchy()},
                       {"position", Vec(g->transform()->position())},
                       {"age", age}});
    }
    return out;
}

// Every source sounding now. A channel of the sound manager is named after its clip; a sound that
// follows an object (a robot, a power) names it as its owner, the others have none.
Json SoundsPlaying() {
    Json out = Json::array();
    engine::World* w = engine::World::Current();
    if (!w) return out;
    auto* qv = Quovar::GameUtils::QVManager::instance.get();
    auto* manager = qv ? qv->soundManager() : nullptr;
    // Stays null when there is no sound manager. The owner test below then accepts whatever parent
    // a source has.
    const engine::Transform* channels = manager ? manager->transform() : nullptr;
    static const std::string kChannelPrefix = "AudioSourceEffects-";
    for (engine::AudioSource* s : w->scene().FindAll<engine::AudioSource>()) {
        if (!s->isPlaying()) continue;
        const std::string& holder = s->gameObject()->name();
        std::string clip = s->clip ? s->clip->name() : "";
        // The holder's name takes precedence over the clip's own: a source on
        // "AudioSourceEffects-Boom" is reported as "Boom". Elsewhere the clip's name is used, or
        // an empty string when the source has no clip.
        if (holder.rfind(kChannelPrefix, 0) == 0) clip = holder.substr(kChannelPrefix.size());
        const engine::Transform* parent = s->transform()->parent();
        // Null unless the source has a parent outside the sound manager's line. A parent that is
        // the manager's transform, or one the manager itself sits under, only groups objects and
        // is not reported as an owner.
        Json owner = Json();
        if (parent && parent != channels && !(channels && channels->IsChildOf(parent)))
            owner = parent->gameObject()->name();
        out.push_back({{"clip", clip}, {"loop", s->loop}, {"owner", owner}});
    }
    return out;
}

}  // namespace

Json DumpState() {
    Json d = Json::object();
    Quovar::Game* game = QVBehaviour::GAME.get();
    Quovar::Player* player = QVBehaviour::PLAYER.get();
    Quovar::Map* map = game ? game->map.get() : nullptr;
    // Each value below has its own fallback, so a dump taken before the game or player exists
    // still succeeds: state "None", actualStep -1, and zero steps and charges.
    d["state"] = game ? Quovar::Game::StateName(game->state()) : "None";
    d["level"] =
        QVBehaviour::DATAMANAGER ? QVBehaviour::DATAMANAGER->GetLevel() : Quovar::DataManager::DEFAULT_LEVEL;
    d["map"] = map ? Json(map->name()) : Json();
    d["actualStep"] = map ? map->actualStep : -1;
    d["steps"] = map ? int(map->steps.size()) : 0;
    if (player && player->character) {
        d["character"] = {{"euler", Vec(player->character->transform()->localEulerAngles())},
                          {"position", Vec(player->character->transform()->position())},
                          {"skin", player->character->name()}};
    } else {
        d["character"] = nullptr;
    }
    d["target"] = player && player->target() ? Json(player->target()->name()) : Json();
    d["powerLimit"] = player ? player->powerLimit() : 0;
    d["powerLimitMax"] = player ? player->powerLimitMax() : 0;
    d["unlocked"] = player ? int(player->currentButtonUnlock()) : 0;
    // Begins as an object so that having no stored preferences gives {} and not null.
    Json prefs = Json::object();
    for (const engine::PrefEntry& e : engine::Prefs::AllEntries())
        prefs[e.key] = e.value;
    d["prefs"] = prefs;
    d["robots"] = Robots(map);
    d["powers"] = PowerObjects();
    d["sounds"] = SoundsPlaying();
    return d;
}

bool WriteDump(const std::string& path) {
    // The text is complete before the file is opened, so nothing is truncated until there is
    // something to write. The replace handler substitutes invalid UTF-8 in names or preferences,
    // where the default handler would throw and lose the whole dump.
    const std::string text = DumpState().dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
    std::FILE* f = std::fopen(path.c_str(), "w");
    if (!f) {
        std::fprintf(stderr, "zapper: cannot write the dump file %s: %s\n", path.c_str(),
                     std::strerror(errno));
        return false;
    }
    // Checked to the close: a full disk fails the flush, not the open.
    bool written = std::fwrite(text.data(), 1, text.size(), f) == text.size() && std::fflush(f) == 0;
    // Kept now because fclose may overwrite errno. The message below uses this value when the
    // write or flush failed, and the current errno when only the close did.
    int writeErrno = errno;
    // Runs after a failed write too, so the handle is released on both paths.
    bool closed = std::fclose(f) == 0;
    if (!written || !closed) {
        std::fprintf(stderr, "zapper: cannot write the dump file %s: %s\n", path.c_str(),
                     std::strerror(written ? errno : writeErrno));
        return false;
    }
    return true;
}

}  // namespace app
