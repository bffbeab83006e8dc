/*
 * Tests how Resources turns JSON files into game objects. Each test writes its files through the
 * fixture's Write, loads them by path without the .json extension, and compares the resulting
 * objects, pointers and log lines with what the JSON says. Loaded templates belong to
 * world.assets(), while Instantiate puts awake copies into world.scene(), and several tests check
 * which side an object is on. Pointer equality matters throughout, because it tells a reference
 * into a copy from one into the cached template. Where a LogCapture is used it is opened before
 * the load under test, so that messages logged while parsing are counted.
 */
#include <gtest/gtest.h>

#include "content_fixture.h"
#include "engine/base/json.h"
#include "engine/base/log.h"
#include "engine/content/resources.h"
#include "engine/content/text_asset.h"
#include "probe_classes.h"

using content_test::ContentTest;
using content_test::Keys;
using content_test::Mood;
using content_test::Probe;
using content_test::Target;
using engine::GameObject;
using engine::LogCapture;
using engine::LogLevel;
using engine::Vector3;
namespace Resources = engine::Resources;

namespace {

// Allows 1e-4 per component, because rotations pass through float conversions and need not come
// back bit for bit: 89.99995 is accepted for 90. A failure is reported at the line in this helper,
// not at the caller's.
void ExpectNear(Vector3 a, Vector3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

// Gives null both when the path finds no object and when the object has no Target. Comparing two
// nulls would pass, so a test should also read something through the result, as the hits checks
// do.
Target* TargetAt(GameObject* root, const char* path) {
    engine::Transform* t = root->transform()->Find(path);
    return t ? t->gameObject()->GetComponent<Target>() : nullptr;
}

// Shared by the nesting and the read-count tests. Head carries a Target so that the Probe's typed
// reference has a component to resolve to, and Legs is bare so that an override can address a
// child without components.
constexpr const char* kRobot = R"({
  "components": [{"type": "Probe", "speed": 1, "label": "robot", "target": {"ref": "Head"}}],
  "children": [{"name": "Head", "components": [{"type": "Target", "hits": 1}]}, {"name": "Legs"}]
})";

}  // namespace

TEST_F(ContentTest, TemplateSetsEveryFieldKindAndStaysAsleepInTheAssetScene) {
    // The paths in "ref" start at this file's root, so "Marker" is the child and "" is the root
    // itself. The single number given as scale stands for all three axes. No name is given, which
    // leaves the name to come from the file.
    Write("Prefabs/Gadget.json", R"({
      "layer": 5,
      "transform": {"position": [1, 2, 3], "rotation": [0, 90, 0], "scale": 2},
      "components": [
        {"type": "Probe", "flag": true, "count": 42, "speed": 2.5, "label": "hi", "size": [3, 4],
         "offset": [1, 2, 3], "turn": [0, 0, 0, 1], "tint": "#FF000080", "mood": "Angry", "keys": "Off|Power",
         "numbers": [1, 2, 3], "enabled": false,
         "waypoint": {"offset": [0, 1, 0], "wait": 0.5, "marker": {"ref": "Marker"}},
         "route": [{"wait": 1}, {"wait": 2, "marker": {"ref": ""}}],
         "other": {"ref": "Marker"}, "anchor": {"ref": "Marker"}, "target": {"ref": "Marker"},
         "targets": [{"ref": "Marker"}, null, {"ref": ""}]},
        {"type": "Target", "hits": 3}
      ],
      "children": [{"name": "Marker", "active": false, "components": [{"type": "Target", "hits": 9}]}]
    })");
    LogCapture log;
    GameObject* root = Resources::Load<GameObject>("Prefabs/Gadget");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);

    EXPECT_EQ(root->name(), "Gadget");
    EXPECT_EQ(root->scene(), &world.assets());
    // Loading must not spawn anything in the live scene.
    EXPECT_TRUE(world.scene().roots().empty());
    EXPECT_EQ(root->layer(), 5);
    ExpectNear(root->transform()->localPosition(), {1, 2, 3});
    ExpectNear(root->transform()->localEulerAngles(), {0, 90, 0});
    ExpectNear(root->transform()->localScale(), {2, 2, 2});

    Probe* p = root->GetComponent<Probe>();
    ASSERT_NE(p, nullptr);
    EXPECT_FALSE(p->awoken());
    EXPECT_FALSE(p->enabled());
    EXPECT_TRUE(p->flag);
    EXPECT_EQ(p->count, 42);
    EXPECT_FLOAT_EQ(p->speed, 2.5f);
    EXPECT_EQ(p->label, "hi");
    EXPECT_EQ(p->size.x, 3);
    EXPECT_EQ(p->size.y, 4);
    ExpectNear(p->offset, {1, 2, 3});
    // The fourth hex pair is alpha: 80 hex is 128, hence 128 / 255.
    EXPECT_EQ(p->tint, engine::Color(1, 0, 0, 128 / 255.0f));
    EXPECT_EQ(p->mood, Mood::Angry);
    EXPECT_EQ(int(p->keys), int(Keys::Off) | int(Keys::Power));
    EXPECT_EQ(p->numbers, (std::vector<int>{1, 2, 3}));

    GameObject* marker = root->transform()->Find("Marker")->gameObject();
    EXPECT_FALSE(marker->activeSelf());
    // Marker is inactive, so this also shows that references reach inactive objects.
    EXPECT_EQ(p->waypoint.marker.get(), marker);
    EXPECT_FLOAT_EQ(p->waypoint.wait, 0.5f);
    ASSERT_EQ(p->route.size(), 2u);
    EXPECT_FLOAT_EQ(p->route[0].wait, 1);
    // The first route entry has no marker key and stays null, while the second has an empty path
    // and gets the root. An absent reference and an empty one are different things.
    EXPECT_EQ(p->route[0].marker.get(), nullptr);
    EXPECT_EQ(p->route[1].marker.get(), root);
    // The same path "Marker" fills three fields with three different pointers: the declared type
    // of the field decides whether the object, its transform or its Target is stored.
    EXPECT_EQ(p->other.get(), marker);
    EXPECT_EQ(p->anchor.get(), marker->transform());
    EXPECT_EQ(p->target.get(), marker->GetComponent<Target>());
    // A null in the list keeps its place as a null entry, so the indices still match the JSON.
    ASSERT_EQ(p->targets.size(), 3u);
    EXPECT_EQ(p->targets[0].get(), marker->GetComponent<Target>());
    EXPECT_EQ(p->targets[1].get(), nullptr);
    // The root's Target is listed after the Probe that refers to it, so references cannot depend
    // on the order of components in the file.
    EXPECT_EQ(p->targets[2].get(), root->GetComponent<Target>());
}

TEST_F(ContentTest, AlternativeValueForms) {
    // The fields text is spliced into a Probe component, and check then looks at the loaded Probe.
    // A new value form needs only a new row.
    struct Case {
        const char* fields;
        std::function<bool(const Probe&)> check;
    };
    // Three tint numbers, or six hex digits, leave alpha at 1. Enums and flags also accept plain
    // integers, and flag names may have spaces around them: " Swap | Off " gives 3. Three numbers
    // for turn are Euler angles in degrees, where the four numbers in the test above are a
    // quaternion.
    const std::vector<Case> cases = {
        {R"("tint": [0.5, 0.25, 0])",
         [](const Probe& p) { return p.tint == engine::Color(0.5f, 0.25f, 0, 1); }},
        {R"("tint": "#00FF00")", [](const Probe& p) { return p.tint == engine::Color(0, 1, 0, 1); }},
        {R"("mood": 2)", [](const Probe& p) { return p.mood == Mood::Sleepy; }},
        {R"("keys": 6)", [](const Probe& p) { return int(p.keys) == 6; }},
        {R"("keys": " Swap | Off ")", [](const Probe& p) { return int(p.keys) == 3; }},
        {R"("count": 3.0)", [](const Probe& p) { return p.count == 3; }},
        {R"("turn": [0, 90, 0])",
         [](const Probe& p) {
             // Compares the angle between the rotations, since a quaternion and its negation
             // describe the same rotation but differ in every nonzero component.
             return engine::Quaternion::Angle(p.turn, engine::Quaternion::Euler(0, 90, 0)) < 0.01f;
         }},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        // Each case needs a path of its own, F0, F1 and so on: a path already loaded in this world
        // is answered from the cache, so rewriting one file would keep testing the first case.
        const std::string path = "Forms/F" + std::to_string(i);
        Write(path + ".json", std::string(R"({"components": [{"type": "Probe", )") + cases[i].fields + "}]}");
        LogCapture log;
        // Asking for a component type loads the template and returns that component from it.
        Probe* p = Resources::Load<Probe>(path);
        ASSERT_NE(p, nullptr) << cases[i].fields;
        EXPECT_TRUE(cases[i].check(*p)) << cases[i].fields;
        EXPECT_EQ(log.Count(LogLevel::Error), 0) << cases[i].fields;
    }
}

TEST_F(ContentTest, NestedTemplatesTakeOverridesAndKeepTheirReferencesInsideTheCopy) {
    Write("Prefabs/Robot.json", kRobot);
    // Two kinds of path meet here. The keys under "overrides" start at the nested template's root,
    // so "" is Red itself and "Head" its child. The "ref" values start at the root of the file
    // they are written in, so the override for Red has to say "Steps/Red/Hat" in full.
    Write("Maps/Map0.json", R"({
      "components": [{"type": "Probe", "targets": [{"ref": "Steps/Robot1/Head"}, {"ref": "Steps/Red/Head"}]}],
      "children": [{"name": "Steps", "children": [
        {"template": "Prefabs/Robot", "name": "Robot1", "transform": {"position": [5, 0, 0]}},
        {"template": "Prefabs/Robot", "name": "Red", "active": false,
         "overrides": {
           "": {"Probe": {"speed": 3, "label": "red", "target": {"ref": "Steps/Red/Hat"}}},
           "Head": {"Target": {"hits": 7}},
           "Legs": {"active": false}
         },
         "children": [{"name": "Hat", "components": [{"type": "Target", "hits": 100}]}]}
      ]}]
    })");
    LogCapture log;
    GameObject* map = Resources::Load<GameObject>("Maps/Map0");
    // Loaded after the map on purpose: had the overrides been written into the shared template,
    // they would show up here.
    GameObject* robot = Resources::Load<GameObject>("Prefabs/Robot");
    ASSERT_NE(map, nullptr);
    ASSERT_NE(robot, nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);

    // The nested template itself is untouched by the outer file's overrides.
    Probe* original = robot->GetComponent<Probe>();
    EXPECT_FLOAT_EQ(original->speed, 1);
    EXPECT_EQ(original->target.get(), TargetAt(robot, "Head"));
    EXPECT_EQ(TargetAt(robot, "Head")->hits, 1);

    GameObject* robot1 = map->transform()->Find("Steps/Robot1")->gameObject();
    ExpectNear(robot1->transform()->localPosition(), {5, 0, 0});
    Probe* p1 = robot1->GetComponent<Probe>();
    EXPECT_FLOAT_EQ(p1->speed, 1);
    EXPECT_EQ(p1->target.get(), TargetAt(robot1, "Head"));  // its own head, not the template's

    GameObject* red = map->transform()->Find("Steps/Red")->gameObject();
    EXPECT_FALSE(red->activeSelf());
    Probe* pr = red->GetComponent<Probe>();
    EXPECT_FLOAT_EQ(pr->speed, 3);
    EXPECT_EQ(pr->label, "red");
    // The template says 1, so 7 can only come from the override.
    EXPECT_EQ(TargetAt(red, "Head")->hits, 7);
    EXPECT_FALSE(red->transform()->Find("Legs")->gameObject()->activeSelf());
    EXPECT_EQ(pr->target.get(), TargetAt(red, "Hat"));  // an outer path into an added child

    Probe* outer = map->GetComponent<Probe>();
    ASSERT_EQ(outer->targets.size(), 2u);
    // The map's own Probe reaches into both nested copies, which therefore have to exist before
    // its references are resolved.
    EXPECT_EQ(outer->targets[0].get(), TargetAt(robot1, "Head"));
    EXPECT_EQ(outer->targets[1].get(), TargetAt(red, "Head"));
}

TEST_F(ContentTest, InstantiateRemapsInnerReferencesAndKeepsReferencesToOtherTemplates) {
    Write("Prefabs/Cat.json", R"({"components": [{"type": "Target", "hits": 2}]})");
    // "ref" points inside the template and "asset" to another one. Both asset fields name the same
    // file, yet one receives the object and the other its Target, again by field type.
    Write("Prefabs/Robot.json", R"({
      "components": [{"type": "Probe", "target": {"ref": "Head"}, "other": {"ref": ""},
                      "prefab": {"asset": "Prefabs/Cat"}, "prefabTarget": {"asset": "Prefabs/Cat"}}],
      "children": [{"name": "Head", "components": [{"type": "Target"}]}]
    })");
    GameObject* robot = Resources::Load<GameObject>("Prefabs/Robot");
    GameObject* cat = Resources::Load<GameObject>("Prefabs/Cat");
    ASSERT_NE(robot, nullptr);
    ASSERT_NE(cat, nullptr);

    GameObject* clone = engine::Instantiate(robot);
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->scene(), &world.scene());
    EXPECT_EQ(clone->name(), "Robot");
    Probe* p = clone->GetComponent<Probe>();
    // Awake has run on the clone, unlike on a template that is merely loaded.
    EXPECT_TRUE(p->awoken());
    EXPECT_EQ(p->target.get(), TargetAt(clone, "Head"));
    EXPECT_EQ(p->other.get(), clone);
    // References to other assets stay shared: the clone points at the same Cat that Load returned,
    // and no second Cat is made.
    EXPECT_EQ(p->prefab.get(), cat);
    EXPECT_EQ(p->prefabTarget.get(), cat->GetComponent<Target>());
    EXPECT_EQ(cat->scene(), &world.assets());
}

TEST_F(ContentTest, TemplatesMayReferToEachOtherAsAssets) {
    // A and B form a cycle, so loading one must not wait for the other to be complete, or it would
    // never end.
    Write("Prefabs/A.json", R"({"components": [{"type": "Probe", "prefab": {"asset": "Prefabs/B"}}]})");
    Write("Prefabs/B.json", R"({"components": [{"type": "Probe", "prefab": {"asset": "Prefabs/A"}}]})");
    LogCapture log;
    GameObject* a = Resources::Load<GameObject>("Prefabs/A");
    GameObject* b = Resources::Load<GameObject>("Prefabs/B");
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    // Pointer equality shows that there is one instance of each, rather than a fresh copy for
    // every reference.
    EXPECT_EQ(a->GetComponent<Probe>()->prefab.get(), b);
    EXPECT_EQ(b->GetComponent<Probe>()->prefab.get(), a);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST_F(ContentTest, EachFileIsReadOncePerWorld) {
    Write("Prefabs/Robot.json", kRobot);
    Write("Maps/Map0.json",
          R"({"children": [{"template": "Prefabs/Robot"}, {"template": "Prefabs/Robot"}]})");
    // The counter keeps running across worlds, so only differences from this value mean anything.
    const int before = Resources::FileReadCount();
    GameObject* map = Resources::Load<GameObject>("Maps/Map0");
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(Resources::FileReadCount() - before, 2);  // the map, and the robot once for both copies

    EXPECT_EQ(Resources::Load<GameObject>("Maps/Map0"), map);
    // Both ways of loading share one cached template, and the nested use in the map has already
    // put it there.
    EXPECT_EQ(Resources::Load<GameObject>("Prefabs/Robot")->GetComponent<Probe>(),
              Resources::Load<Probe>("Prefabs/Robot"));
    EXPECT_EQ(Resources::FileReadCount() - before, 2);

    {
        engine::World other;  // a new world has its own cache
        EXPECT_NE(Resources::Load<GameObject>("Maps/Map0"), nullptr);
        // Two reads from the first world plus the map and the robot again in the new one make 4.
        EXPECT_EQ(Resources::FileReadCount() - before, 4);
    }
}

TEST_F(ContentTest, LoadAllSortsByPathNamesByStemAndSkipsOtherFiles) {
    const char* withProbe = R"({"components": [{"type": "Probe"}]})";
    Write("Maps/Map1.json", withProbe);
    Write("Maps/Map0.json", withProbe);
    Write("Maps/Map10.json", withProbe);
    Write("Maps/Extra/Map2.json", withProbe);
    Write("Maps/Plain.json", R"({"children": []})");
    Write("Maps/notes.json", R"({"levels": [1, 2]})");
    Write("Maps/readme.md", "not content");
    LogCapture log;

    std::vector<std::string> names;
    for (Probe* p : Resources::LoadAll<Probe>("Maps"))
        names.push_back(p->name());
    // The order is that of the full path as text: "Maps/Extra/Map2" precedes "Maps/Map0" because E
    // sorts before M, and Map10 follows Map1. Directories are searched recursively, but the name
    // is only the file's stem.
    EXPECT_EQ(names, (std::vector<std::string>{"Map2", "Map0", "Map1", "Map10"}));
    // The four files with a Probe plus Plain, which is a template without one. The notes hold JSON
    // that is not a template and are passed over without an error.
    EXPECT_EQ(Resources::LoadAll<GameObject>("Maps").size(), 5u);
    names.clear();
    for (engine::TextAsset* t : Resources::LoadAll<engine::TextAsset>("Maps/Extra"))
        names.push_back(t->name());
    EXPECT_EQ(names, (std::vector<std::string>{"Map2"}));
    EXPECT_TRUE(Resources::LoadAll<Probe>("Nowhere").empty());
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST_F(ContentTest, LoadJsonAndExists) {
    Write("Data/Config.json", R"({"a": 1, "list": [true]})");
    LogCapture log;
    engine::Json config = Resources::LoadJson("Data/Config");
    EXPECT_EQ(config["a"], 1);
    EXPECT_EQ(config["list"][0], true);

    engine::Json missing = Resources::LoadJson("Data/Missing");
    EXPECT_TRUE(missing.is_null());
    // One line in total, so the successful load above logged nothing. A missing file is reported
    // at Info level and yields a null value.
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].level, LogLevel::Info);
    EXPECT_EQ(log.lines()[0].text, "[ JSON: Data/Missing not found !");

    EXPECT_TRUE(Resources::Exists("Data/Config"));
    EXPECT_FALSE(Resources::Exists("Data/Missing"));
    // A directory does not count as an asset.
    EXPECT_FALSE(Resources::Exists("Data"));
    // A path that climbs above the content root is not found, even though its tail names an
    // existing file.
    EXPECT_FALSE(Resources::Exists("../Data/Config"));
}
