/*
 * Measures the map templates against what a player can have and do at the level where each first
 * comes up. CheckLevelFairness reads the progression once from the raw JSON, loads the maps as Map
 * objects, derives a level from each map's name and hands the results to CheckMap. That level
 * decides whether Sound counts as owned and how strict the first-step limits are. CheckMap appends
 * a line per problem and adds the robots to the caller's LevelCensus, so the report and the totals
 * come from the same pass.
 */
#include "checks/level_fairness.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>

#include "checks/content_counts.h"
#include "core/content_limits.h"
#include "core/game.h"
#include "core/killer.h"
#include "core/map.h"
#include "core/spawner.h"
#include "core/step.h"
#include "enemies/enemy.h"
#include "engine/anim/animator.h"
#include "engine/anim/animator_controller.h"
#include "engine/base/json.h"
#include "engine/base/paths.h"
#include "engine/content/resources.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/physics/primitive_colliders.h"
#include "player/player.h"
#include "player/type_remote_button.h"

namespace Quovar {
namespace {

// What a player owns when they first reach a level: the start set, every unlock offered after an
// earlier win (offers come after win nbLvl), and Sound once an addSono map has been played.
struct Progression {
    TypeRemoteButton start = TypeRemoteButton::Swap | TypeRemoteButton::Power;
    std::vector<std::pair<TypeRemoteButton, int>> offers;  // button, the win after which it is offered
    std::vector<bool> addSono;                             // per normal map, in play order

    // The win must lie before the level: a button offered after win 3 is owned from level 4, not
    // at 3. In the same way Map0 with addSono gives Sound from level 2, not at its own level 1.
    TypeRemoteButton OwnedAt(int level) const {
        TypeRemoteButton owned = start;
        for (auto& [button, afterWin] : offers)
            if (level > afterWin) owned |= button;
        // Normal map n comes up at level n + 1: an addSono map before `level` has handed Sound on.
        for (size_t n = 0; n < addSono.size() && int(n) + 1 < level; ++n)
            if (addSono[n]) owned |= TypeRemoteButton::Sound;
        return owned;
    }
};

// The first component of type `type` in a document, or null.
const engine::Json* ComponentOfType(const engine::Json& doc, const char* type) {
    // The pointer leads into doc, so the caller has to keep the document while using it.
    for (const engine::Json* c : ComponentsOf(doc))
        if ((*c)["type"] == type) return c;
    return nullptr;
}

// The Map component's addSono; false for a map that is missing, unreadable or says nothing.
bool AddsSono(const engine::Json& map) {
    const engine::Json* c = ComponentOfType(map, "Map");
    if (!c) return false;
    auto v = c->find("addSono");
    return v != c->end() && v->is_boolean() && v->get<bool>();
}

// Missing or ill-typed parts fall back: the start set stays Swap and Power, and the offers stay
// empty. The scene is a named local because player and menu point into it.
Progression ReadProgression() {
    Progression p;
    const std::string root = engine::Paths::ResourcesDir();
    const engine::Json scene = ReadDocument(root, "Scenes/Main");
    if (const engine::Json* player = ComponentOfType(scene, "Player")) {
        if (auto start = player->find("_currentButtonUnlock");
            start != player->end() && start->is_number_integer())
            p.start = TypeRemoteButton(start->get<int>());
    }
    if (const engine::Json* menu = ComponentOfType(scene, "PowerMenu")) {
        if (auto table = menu->find("UnlocksAb"); table != menu->end() && table->is_array())
            for (const engine::Json& row : *table) {
                // An ill-typed row is the loader's error; its offer is left out here.
                if (!row.is_object() || !row.contains("unlockButton") || !row["unlockButton"].is_string())
                    continue;
                if (row.contains("nbLvl") && !row["nbLvl"].is_number_integer()) continue;
                // A row without nbLvl counts as win 0, so its button is owned from level 1.
                p.offers.emplace_back(RemoteButtonFromName(row["unlockButton"].get<std::string>()),
                                      row.contains("nbLvl") ? row["nbLvl"].get<int>() : 0);
            }
    }
    // Numbered as the catalogue counts them; an unreadable map hands nothing on but does not end the list.
    const int maps = GetCount(root, "Maps", "Map*");
    // Each map pushes one entry, even an unreadable one, so index n keeps meaning map n, which
    // OwnedAt relies on.
    for (int n = 0; n < maps; ++n)
        p.addSono.push_back(AddsSono(ReadDocument(root, "Maps/Map" + std::to_string(n))));
    return p;
}

// A spider is told by its animation, not by a class or a flag: some state of its controller has an
// event for the operation SoundFootstepSpider. Without an animator or a controller the robot is
// not a spider.
bool IsSpider(const Enemy& e) {
    const auto* animator = e.GetComponent<engine::Animator>();
    if (!animator) return false;
    auto controller = engine::LoadAnimatorController(animator->controller);
    if (!controller) return false;
    for (const auto& state : controller->states)
        for (const auto& event : state.events)
            if (event.operation == "SoundFootstepSpider") return true;
    return false;
}

struct Box {
    engine::Vector3 min, max;
};
// A mirrored object has a negative scale, which would swap min and max; fabs keeps them in order.
// A size of 2 at scale -3 gives a half of 3.
Box WorldBox(const engine::BoxCollider& c) {
    const engine::Vector3 centre = c.transform()->TransformPoint(c.center());
    const engine::Vector3 s = c.transform()->lossyScale();
    const engine::Vector3 half{std::fabs(c.size().x * s.x) / 2, std::fabs(c.size().y * s.y) / 2,
                               std::fabs(c.size().z * s.z) / 2};
    return {centre - half, centre + half};
}

// The seconds an idle player has on the first step: the jump in, then the nearest robot's walk, in a
// straight line at its starting speed, to within its reach. A path can only be longer, so the figure
// is the worst case.
float IdleSeconds(const Step& first, const std::vector<Enemy*>& robots) {
    // Starts far above the limits, so a step with no robots, or with none that can move, passes.
    float idle = 1e9f;
    const engine::Vector3 player = first.transform()->position();
    for (const Enemy* e : robots) {
        const auto* agent = e->GetComponent<engine::NavMeshAgent>();
        // No agent means speed 0, and such a robot is skipped before the division. dangerBase
        // doubles the speed.
        const float speed = (agent ? agent->speed : 0) * (e->dangerBase ? 2.0f : 1.0f);
        if (speed <= 0) continue;
        engine::Vector3 d = e->transform()->position() - player;
        // Only the distance along the ground counts. With a 1 s jump, a robot 12 units off with a
        // range of 2 and a speed of 2 gives 1 + 10 / 2 = 6 s. One already within reach is clamped
        // to 0, which leaves the jump alone.
        d.y = 0;
        idle = std::min(idle, first.jumpDuration + std::max(d.magnitude() - e->_range, 0.0f) / speed);
    }
    return idle;
}

void CheckFirstStep(const Map& map, int firstLevel, const std::function<void(const std::string&)>& problem) {
    if (!map.stepsParent) return;
    const Step* first = nullptr;
    for (engine::Transform* s : map.stepsParent->children())
        if ((first = s->gameObject()->GetComponent<Step>())) break;
    if (!first) return;
    std::vector<Enemy*> robots = first->gameObject()->GetComponentsInChildren<Enemy>(true);
    // Level 0, from a name FirstLevelOf does not know, is not early and gets the laxer limits. An
    // idle time of 6 s is refused at level 3 and accepted at level 11.
    const bool early = firstLevel >= 1 && firstLevel <= EARLY_LEVELS;
    if (early && int(robots.size()) > EARLY_FIRST_STEP_ROBOTS)
        problem("the first step holds " + std::to_string(robots.size()) + " robots; a map of the first " +
                std::to_string(EARLY_LEVELS) + " levels starts with at most " +
                std::to_string(EARLY_FIRST_STEP_ROBOTS));
    const float floor = early ? EARLY_IDLE_SECONDS : IDLE_SECONDS;
    const float idle = IdleSeconds(*first, robots);
    if (idle < floor) {
        char text[160];
        std::snprintf(
            text, sizeof text,
            "a robot reaches an idle player %.1f s into the first step; level %d allows no less than "
            "%.0f s",
            double(idle), firstLevel, double(floor));
        problem(text);
    }
}

// Climbs from the parent upwards. Without a stepsParent the answer is false, so all of that map's
// robots count as strays.
bool UnderSteps(const Enemy& e, const Map& map) {
    for (engine::Transform* t = e.transform()->parent(); t; t = t->parent())
        if (map.stepsParent && t == map.stepsParent.get()) return true;
    return false;
}

void CheckMap(const Map& map, const std::string& file, int firstLevel, bool soundOwned, LevelCensus& census,
              std::vector<std::string>& problems) {
    auto problem = [&](const std::string& what) { problems.push_back("[LEVELS] " + file + ": " + what); };
    std::vector<engine::Vector3> stepPositions;
    if (map.stepsParent)
        for (engine::Transform* s : map.stepsParent->children())
            if (s->gameObject()->GetComponent<Step>()) stepPositions.push_back(s->position());

    // The steps and robots play gathers (active ones only): none is a level that cannot start, and a
    // level past the limits takes minutes and hundreds of megabytes to play.
    const std::vector<Step*> steps = map.stepsParent
                                         ? map.stepsParent->gameObject()->GetComponentsInChildren<Step>()
                                         : std::vector<Step*>{};
    if (steps.empty()) problem(map.name() + ": no active Step under its stepsParent; the level cannot start");
    if (int(steps.size()) > ContentLimits::kMaxStepsPerMap)
        problem(map.name() + ": " + std::to_string(steps.size()) + " steps, more than the " +
                std::to_string(ContentLimits::kMaxStepsPerMap) + " a map may have");
    for (const Step* step : steps) {
        // Active robots only, as in play; the census loop further down passes true and takes the
        // inactive ones as well.
        const size_t robots = step->gameObject()->GetComponentsInChildren<Enemy>().size();
        if (robots == 0)
            problem(step->name() + ": a step without a robot; every step needs one to fight");
        else if (int(robots) > ContentLimits::kMaxRobotsPerStep)
            problem(step->name() + ": " + std::to_string(robots) + " robots, more than the " +
                    std::to_string(ContentLimits::kMaxRobotsPerStep) + " a step may hold");
    }

    // Kept apart from census.stray, which runs on over all maps, while powerLimit belongs to this
    // one.
    int strays = 0;
    for (Enemy* e : map.gameObject()->GetComponentsInChildren<Enemy>(true)) {
        const bool stray = !UnderSteps(*e, map);
        if (stray) {
            ++census.stray;
            ++strays;
            // With no step to measure from, the distance stays at 1e9 and the stray is reported as
            // out of reach.
            float nearest = 1e9f;
            for (const engine::Vector3& p : stepPositions)
                nearest = std::min(nearest, (e->transform()->position() - p).magnitude());
            if (nearest > Player::kRange)
                problem("the stray " + e->name() + " stands " + std::to_string(int(nearest)) +
                        " units from the nearest step, out of the aim's reach (" +
                        std::to_string(int(Player::kRange)) + ")");
            continue;
        }
        // The order of the tests decides the kind, and a robot gets just one: a spider with
        // dangerBase set counts as a spider. A stray has already been taken out above, whatever
        // else it is.
        if (e->isSono) {
            ++census.sono;
            if (!map.addSono && !soundOwned)
                problem("the sound-system robot " + e->name() +
                        " can only be stopped with Sound, which a player " + "cannot own by level " +
                        std::to_string(firstLevel) + ": set addSono on the map");
        } else if (e->GetComponent<Spawner>()) {
            ++census.spawner;
        } else if (IsSpider(*e)) {
            ++census.spider;
        } else if (e->dangerBase) {
            ++census.danger;
        } else {
            ++census.hostile;
        }
    }
    // Negated so that a NaN par is reported as well.
    if (!(map.parSeconds >= 1 && map.parSeconds <= Map::MAX_PAR_SECONDS)) {
        char par[32];
        std::snprintf(par, sizeof par, "%g", double(map.parSeconds));
        problem(std::string("parSeconds is ") + par +
                ": a map's stars count from its par, the bot's median win in seconds (1 to " +
                std::to_string(int(Map::MAX_PAR_SECONDS)) + "; scripts/par measures it)");
    }
    if (map.powerLimit < strays)
        problem(std::to_string(strays) + " strays to recruit but only " + std::to_string(map.powerLimit) +
                " power charges: only Power recruits a stray");

    CheckFirstStep(map, firstLevel, problem);

    // Floors: solid boxes outside the robots; a Killer must lie below one of them, under its footprint.
    std::vector<Box> floors;
    // Triggers are not solid, and a box with an Enemy on it or above it in the hierarchy is part
    // of a robot, so neither counts as floor.
    for (engine::BoxCollider* c : map.gameObject()->GetComponentsInChildren<engine::BoxCollider>(true))
        if (!c->isTrigger() && !c->GetComponentInParent<Enemy>()) floors.push_back(WorldBox(*c));
    for (Killer* k : map.gameObject()->GetComponentsInChildren<Killer>(true)) {
        const auto* volume = k->GetComponent<engine::BoxCollider>();
        if (!volume) {
            problem("the Killer " + k->name() + " has no box volume");
            continue;
        }
        const Box kill = WorldBox(*volume);
        // The strict comparisons on x and z need a real overlap, not a shared edge. A floor from y
        // -1 to 0 accepts a Killer whose top is at -5, but not one whose top is at -1. One
        // matching floor is enough.
        bool below = std::any_of(floors.begin(), floors.end(), [&](const Box& f) {
            return kill.max.y < f.min.y && kill.min.x < f.max.x && kill.max.x > f.min.x &&
                   kill.min.z < f.max.z && kill.max.z > f.min.z;
        });
        if (!below) problem("the Killer " + k->name() + " is not below an arena floor");
    }
}

}  // namespace

std::string LevelCensus::Describe() const {
    return std::to_string(maps) + " maps, " + std::to_string(bossMaps) +
           " boss maps; robots: " + std::to_string(hostile) + " hostile, " + std::to_string(danger) +
           " danger, " + std::to_string(sono) + " sound-system, " + std::to_string(spawner) + " spawner, " +
           std::to_string(spider) + " spider, " + std::to_string(stray) + " stray";
}

// The prefix must be followed by digits alone, and at most six of them, which keeps std::stoi
// within an int. Map0 gives level 1; MapBoss0 gives STEP_BEFORE_BOSS + 2, and each further boss
// map comes STEP_BEFORE_BOSS + 1 levels later.
int FirstLevelOf(const std::string& mapPath) {
    auto numberAfter = [&](const std::string& prefix) -> int {
        if (mapPath.rfind(prefix, 0) != 0 || mapPath.size() == prefix.size()) return -1;
        const std::string digits = mapPath.substr(prefix.size());
        if (digits.size() > 6 || digits.find_first_not_of("0123456789") != std::string::npos) return -1;
        return std::stoi(digits);
    };
    if (int n = numberAfter("Maps/Map"); n >= 0) return n + 1;
    if (int k = numberAfter("MapsBoss/MapBoss"); k >= 0) return (Game::STEP_BEFORE_BOSS + 1) * (k + 1) + 1;
    return 0;
}

// Reads the content files again on each call. To ask about many levels, keep one Progression, as
// CheckLevelFairness does.
TypeRemoteButton ButtonsOwnedAtLevel(int level) {
    return ReadProgression().OwnedAt(level);
}

// The two map counts are overwritten, but the robot counts are added to what census already holds,
// so pass a fresh one.
std::vector<std::string> CheckLevelFairness(LevelCensus& census) {
    std::vector<std::string> problems;
    const Progression progression = ReadProgression();
    std::vector<Map*> maps = engine::Resources::LoadAll<Map>("Maps");
    std::vector<Map*> bosses = engine::Resources::LoadAll<Map>("MapsBoss");
    // Shorter names go first, which puts Map2 before Map10 where plain string order would not;
    // names of equal length compare as strings. This sets the order of the report.
    auto byNumber = [](Map* a, Map* b) {
        return a->name().size() != b->name().size() ? a->name().size() < b->name().size()
                                                    : a->name() < b->name();
    };
    std::sort(maps.begin(), maps.end(), byNumber);
    std::sort(bosses.begin(), bosses.end(), byNumber);
    census.maps = int(maps.size());
    census.bossMaps = int(bosses.size());
    auto check = [&](Map* map, const std::string& folder) {
        const std::string path = folder + map->name();
        const int level = FirstLevelOf(path);
        const bool soundOwned = HasFlag(progression.OwnedAt(level), TypeRemoteButton::Sound);
        CheckMap(*map, path + ".json", level, soundOwned, census, problems);
    };
    for (Map* map : maps)
        check(map, "Maps/");
    for (Map* map : bosses)
        check(map, "MapsBoss/");
    return problems;
}

}  // namespace Quovar
