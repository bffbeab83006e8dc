/*
 * Writes small JSON maps into a temporary content root and compares the messages of
 * CheckLevelFairness, the counts of its census and the result of ButtonsOwnedAtLevel with expected
 * values. The fixture first lays down two ordinary maps and a boss map that raise no complaint,
 * then a test overwrites or adds the map under study. File numbers count from zero, so Map0 is
 * level 1 and Map12 is level 13. The check reads every map written, so a message can be pinned on
 * the one under study only while the others stay fair. Where several maps are tried in turn, each
 * gets a new World.
 */
#include "checks/level_fairness.h"

#include <filesystem>

#include "support/game_scene.h"
#include "support/source_tree.h"

namespace {

// Small one-step maps written as Maps/Map0, each with one thing that makes it unfair (or none).
class LevelFairnessTest : public testing_support::GameSceneFixture {
protected:
    // Links the shipped prefabs, since the test maps name templates such as Prefabs/Robot, then
    // replaces the fixture's own maps.
    LevelFairnessTest() {
        testing_support::LinkShippedContent(content.path(), {"Prefabs", "Materials"});
        // The fixture's maps get a fair step of their own, so each case hears only from the map it writes.
        const std::string foe = Robot("Foe", "[0, -1.45, 20]");
        WriteContent("Maps/Map0.json", MapText("Map0", R"("powerLimit": 2)", foe, ""));
        WriteContent("Maps/Map1.json", MapText("Map1", R"("powerLimit": 2)", foe, ""));
        // Brings its own parSeconds, so MapText adds no default, and passes the object its boss
        // field refers to as an extra child.
        WriteContent("MapsBoss/MapBoss0.json",
                     MapText("MapBoss0", R"("boss": {"ref": "Boss"}, "parSeconds": 40)", foe,
                             R"({"name": "Boss", "components": [{"type": "Boss"}]})"));
    }

    // The step stands at the origin; `robots` and `extra` are JSON objects, `mapFields` JSON members.
    static std::string MapText(const std::string& name, const std::string& mapFields,
                               const std::string& robots, const std::string& extra) {
        // Robots are children of a step at height 1.45, so their y of -1.45 puts them at height 0,
        // while extra objects hang from the map's root and use map coordinates. A par of 20 is
        // filled in unless mapFields mentions one. mapFields comes last on purpose: when it
        // repeats stepsParent, the JSON parser keeps the later value.
        return R"({"name": ")" + name + R"(", "components": [
            {"type": "Map", "stepsParent": {"ref": "Steps"}, )" +
               (mapFields.find("parSeconds") == std::string::npos ? R"("parSeconds": 20, )" : "") +
               mapFields +
               R"(}],
          "children": [
            {"name": "Floor", "transform": {"position": [0, -0.2, 5], "scale": [12, 0.4, 14]},
             "components": [{"type": "BoxCollider"}]},
            {"name": "Steps", "children": [{"name": "Step0", "transform": {"position": [0, 1.45, 0]},
              "components": [{"type": "Step"}], "children": [)" +
               robots + R"(]}]})" + (extra.empty() ? "" : ", " + extra) + "]}";
    }
    // `n` copies of a JSON object, comma-separated.
    static std::string Many(int n, const std::string& item) {
        std::string out;
        // The separator goes before each item but the first, so zero copies give an empty string
        // and the surrounding array stays valid JSON.
        for (int i = 0; i < n; ++i)
            out += (i ? ", " : "") + item;
        return out;
    }
    void WriteMap(const std::string& mapFields, const std::string& robots, const std::string& extra,
                  const std::string& file = "Maps/Map0.json") {
        // The map's name is the file's stem, so Maps/Map12.json holds a map named Map12.
        WriteContent(file, MapText(std::filesystem::path(file).stem().string(), mapFields, robots, extra));
    }
    static std::string Robot(const std::string& name, const std::string& at,
                             const std::string& template_ = "Prefabs/Robot") {
        return R"({"template": ")" + template_ + R"(", "name": ")" + name +
               R"(", "transform": {"position": )" + at + "}}";
    }
};

TEST_F(LevelFairnessTest, EachUnfairMapGivesItsMessage) {
    // 20 units out at 2 units a second, striking from 4: the jump's 2 s and 8 s of walk.
    const std::string robot = Robot("Foe", "[0, -1.45, 20]");
    // Steps under "Many" instead of "Steps": `n` steps of `robots` robots each (the crowd in a later step,
    // where the first levels allow it).
    const std::string inMany = R"("powerLimit": 2, "stepsParent": {"ref": "Many"})";
    // Yields step objects without a wrapper, so calls with different crowds can be joined by
    // commas before underMany puts them under one parent.
    auto steps = [&](int n, int robots) {
        return Many(n, R"({"name": "S", "components": [{"type": "Step"}], "children": [)" +
                           Many(robots, robot) + "]}");
    };
    // Goes into a map as an extra child. The ordinary Step0 is still written but lies outside the
    // chosen stepsParent, so its lack of robots raises no message.
    auto underMany = [](const std::string& stepsJson) {
        return R"({"name": "Many", "children": [)" + stepsJson + "]}";
    };
    // Stands about 7 units from the step, within the aim's reach of 35, and needs one power
    // charge.
    const std::string stray =
        R"({"template": "Prefabs/Robot", "name": "Stray", "transform": {"position": [4, 0, 6]},
                                  "overrides": {"": {"Enemy": {"isAlly": true}}}})";
    // Lies at height -3.5 and is 40 units wide and deep, so it passes well under the floor centred
    // at z 5; the two unfair variants move it above the floor or off to the side.
    const std::string killer = R"({"name": "Killer", "transform": {"position": [0, -3.5, 5]},
                                   "components": [{"type": "BoxCollider", "isTrigger": true, "size": [40, 1, 40]},
                                                  {"type": "Killer"}]})";
    struct Case {
        const char* what;
        std::string mapFields, robots, extra;
        const char* message;  // "" when the map is fair
    };
    // Arrival times follow 2 s plus (distance - 4) / speed. At 15.8 units and speed 2 that is 2 +
    // 5.9 = 7.9 s, just under the limit of 8. The danger robot at speed 4 needs 2 + 16 / 4 = 6.0
    // s. The slow one at 12.5 units and speed 1.4 needs about 8.07 s and passes, though at speed 2
    // it would arrive after 6.25 s. In the robot limit cases the first step holds a single robot,
    // so the rule on opening crowds adds no second message.
    const Case cases[] = {
        {"fair", R"("powerLimit": 2, "addSono": false)", robot, stray + ", " + killer, ""},
        {"sound robot without addSono", R"("powerLimit": 2, "addSono": false)",
         Robot("Noisy", "[0, -1.45, 20]", "Prefabs/RobotSono"), "",
         "the sound-system robot Noisy can only be stopped with Sound, which a player cannot own by level 1: "
         "set "
         "addSono on the map"},
        {"sound robot with addSono", R"("powerLimit": 2, "addSono": true)",
         Robot("Noisy", "[0, -1.45, 20]", "Prefabs/RobotSono"), "", ""},
        {"strays beyond the charges", R"("powerLimit": 0)", robot, stray,
         "1 strays to recruit but only 0 power charges: only Power recruits a stray"},
        {"a stray out of reach", R"("powerLimit": 2)", robot,
         R"({"template": "Prefabs/Robot", "name": "Far", "transform": {"position": [0, 0, 60]},
             "overrides": {"": {"Enemy": {"isAlly": true}}}})",
         "the stray Far stands 60 units from the nearest step, out of the aim's reach (35)"},
        {"a map without a par", R"("powerLimit": 2, "parSeconds": 0)", robot, "",
         "parSeconds is 0: a map's stars count from its par, the bot's median win in seconds (1 to 600; "
         "scripts/par measures it)"},
        {"a par of ten minutes and more", R"("powerLimit": 2, "parSeconds": 601)", robot, "",
         "parSeconds is 601: a map's stars count from its par, the bot's median win in seconds (1 to 600; "
         "scripts/par measures it)"},
        {"a robot 7.9 s away in the first level", R"("powerLimit": 2)", Robot("Near", "[0, -1.45, 15.8]"), "",
         "a robot reaches an idle player 7.9 s into the first step; level 1 allows no less than 8 s"},
        {"a danger robot, twice as fast", R"("powerLimit": 2)",
         R"({"template": "Prefabs/Robot", "name": "Fast", "transform": {"position": [0, -1.45, 20]},
             "overrides": {"": {"Enemy": {"dangerBase": true}}}})",
         "", "a robot reaches an idle player 6.0 s into the first step; level 1 allows no less than 8 s"},
        {"a slower robot nearer", R"("powerLimit": 2)",
         R"({"template": "Prefabs/Robot", "name": "Slow", "transform": {"position": [0, -1.45, 12.5]},
             "overrides": {"": {"NavMeshAgent": {"speed": 1.4}}}})",
         "", ""},
        {"a crowd of three in a first level", R"("powerLimit": 2)",
         robot + ", " + Robot("Foe2", "[2, -1.45, 20]") + ", " + Robot("Foe3", "[-2, -1.45, 20]"), "",
         "the first step holds 3 robots; a map of the first 10 levels starts with at most 2"},
        {"a Killer above the floor", R"("powerLimit": 2)", robot,
         R"({"name": "Killer", "transform": {"position": [0, 3, 5]},
             "components": [{"type": "BoxCollider", "isTrigger": true, "size": [40, 1, 40]}, {"type": "Killer"}]})",
         "the Killer Killer is not below an arena floor"},
        {"a Killer beside the arena", R"("powerLimit": 2)", robot,
         R"({"name": "Killer", "transform": {"position": [60, -3.5, 5]},
             "components": [{"type": "BoxCollider", "isTrigger": true, "size": [10, 1, 10]}, {"type": "Killer"}]})",
         "the Killer Killer is not below an arena floor"},
        {"a step without a robot", R"("powerLimit": 2)", "", "",
         "Step0: a step without a robot; every step needs one to fight"},
        {"no step where the map looks", R"("powerLimit": 2, "stepsParent": {"ref": "Floor"})", "", "",
         "Map0: no active Step under its stepsParent; the level cannot start"},
        {"a step past the robot limit", inMany, "", underMany(steps(1, 1) + ", " + steps(1, 21)),
         "S: 21 robots, more than the 20 a step may hold"},
        {"the robot limit itself", inMany, "", underMany(steps(1, 1) + ", " + steps(1, 20)), ""},
        {"a map past the step limit", inMany, "", underMany(steps(21, 1)),
         "Map0: 21 steps, more than the 20 a map may have"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        world.reset();  // a fresh template cache for each map
        // The reset above ends the old world before this one is built; assignment alone would
        // construct the new world while the old one still lived.
        world = std::make_unique<engine::World>();
        WriteMap(c.mapFields, c.robots, c.extra);
        Quovar::LevelCensus census;
        std::vector<std::string> problems = Quovar::CheckLevelFairness(census);
        if (std::string(c.message).empty()) {
            // The streamed operand is evaluated only when the expectation fails, so front() is not
            // called on an empty vector.
            EXPECT_TRUE(problems.empty()) << problems.front();
        } else {
            // Exactly one message, so a case also fails when its map breaks a second rule by
            // accident. An EXPECT lets the remaining cases run, which is why the index below needs
            // its own guard.
            EXPECT_EQ(problems.size(), 1u);
            if (!problems.empty()) {
                EXPECT_EQ(problems[0], std::string("[LEVELS] Maps/Map0.json: ") + c.message);
            }
        }
    }
}

// Past the first ten levels a crowd may stand in the first step and a danger robot come quicker, down
// to a floor of 4 s.
TEST_F(LevelFairnessTest, LaterLevelsAllowCrowdsAndQuickerRobots) {
    // Three robots exceed the two allowed in early levels, and the nearest arrives after 2 + (12 -
    // 4) / 2 = 6 s, under level 1's limit of 8 but over the 4 allowed here.
    const std::string crowd = Robot("A", "[-2, -1.45, 12]") + ", " + Robot("B", "[0, -1.45, 12]") + ", " +
                              Robot("C", "[2, -1.45, 12]");
    auto problemsOf = [&](const std::string& robots) {
        world.reset();
        world = std::make_unique<engine::World>();
        // Map12 is level 13, past the first ten. The maps between Map1 and it do not exist, and
        // the check still reports on it.
        WriteMap(R"("powerLimit": 2)", robots, "", "Maps/Map12.json");
        Quovar::LevelCensus census;
        return Quovar::CheckLevelFairness(census);
    };
    EXPECT_EQ(problemsOf(crowd), std::vector<std::string>{});
    // A danger robot at 11.6 units and speed 4 arrives after 2 + 7.6 / 4 = 3.9 s, just under the
    // floor.
    EXPECT_EQ(
        problemsOf(
            R"({"template": "Prefabs/Robot", "name": "Fast", "transform": {"position": [0, -1.45, 11.6]},
                            "overrides": {"": {"Enemy": {"dangerBase": true}}}})"),
        std::vector<std::string>{"[LEVELS] Maps/Map12.json: a robot reaches an idle player 3.9 s into the "
                                 "first step; level 13 allows no less than 4 s"});
}

TEST_F(LevelFairnessTest, CountsTheMapsAndEveryKindOfRobot) {
    // One robot of each kind, chosen so that only the crowd rule complains: addSono covers the
    // sound robot, three charges cover the one stray, and the danger robot stands 30 units out,
    // arriving after about 8.5 s where 20 units would give about 6.
    WriteMap(R"("powerLimit": 3, "addSono": true)",
             Robot("A", "[-2, -1.45, 20]") + ", " + Robot("B", "[0, -1.45, 20]", "Prefabs/RobotSono") + ", " +
                 Robot("C", "[2, -1.45, 20]", "Prefabs/RobotSpider") + ", " +
                 Robot("D", "[3, -1.45, 20]", "Prefabs/RobotSpawner") + ", " +
                 R"({"template": "Prefabs/Robot", "name": "E", "transform": {"position": [-3, -1.45, 30]},
                     "overrides": {"": {"Enemy": {"dangerBase": true}}}})",
             R"({"template": "Prefabs/Robot", "name": "S", "transform": {"position": [4, 0, 6]},
                 "overrides": {"": {"Enemy": {"isAlly": true}}}})",
             "Maps/Map1.json");  // level 2 holds no crowd: the check says so, and counts all the same
    Quovar::LevelCensus census;
    // The count is 5, not 6: the stray is a child of the map's root and does not belong to the
    // first step.
    EXPECT_EQ(
        Quovar::CheckLevelFairness(census),
        std::vector<std::string>{"[LEVELS] Maps/Map1.json: the first step holds 5 robots; a map of the first "
                                 "10 levels starts with at most 2"});
    // The census covers all maps, not just the one written here: the three hostile robots are A
    // and the Foe in each of Map0 and MapBoss0.
    EXPECT_EQ(
        census.Describe(),
        "2 maps, 1 boss maps; robots: 3 hostile, 1 danger, 1 sound-system, 1 spawner, 1 spider, 1 stray");
}

// The start set and the unlock table come from the Player's and the PowerMenu's own fields, not from the
// first such key elsewhere; an unreadable map hands no Sound on but the maps after it still do.
TEST_F(LevelFairnessTest, OwnedButtonsReadTheirOwnComponentsAndEveryMap) {
    // The decoy comes first and carries the same keys with values that would show: 65534 sets
    // fifteen bits, and its Nine unlocks at 0. The Player's 6 sets two bits, the Swap and Power
    // expected below. The PowerMenu sits on a child of the Player, so the search has to go below
    // the roots.
    WriteContent("Scenes/Main.json", R"({"roots": [
        {"name": "Decoy", "components": [{"type": "Cam", "_currentButtonUnlock": 65534,
                                          "UnlocksAb": [{"unlockButton": "Nine", "nbLvl": 0}]}]},
        {"name": "Player", "components": [{"type": "Player", "_currentButtonUnlock": 6}],
         "children": [{"name": "Menu", "components": [
            {"type": "PowerMenu", "UnlocksAb": [{"unlockButton": "Plus", "nbLvl": 1}]}]}]}]})");
    // Cut off in the middle of a value, so it does not parse and its addSono cannot count.
    WriteContent("Maps/Map0.json", R"({"components": [{"type": "Map", "addSono": tru)");
    WriteContent("Maps/Map1.json", R"({"components": [{"type": "Map", "addSono": true, "parSeconds": 20}]})");
    using Quovar::TypeRemoteButton;
    const TypeRemoteButton start = TypeRemoteButton::Swap | TypeRemoteButton::Power;
    EXPECT_EQ(Quovar::ButtonsOwnedAtLevel(1), start);
    // Plus has nbLvl 1 and so is missing at level 1 but owned at level 2. Sound is still absent,
    // as the map before this level is the unreadable one.
    EXPECT_EQ(Quovar::ButtonsOwnedAtLevel(2), start | TypeRemoteButton::Plus);
    // Map1 is level 2, so the Sound it gives is owned from the level after it.
    EXPECT_EQ(Quovar::ButtonsOwnedAtLevel(3), start | TypeRemoteButton::Plus | TypeRemoteButton::Sound);
}

}  // namespace
