/*
 * Assembles a small game in code, so that tests need no shipped scene. The constructor fills the
 * content folder with map files, and BuildScene then creates the services, one root object with
 * the game's components, the screens and, if wanted, a player with two skins from
 * MakeCharacterTemplate. The root stays inactive until everything is attached, then one frame
 * runs. Content a test wants in place from the start has to be written before BuildScene.
 */
#include "support/game_scene.h"

#include <filesystem>
#include <fstream>

#include "engine/anim/animator.h"
#include "engine/audio/audio_system.h"
#include "engine/base/paths.h"
#include "engine/physics/primitive_colliders.h"
#include "engine/render/camera.h"
#include "engine/render/line_renderer.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/world/world.h"
#include "player/button_id.h"
#include "support/source_tree.h"

namespace testing_support {

namespace {}  // namespace

GameSceneFixture::GameSceneFixture() {
    engine::AudioSystem::SetHeadless(true);
    LinkShippedContent(content.path(), {"Sounds", "Controllers", "Sprites"});
    WriteContent("Maps/Map0.json", R"({"components": [{"type": "Map", "powerLimit": 3, "parSeconds": 20}]})");
    WriteContent("Maps/Map1.json", R"({"components": [{"type": "Map", "powerLimit": 2, "parSeconds": 20}]})");
    // The "ref" names the child object that carries the Boss component, so the two names must stay
    // the same.
    WriteContent("MapsBoss/MapBoss0.json",
                 R"({"components": [{"type": "Map", "boss": {"ref": "Boss"}, "parSeconds": 40}],
        "children": [{"name": "Boss", "components": [{"type": "Boss"}]}]})");
}

// The world goes first, while the materials and the content folder still exist. Left to the base
// destructor it would outlive both, since members of this class are destroyed before that runs;
// the base's own reset then finds nothing to do.
GameSceneFixture::~GameSceneFixture() {
    world.reset();
}

void GameSceneFixture::WriteContent(const std::string& path, const std::string& text) {
    content.Write(path, text);
}

// The objects are made in the current world's asset scene, not in the played one, and belong to
// it; the caller gets a plain pointer that ends with the world.
Quovar::Character* GameSceneFixture::MakeCharacterTemplate(const std::string& name) {
    engine::Scene& assets = engine::World::Current()->assets();
    engine::GameObject* root = assets.CreateObject(name);
    auto* c = root->AddComponent<Quovar::Character>();
    engine::GameObject* remote = assets.CreateObject("Remote", root->transform());
    remote->transform()->SetLocalPosition({0.2f, -0.3f, 0.5f});
    engine::GameObject* tip = assets.CreateObject("Tip", remote->transform());
    tip->transform()->SetLocalPosition({0, 0, 0.2f});
    tip->AddComponent<engine::LineRenderer>();
    assets.CreateObject("View", root->transform())->AddComponent<engine::Camera>();
    root->AddComponent<engine::Animator>()->controller = "Controllers/Character";
    // The fixture owns the material and the character gets its address. Each is held by a
    // unique_ptr, so the address stays good when a second template makes the vector grow.
    materials.push_back(std::make_unique<engine::Material>("Active", engine::Color::green()));
    c->matActiveButton = materials.back().get();
    c->colorActiveIcon = engine::Color::blue();
    c->lasterActif = engine::Gradient::TwoColors(engine::Color::red(), engine::Color::red());
    for (Quovar::TypeRemoteButton b : Quovar::AllRemoteButtons()) {
        engine::GameObject* key = assets.CreateObject("Key" + Quovar::ToString(b), remote->transform());
        key->AddComponent<engine::MeshRenderer>()->SetMesh("Cube");
        key->AddComponent<Quovar::ButtonId>()->id = b;
        engine::GameObject* icon = assets.CreateObject("Icon", key->transform());
        icon->AddComponent<engine::RectTransform>();
        icon->AddComponent<engine::Image>();
        if (b == Quovar::TypeRemoteButton::Power) {
            c->buttonPowerObject = key;
            engine::GameObject* marker = assets.CreateObject("PowerOff", key->transform());
            // The icon was created first, so this moves the marker from index 1 to 0 and the icon
            // to 1.
            marker->transform()->SetAsFirstSibling();
            marker->SetActive(false);
        }
    }
    engine::GameObject* counter = assets.CreateObject("Counter", remote->transform());
    counter->AddComponent<engine::Canvas>()->renderMode = engine::RenderMode::WorldSpace;
    engine::GameObject* text = assets.CreateObject("Charges", counter->transform());
    text->AddComponent<engine::RectTransform>();
    c->tPowerLimit = text->AddComponent<engine::Text>();
    return c;
}

void GameSceneFixture::BuildScene(bool withPlayer) {
    services = BuildServiceLayer();
    engine::GameObject* root = engine::GameObject::Create("Game");
    root->SetActive(false);
    game = root->AddComponent<Quovar::Game>();
    // Within this class `data` means this component and hides the temporary folder of the same
    // name in GameFixture.
    data = root->AddComponent<Quovar::DataManager>();
    catalogue = root->AddComponent<Quovar::ResourcesManager>();
    // These counts match the files the constructor writes: Map0 and Map1, and MapBoss0 for the
    // boss. Raising one calls for another file.
    catalogue->numberMaps = 2;
    catalogue->numberMapsBoss = 1;
    cam = root->AddComponent<Quovar::Cam>();
    // The order is that of the `menus` array, which the four assignments below and the tests index
    // by position.
    const char* names[4] = {"MenuHome", "MenuGame", "MenuLose", "MenuWin"};
    for (int i = 0; i < 4; ++i) {
        engine::GameObject* m = engine::GameObject::Create(names[i], root->transform());
        m->SetActive(false);
        menus[i] = m->AddComponent<Quovar::AMenu>();
    }
    game->menuHome = menus[0];
    game->menuGame = menus[1];
    game->menuLose = menus[2];
    game->menuWin = menus[3];
    // Without a player the catalogue has no skins and `player` stays null. With one, Default is
    // skin 0 and Gold skin 1, both listed before the Player is added.
    if (withPlayer) {
        catalogue->Skin.push_back(MakeCharacterTemplate("Default"));
        catalogue->Skin.push_back(MakeCharacterTemplate("Gold"));
        engine::GameObject* p = engine::GameObject::Create("Player", root->transform());
        player = p->AddComponent<Quovar::Player>();
    }
    root->SetActive(true);
    Frames(1);
}

}  // namespace testing_support
