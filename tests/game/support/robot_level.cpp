/*
 * Turns a LevelDef into the JSON of Maps/Map0, builds the scene from it and gives tests ways to
 * look up robots, map children and played sounds. The JSON is joined from strings, with the
 * definitions' field texts pasted in as they are. The sound helpers read the trace, so they count
 * from its last clear.
 */
#include "support/robot_level.h"

#include <filesystem>

#include "engine/content/resources.h"
#include "engine/world/world.h"
#include "support/source_tree.h"

namespace testing_support {

namespace {

std::string Vec(engine::Vector3 v) {
    return "[" + std::to_string(v.x) + ", " + std::to_string(v.y) + ", " + std::to_string(v.z) + "]";
}

// Positions in the file are relative to the parent, while RobotDef gives world ones. A robot at
// (0, 0, 26) in step 1, which stands at (0, 1.45, 16), is written as (0, -1.45, 10); strays pass a
// zero parent and keep their values.
std::string RobotJson(const RobotDef& r, engine::Vector3 parent) {
    std::string json = R"({"template": "Prefabs/Robot", "name": ")" + r.name +
                       R"(", "transform": {"position": )" + Vec(r.at - parent) +
                       R"(, "rotation": [0, 180, 0]})";
    if (!r.enemyFields.empty()) json += R"(, "overrides": {"": {"Enemy": {)" + r.enemyFields + "}}}";
    return json + "}";
}
}  // namespace

RobotLevelFixture::RobotLevelFixture() {
    LinkShippedContent(content.path(), {"Prefabs", "Materials"});
    Quovar::Player::unlockAllForRun = true;
}

// mapFields follows a comma in the template, so it needs at least one member, whereas stepFields,
// extraChildren and the robot lists may be empty.
void RobotLevelFixture::BuildLevel(const LevelDef& level) {
    std::string steps;
    for (size_t i = 0; i < level.steps.size(); ++i) {
        const StepDef& s = level.steps[i];
        engine::Vector3 at = StepPosition(int(i));
        std::string robots;
        for (const RobotDef& r : s.robots)
            robots += (robots.empty() ? "" : ", ") + RobotJson(r, at);
        std::string stepComponent =
            R"({"type": "Step")" + (s.stepFields.empty() ? "" : ", " + s.stepFields) + "}";
        steps += (i ? ", " : "") + std::string(R"({"name": "Step)") + std::to_string(i) +
                 R"(", "transform": {"position": )" + Vec(at) + R"(}, "components": [)" + stepComponent +
                 R"(], "children": [)" + robots + "]}";
    }
    std::string strays;
    for (const RobotDef& r : level.strays)
        strays += ", " + RobotJson(r, {});
    std::string extra = level.extraChildren.empty() ? "" : ", " + level.extraChildren;
    // This replaces the plain Map0 from the base constructor and must come before BuildScene,
    // which builds the map.
    WriteContent("Maps/Map0.json", R"({"name": "Map0", "components": [
        {"type": "Map", "stepsParent": {"ref": "Steps"}, )" +
                                       level.mapFields + R"(},
        {"type": "NavMeshSurface", "agentRadius": 0.35, "agentHeight": 1.5}],
      "children": [
        {"name": "Floor", "transform": {"position": [0, -0.2, 20], "scale": [40, 0.4, 80]},
         "components": [{"type": "BoxCollider"}]},
        {"name": "Steps", "children": [)" +
                                       steps + "]}" + strays + extra + "]}");
    BuildScene();
    // The catalogue exists only after BuildScene. Each face gets a colour at the same index, from
    // (0.1, 0.5, 1) for 0 to (0.6, 0.5, 0.5) for 5.
    for (int i = 0; i < 6; ++i) {
        catalogue->faces.emplace_back(
            engine::Resources::Load<engine::GameObject>("Prefabs/Faces/Face" + std::to_string(i)));
        catalogue->colors.push_back(engine::Color{0.1f * float(i + 1), 0.5f, 1 - 0.1f * float(i), 1});
    }
    Frames(1);  // the steps' first frame: robots listed and given their first state
}

// Returns the first robot with that name, or null, so names should be unique within a level.
Quovar::Enemy* RobotLevelFixture::Robot(const std::string& name) const {
    for (Quovar::Enemy* e : engine::World::Current()->scene().FindAll<Quovar::Enemy>())
        if (e->name() == name) return e;
    return nullptr;
}

std::vector<engine::GameObject*> RobotLevelFixture::MapChildren(const std::string& name) const {
    std::vector<engine::GameObject*> out;
    for (engine::Transform* child : map()->transform()->children())
        if (child->gameObject()->name() == name) out.push_back(child->gameObject());
    return out;
}

std::vector<std::string> RobotLevelFixture::Sounds() {
    std::vector<std::string> out;
    // rfind with position 0 can match only at the start, so this is a prefix test: "Footstep_1" is
    // dropped, and a name with the word further in is kept.
    for (const engine::Json& name : engine::Trace::Values("sound", "name"))
        if (name.get<std::string>().rfind("Footstep_", 0) != 0) out.push_back(name.get<std::string>());
    return out;
}

int RobotLevelFixture::SoundCount(const std::string& name) {
    int n = 0;
    // Whole names are compared, so "Punch1" does not count "Punch10".
    for (const engine::Json& s : engine::Trace::Values("sound", "name"))
        n += s == name;
    return n;
}

// Both ends are included; a `last` below `first` gives 0.
int RobotLevelFixture::SoundCount(const std::string& base, int first, int last) {
    int n = 0;
    for (int i = first; i <= last; ++i)
        n += SoundCount(base + std::to_string(i));
    return n;
}

}  // namespace testing_support
