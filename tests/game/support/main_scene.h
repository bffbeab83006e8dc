// The shipped main scene, loaded for a test (real content, temporary saves, no audio device). A test
// may force the connection state: it is given back to the platform's after each test.
#pragma once

#include "core/data_manager.h"
#include "core/game.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/content/resources.h"
#include "engine/platform/connectivity.h"
#include "engine/ui/ui.h"
#include "player/player.h"
#include "screens/menu_game.h"
#include "services/qv_manager.h"
#include "services/sound_manager.h"
#include "support/game_fixture.h"
#include "support/service_layer.h"

namespace testing_support {

class MainSceneFixture : public GameFixture {
protected:
    void SetUp() override { LoadMainScene(); }
    void TearDown() override { engine::Connectivity::SetOverride(std::nullopt); }
    // A new run over the same store: a fresh world with the main scene loaded again; `game` is its game.
    void Restart() {
        game = nullptr;
        world.reset();
        world = std::make_unique<engine::World>();
        LoadMainScene();
    }
    // Taps a control by name through the input path and lets the click land.
    void Tap(const std::string& name) {
        ASSERT_TRUE(engine::UI::Tap(name)) << name;
        Frames(2);
    }
    // Plays the level built on the home screen and wins it through the in-game skip (a rewarded advert);
    // returns on the frame the win screen comes.
    void WinBySkip() {
        Tap("bPlay");
        ASSERT_EQ(game->state(), Quovar::Game::States::Playing);
        Tap("bSkip");
        for (int i = 0; i < 10 && game->state() != Quovar::Game::States::Win; ++i)
            Frames(1);
        ASSERT_EQ(game->state(), Quovar::Game::States::Win);
    }

    static Quovar::Player* player() { return Quovar::QVBehaviour::PLAYER.get(); }
    static Quovar::DataManager* data() { return Quovar::QVBehaviour::DATAMANAGER.get(); }
    Quovar::MenuGame* InGame() const { return static_cast<Quovar::MenuGame*>(game->menuGame.get()); }
    // The sound manager's music source, or null.
    static engine::AudioSource* Music() {
        Quovar::GameUtils::QVManager* qv = Quovar::GameUtils::QVManager::instance.get();
        engine::Transform* t = qv ? qv->soundManager()->transform()->Find("AudioSourceMusics") : nullptr;
        return t ? t->gameObject()->GetComponent<engine::AudioSource>() : nullptr;
    }

    Quovar::Game* game = nullptr;

private:
    void LoadMainScene() {
        engine::AudioSystem::SetHeadless(true);
        ASSERT_FALSE(engine::Resources::LoadScene("Scenes/Main").empty());
        Frames(2);
        game = Quovar::QVBehaviour::GAME.get();
        ASSERT_NE(game, nullptr);
    }
};

}  // namespace testing_support
