// A playable level for tests: the small game scene of game_scene.h with a level written as Maps/Map0
// from a short description (steps of robots made from the shipped Prefabs/Robot on one big floor), the
// shipped faces in the catalogue and every remote button owned.
//
//   LevelDef level;
//   level.steps = {{{{"A", {0, 0, 10}}}}, {{{"B", {0, 0, 26}}}}};
//   BuildLevel(level);           // Home: the map is built, its robots registered
//   Play();                      // Playing: the character jumps into step 0
//   Seconds(2.1f);               // landed: step 0's robots are awake
#pragma once

#include <string>
#include <vector>

#include "core/map.h"
#include "enemies/enemy.h"
#include "engine/platform/trace.h"
#include "support/game_scene.h"

namespace testing_support {

struct RobotDef {
    std::string name;
    engine::Vector3 at;            // world position of the feet
    std::string enemyFields = "";  // JSON members for the robot's Enemy, e.g. R"("isSono": true)"
};

struct StepDef {
    std::vector<RobotDef> robots;
    std::string stepFields = "";  // JSON members for the Step, e.g. R"("jumpDuration": 1)"
};

struct LevelDef {
    std::vector<StepDef> steps;    // step i stands at StepPosition(i)
    std::vector<RobotDef> strays;  // outside every step
    std::string mapFields = R"("powerLimit": 3)";
    std::string extraChildren = "";  // JSON objects appended to the map's children (a boss, a killer)
};

class RobotLevelFixture : public GameSceneFixture {
protected:
    RobotLevelFixture();

    static engine::Vector3 StepPosition(int i) { return {0, 1.45f, 16.0f * float(i)}; }

    // Writes the level as Maps/Map0, builds the scene (Home) and lets the steps register their robots.
    void BuildLevel(const LevelDef& level);
    void Play() { game->SetState(Quovar::Game::States::Playing); }
    void Seconds(float s) { Frames(int(s * 60.0f + 0.5f)); }

    Quovar::Map* map() const { return game->map.get(); }
    Quovar::Enemy* Robot(const std::string& name) const;
    // The objects named `name` directly under the map (where effects and powers go), in child order.
    std::vector<engine::GameObject*> MapChildren(const std::string& name) const;
    // The objects with a T directly under the map, in child order; the first of them, or null.
    template <class T>
    std::vector<T*> AllUnderMap() const {
        std::vector<T*> out;
        for (engine::Transform* child : map()->transform()->children())
            if (auto* c = child->GetComponent<T>()) out.push_back(c);
        return out;
    }
    template <class T>
    T* UnderMap() const {
        for (engine::Transform* child : map()->transform()->children())
            if (auto* c = child->GetComponent<T>()) return c;
        return nullptr;
    }
    // The sounds played since the last Trace::Clear, by clip name, in order; footsteps (the walking
    // clips fire them all the time) left out.
    static std::vector<std::string> Sounds();
    static int SoundCount(const std::string& name);
    // The sounds of a numbered family played since the last Trace::Clear: `base` first..last, e.g.
    // SoundCount("Punch", 1, 3) counts "Punch1", "Punch2" and "Punch3".
    static int SoundCount(const std::string& base, int first, int last);
};

}  // namespace testing_support
