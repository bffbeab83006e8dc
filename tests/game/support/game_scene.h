// A small game scene for tests: the service layer, Game with its progress store, catalogue and camera
// rig, four plain screens, and a Player whose skin is a small character built in code. Map templates
// come from a temporary content root (sounds and controllers are linked from the real one).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/render/material.h"

#include "core/cam.h"
#include "core/data_manager.h"
#include "core/game.h"
#include "core/resources_manager.h"
#include "player/character.h"
#include "player/player.h"
#include "support/content_root.h"
#include "support/game_fixture.h"
#include "support/service_layer.h"

namespace testing_support {

class GameSceneFixture : public GameFixture {
protected:
    GameSceneFixture();
    ~GameSceneFixture() override;

    // Writes a content file (path relative to the temporary content root, with its extension).
    void WriteContent(const std::string& path, const std::string& text);
    // Builds the scene; the first frame runs Game.Start (Home).
    void BuildScene(bool withPlayer = true);
    // A character template in the asset scene: remote, aim tip, camera, animator, the 14 keys.
    Quovar::Character* MakeCharacterTemplate(const std::string& name);

    ContentRoot content;
    ServiceLayer services;
    Quovar::Game* game = nullptr;
    Quovar::DataManager* data = nullptr;
    Quovar::ResourcesManager* catalogue = nullptr;
    Quovar::Player* player = nullptr;
    Quovar::Cam* cam = nullptr;
    Quovar::AMenu* menus[4] = {};  // home, game, lose, win
    std::vector<std::unique_ptr<engine::Material>> materials;
};

}  // namespace testing_support
