// The shipped content: what the game's code relies on and the loader cannot check by itself (which
// objects start hidden, the remote's fourteen buttons on every skin, the bones the animation
// controllers move, the robots' screen renderer, the steps and robots of every level).
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>

#include "core/a_menu.h"
#include "core/game.h"
#include "core/map.h"
#include "core/resources_manager.h"
#include "core/step.h"
#include "enemies/boss.h"
#include "enemies/enemy.h"
#include "engine/anim/animator.h"
#include "engine/anim/animator_controller.h"
#include "engine/base/json.h"
#include "engine/base/log.h"
#include "engine/base/paths.h"
#include "engine/content/resources.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/nav/nav_mesh_surface.h"
#include "engine/object/game_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/prefs/prefs.h"
#include "engine/render/camera.h"
#include "engine/render/line_renderer.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "player/button_id.h"
#include "player/character.h"
#include "player/player.h"
#include "player/remote_button.h"
#include "player/type_remote_button.h"
#include "services/qv_manager.h"
#include "support/game_fixture.h"

using engine::GameObject;
using engine::Transform;
using Quovar::TypeRemoteButton;

namespace {

// Depth-first search by name below `root`, inactive objects included.
GameObject* FindBelow(GameObject* root, const std::string& name) {
    // Each child is compared before its own subtree, and that subtree before the next sibling, so
    // the first match in document order wins. The root itself is never compared.
    for (Transform* c : root->transform()->children()) {
        if (c->gameObject()->name() == name) return c->gameObject();
        if (GameObject* found = FindBelow(c->gameObject(), name)) return found;
    }
    return nullptr;
}

// Every bone the object's animator controller moves exists below the object.
void ExpectBonesPresent(GameObject* root) {
    // A failed ASSERT returns from this helper only; the calling test is marked as failed but
    // carries on with its next line.
    auto* animator = root->GetComponent<engine::Animator>();
    ASSERT_NE(animator, nullptr) << root->name();
    auto controller = engine::LoadAnimatorController(animator->controller);
    ASSERT_NE(controller, nullptr) << animator->controller;
    for (const std::string& bone : controller->bones)
        EXPECT_NE(FindBelow(root, bone), nullptr) << root->name() << " lacks the bone " << bone;
}

// The JSON of a renderer's material references, whether live ("materials") or parked ("//materials").
std::string MaterialOf(const engine::Json& renderer) {
    // The live key is tried first, and an empty list counts as absent: with "materials": [] and a
    // parked list of one, the parked entry's asset is returned. Only the first material is read.
    for (const char* key : {"materials", "//materials"})
        if (renderer.contains(key) && !renderer[key].empty()) return renderer[key][0].value("asset", "");
    return "";
}

// The first MeshRenderer of a template document, depth-first as the engine searches.
const engine::Json* FirstRenderer(const engine::Json& node) {
    // A node's own components come before its children, so a renderer on the root beats one on any
    // child. The result points into the document passed in and is valid only while that document
    // lives.
    if (node.contains("components"))
        for (const auto& c : node["components"])
            if (c.value("type", "") == "MeshRenderer") return &c;
    if (node.contains("children"))
        for (const auto& child : node["children"])
            if (const engine::Json* r = FirstRenderer(child)) return r;
    return nullptr;
}

class ContentTest : public testing_support::GameFixture {
protected:
    // As a member it is listening before the test body starts, so lines logged while a scene loads
    // are counted too.
    engine::LogCapture log;
};

TEST_F(ContentTest, MainSceneStartsWithTheServiceLayerAndEveryScreenHidden) {
    std::vector<GameObject*> roots = engine::Resources::LoadScene("Scenes/Main");
    ASSERT_FALSE(roots.empty());
    // The order of the scene's roots is part of what these tests fix: services first, then the
    // object with Game and ResourcesManager, then the Player, with the on-screen controls under
    // the last root.
    EXPECT_NE(roots.front()->GetComponent<Quovar::GameUtils::QVManager>(), nullptr);

    auto* game = roots[1]->GetComponent<Quovar::Game>();
    ASSERT_NE(game, nullptr);
    for (Quovar::AMenu* menu : std::initializer_list<Quovar::AMenu*>{
             game->menuHome.get(), game->menuGame.get(), game->menuLose.get(), game->menuWin.get()}) {
        ASSERT_NE(menu, nullptr);
        EXPECT_FALSE(menu->gameObject()->activeSelf()) << menu->name();
    }
    // These objects may sit under any root, so each root is searched in turn until one holds the
    // name.
    for (const char* hidden : {"SettingsCanvas", "ConsentPanel", "AdvertCard", "NoInternetCanvas", "MenuSkin",
                               "bLoseIt", "UIBoss"}) {
        GameObject* go = nullptr;
        for (GameObject* root : roots)
            if ((go = FindBelow(root, hidden))) break;
        ASSERT_NE(go, nullptr) << hidden;
        EXPECT_FALSE(go->activeSelf()) << hidden << " must start hidden";
    }
    // The controls scripts tap by name.
    for (const char* control : {"bPlay", "bSetting", "bSkin", "bRetry", "bSkip", "bNext", "bLoseIt"}) {
        // The search ignores the active state, so a control is found even while the screen around
        // it is hidden.
        GameObject* go = FindBelow(roots.back(), control);
        ASSERT_NE(go, nullptr) << control;
        EXPECT_NE(go->GetComponent<engine::Button>(), nullptr) << control;
    }
}

TEST_F(ContentTest, NewPlayerOwnsSwapAndPowerAndTheCatalogueHoldsSixFacesAndColours) {
    std::vector<GameObject*> roots = engine::Resources::LoadScene("Scenes/Main");
    ASSERT_GE(roots.size(), 3u);
    auto* player = roots[2]->GetComponent<Quovar::Player>();
    ASSERT_NE(player, nullptr);
    // Equality, not a bit test: a new player with any further button unlocked fails here as well.
    EXPECT_EQ(player->currentButtonUnlock(), TypeRemoteButton::Swap | TypeRemoteButton::Power);

    auto* catalogue = roots[1]->GetComponent<Quovar::ResourcesManager>();
    ASSERT_NE(catalogue, nullptr);
    EXPECT_EQ(catalogue->faces.size(), 6u);
    EXPECT_EQ(catalogue->colors.size(), 6u);
    for (auto& face : catalogue->faces)
        EXPECT_TRUE(face);
    ASSERT_FALSE(catalogue->Skin.empty());
    // The position counts as well as the presence: the skin named Default has to be the first in
    // the list.
    EXPECT_EQ(catalogue->Skin.front()->gameObject()->name(), "Default");
    // The whole load must pass without an error line, which also catches trouble in parts of the
    // scene that no check above looks at.
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

// Every skin: the fourteen keys and on-screen buttons, the power key's marker, the rig's parts.
TEST_F(ContentTest, EverySkinCarriesTheWholeRemote) {
    auto skins = engine::Resources::LoadAll<Quovar::Character>("Prefabs/Characters");
    ASSERT_GE(skins.size(), 3u);
    std::set<std::string> names;
    for (Quovar::Character* skin : skins) {
        GameObject* root = skin->gameObject();
        SCOPED_TRACE(root->name());
        EXPECT_TRUE(names.insert(root->name()).second) << "two skins share a name";

        // The two sets do double duty. A failed insert reveals a button that appears twice, and
        // the lookup over AllRemoteButtons afterwards reveals one that is absent, so together they
        // demand one key and one pad button for each.
        std::set<TypeRemoteButton> keys, pads;
        for (Quovar::ButtonId* key : root->GetComponentsInChildren<Quovar::ButtonId>()) {
            EXPECT_TRUE(keys.insert(key->id).second) << "two keys for " << Quovar::ToString(key->id);
            EXPECT_NE(key->GetComponent<engine::MeshRenderer>(), nullptr);
            EXPECT_NE(key->GetComponentInChildren<engine::Image>(true), nullptr);
        }
        for (Quovar::RemoteButton* b : root->GetComponentsInChildren<Quovar::RemoteButton>()) {
            EXPECT_TRUE(pads.insert(b->typeButton).second)
                << "two pad buttons for " << Quovar::ToString(b->typeButton);
            // The object's name is tied to its type: "b" followed by the button's text, the same
            // form as bPlay or bSkip in the main scene. Renaming either side alone breaks the
            // match.
            EXPECT_EQ(b->gameObject()->name(), "b" + Quovar::ToString(b->typeButton));
            EXPECT_NE(b->GetComponent<engine::Button>(), nullptr);
        }
        for (TypeRemoteButton b : Quovar::AllRemoteButtons()) {
            EXPECT_TRUE(keys.count(b)) << "no 3D key for " << Quovar::ToString(b);
            EXPECT_TRUE(pads.count(b)) << "no on-screen button for " << Quovar::ToString(b);
        }

        GameObject* power = skin->buttonPowerObject.get();
        ASSERT_NE(power, nullptr);
        // The marker is found by position, not by name, so it must stay the first child of the
        // power key. The count is asserted first because GetChild(0) needs a child to return.
        ASSERT_GT(power->transform()->childCount(), 0);
        EXPECT_FALSE(power->transform()->GetChild(0)->gameObject()->activeSelf())
            << "the power-off marker shows";
        EXPECT_EQ(power->transform()->localScale(), engine::Vector3::one());
        // Asserted before the next line reads the id through the same lookup.
        ASSERT_NE(power->GetComponentInChildren<Quovar::ButtonId>(), nullptr);
        EXPECT_EQ(power->GetComponentInChildren<Quovar::ButtonId>()->id, TypeRemoteButton::Power);
        ASSERT_TRUE(skin->tPowerLimit);

        // Exactly one of each: a second camera or line renderer left in a skin fails just as a
        // missing one does.
        EXPECT_EQ(root->GetComponentsInChildren<engine::Camera>().size(), 1u);
        EXPECT_EQ(root->GetComponentsInChildren<engine::LineRenderer>().size(), 1u);
        ExpectBonesPresent(root);
    }
}

TEST_F(ContentTest, RobotScreenIsItsFirstRendererAndItsBonesExist) {
    GameObject* robot = engine::Resources::Load<GameObject>("Prefabs/Robot");
    ASSERT_NE(robot, nullptr);
    ASSERT_GT(robot->transform()->childCount(), 0);
    // Sibling order matters in this template, because the first renderer is found depth-first:
    // whatever stands before Model would be searched before it.
    EXPECT_EQ(robot->transform()->GetChild(0)->gameObject()->name(), "Model");
    auto* enemy = robot->GetComponent<Quovar::Enemy>();
    ASSERT_NE(enemy, nullptr);
    EXPECT_TRUE(enemy->facePos);
    // ASSERT rather than EXPECT, since the next line goes through the reference.
    ASSERT_TRUE(enemy->afroHairCut);
    EXPECT_FALSE(enemy->afroHairCut->activeSelf());
    ASSERT_NE(robot->GetComponent<engine::Rigidbody>(), nullptr);
    EXPECT_TRUE(robot->GetComponent<engine::Rigidbody>()->isKinematic());
    EXPECT_NE(robot->GetComponent<engine::Collider>(), nullptr);
    EXPECT_NE(robot->GetComponent<engine::NavMeshAgent>(), nullptr);
    ExpectBonesPresent(robot);

    // The robot tints the materials of its first renderer that copy screenMatBase.
    // Read as text: the parked "//" keys are comments to the loader.
    std::ifstream file(engine::Paths::ResourcesDir() + "/Prefabs/Robot.json");
    // With exceptions turned off, a malformed file gives a discarded value, which the next line
    // turns into a plain test failure.
    engine::Json doc = engine::Json::parse(file, nullptr, false);
    ASSERT_FALSE(doc.is_discarded());
    // The Enemy has to be the first component listed on the root, as its fields are taken by
    // index; the type check below guards that order.
    const engine::Json& fields = doc["components"][0];
    ASSERT_EQ(fields.value("type", ""), "Enemy");
    // The field may be live or parked under its "//" name, just as MaterialOf accepts both forms
    // for the renderer, so the comparison holds whichever form the file uses.
    std::string screen = fields.contains("screenMatBase") ? fields["screenMatBase"].value("asset", "")
                                                          : fields["//screenMatBase"].value("asset", "");
    const engine::Json* first = FirstRenderer(doc);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(MaterialOf(*first), screen);

    GameObject* boss = engine::Resources::Load<GameObject>("Prefabs/Boss");
    ASSERT_NE(boss, nullptr);
    ExpectBonesPresent(boss);
}

// Every level: steps under stepsParent with one to five robots each, unique robot names, a boss only
// on boss maps.
TEST_F(ContentTest, EveryLevelHasStepsWithRobotsOfUniqueNames) {
    // Pairs each folder with whether its maps must have a boss.
    struct Folder {
        const char* path;
        bool boss;
    };
    int maps = 0;
    for (Folder f : {Folder{"Maps", false}, Folder{"MapsBoss", true}}) {
        for (Quovar::Map* map : engine::Resources::LoadAll<Quovar::Map>(f.path)) {
            ++maps;
            SCOPED_TRACE(map->gameObject()->name());
            EXPECT_GT(map->powerLimit, 0);
            EXPECT_NE(map->GetComponent<engine::NavMeshSurface>(), nullptr);
            // Comparing the two flags checks both directions: a boss in Maps fails, and so does a
            // map without one in MapsBoss.
            EXPECT_EQ(bool(map->boss), f.boss);
            ASSERT_TRUE(map->stepsParent);
            ASSERT_GT(map->stepsParent->childCount(), 0);
            // A fresh set for each map: names must be unique within a level, while two levels may
            // use the same ones.
            std::set<std::string> names;
            for (Quovar::Enemy* e : map->gameObject()->GetComponentsInChildren<Quovar::Enemy>(true))
                EXPECT_TRUE(names.insert(e->name()).second) << "two robots named " << e->name();
            for (Transform* s : map->stepsParent->children()) {
                // Every direct child of stepsParent must be a Step, so nothing else can be parked
                // among them.
                ASSERT_NE(s->gameObject()->GetComponent<Quovar::Step>(), nullptr) << s->gameObject()->name();
                size_t robots = s->gameObject()->GetComponentsInChildren<Quovar::Enemy>().size();
                EXPECT_GE(robots, 1u) << s->gameObject()->name();
                EXPECT_LE(robots, 5u) << s->gameObject()->name();
            }
        }
    }
    // Without a minimum, empty folders would skip the loops and the test would pass having checked
    // nothing.
    EXPECT_GE(maps, 3);
}

// The catalogue: every numbered map and boss map loads; levels 1 to numberMaps play the maps in order
// (the first ones teach one idea each); later levels draw at random and never a teaching map.
TEST_F(ContentTest, TheCatalogueHoldsEveryLevelAndNeverRedrawsATeachingMap) {
    ASSERT_FALSE(engine::Resources::LoadScene("Scenes/Main").empty());
    // The shared reference is read after the scene load, because the ResourcesManager it must
    // point to is one of the scene's components.
    Quovar::ResourcesManager* rm = Quovar::QVBehaviour::RESOURCESMANAGER.get();
    ASSERT_NE(rm, nullptr);
    EXPECT_GE(rm->numberMaps, 30);
    EXPECT_GE(rm->numberMapsBoss, 4);
    EXPECT_EQ(rm->ignoreFirstMapRandom, 6);
    // Maps are numbered from zero, so a count of 30 means Map0 to Map29, without gaps.
    for (int n = 0; n < rm->numberMaps; ++n) {
        Quovar::Map* map = rm->_GetMap(n);
        ASSERT_NE(map, nullptr) << n;
        EXPECT_EQ(map->name(), "Map" + std::to_string(n));
    }
    for (int n = 0; n < rm->numberMapsBoss; ++n) {
        Quovar::Map* map = rm->_GetMapBoss(n);
        ASSERT_NE(map, nullptr) << n;
        EXPECT_EQ(map->name(), "MapBoss" + std::to_string(n));
    }
    // Asks for the map of a level as the game would: the level goes into the store, and mapLast is
    // cleared so that no answer depends on the one before. The number is what follows "Map", so
    // "Map12" gives 12, and no map gives -1. A boss map's name would make stoi throw and fail the
    // test.
    auto mapFor = [&](int level) {
        engine::Prefs::SetInt("LEVEL1", level);
        rm->mapLast = nullptr;
        Quovar::Map* map = rm->GetMap();
        return map ? std::stoi(map->name().substr(3)) : -1;
    };
    // Levels count from one and maps from zero: level 1 plays Map0, and with 30 maps level 30
    // plays Map29.
    for (int level = 1; level <= rm->numberMaps; ++level)
        EXPECT_EQ(mapFor(level), level - 1);
    std::set<int> drawn;
    // This makes 399 draws. With 30 maps and the first 6 excluded, 24 remain, so an even draw hits
    // each about 16 times and missing one is very unlikely.
    for (int level = rm->numberMaps + 1; level < rm->numberMaps + 400; ++level)
        drawn.insert(mapFor(level));
    // The set is sorted, so its ends are the lowest and highest map drawn. With 30 maps these must
    // lie in 6 to 29, and a size of 24 then leaves no number in that range undrawn.
    EXPECT_GE(*drawn.begin(), rm->ignoreFirstMapRandom);
    EXPECT_EQ(*drawn.rbegin(), rm->numberMaps - 1);
    EXPECT_EQ(int(drawn.size()), rm->numberMaps - rm->ignoreFirstMapRandom);  // every other map comes up
}

// Built in play, every robot of every level stands on its map's navigation mesh (none floats over a
// gap or sits inside a prop).
TEST_F(ContentTest, EveryRobotStandsOnItsMapsNavigationMesh) {
    ASSERT_FALSE(engine::Resources::LoadScene("Scenes/Main").empty());
    Frames(2);
    for (const char* folder : {"Maps", "MapsBoss"})
        for (Quovar::Map* templ : engine::Resources::LoadAll<Quovar::Map>(folder)) {
            // The copy stands 200 units along z, so the robots must find the mesh of a map that
            // has been moved, not just one at the origin.
            GameObject* map = engine::Instantiate(templ->gameObject(), engine::Vector3{0, 0, 200},
                                                  engine::Quaternion::identity());
            // Lets the new map go through its first frames before its agents are examined.
            Frames(2);
            SCOPED_TRACE(map->name());
            auto agents = map->GetComponentsInChildren<engine::NavMeshAgent>();
            EXPECT_FALSE(agents.empty());
            // A stray robot waits with its agent off until the Power button wakes it: wake it here.
            for (engine::NavMeshAgent* agent : agents)
                if (!agent->enabled()) agent->SetEnabled(true);
            // Agents switched on just above get a frame to take their place before they are asked
            // about the mesh.
            Frames(1);
            for (engine::NavMeshAgent* agent : agents)
                EXPECT_TRUE(agent->isOnNavMesh()) << agent->name();
            // Destruction is queued and carried out by a frame. Running one here removes this map
            // before the next is built on the same spot, where its mesh could otherwise hold up a
            // misplaced robot.
            engine::Destroy(map);
            Frames(1);
        }
}

}  // namespace
