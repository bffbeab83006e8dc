// The shipped main scene, loaded for a test (real content, temporary saves, no audio device).
#pragma once

#include "core/game.h"
#include "engine/audio/audio_system.h"
#include "engine/content/resources.h"
#include "engine/ui/ui.h"
#include "support/game_fixture.h"

namespace testing_support {

class MainSceneFixture : public GameFixture {
protected:
    void SetUp() override {
        engine::AudioSystem::SetHeadless(true);
        ASSERT_FALSE(engine::Resources::LoadScene("Scenes/Main").empty());
        Frames(2);
        game = Quovar::QVBehaviour::GAME.get();
        ASSERT_NE(game, nullptr);
    }
    // Taps a control by name through the input path and lets the click land.
    void Tap(const std::string& name) {
        ASSERT_TRUE(engine::UI::Tap(name)) << name;
        Frames(2);
    }
    Quovar::Game* game = nullptr;
};

}  // namespace testing_support
