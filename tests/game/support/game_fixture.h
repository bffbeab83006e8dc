// A clean world and an empty preference store in a temporary folder, for game tests.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "engine/base/paths.h"
#include "engine/platform/trace.h"
#include "engine/prefs/prefs.h"
#include "engine/world/world.h"
#include "support/temp_dir.h"

namespace testing_support {

class GameFixture : public ::testing::Test {
protected:
    GameFixture() {
        engine::Paths::SetUserDataDir(data.path());  // saves and reports stay in the test's folder
        engine::Prefs::Open(data.path());
    }
    ~GameFixture() override {
        world.reset();
        engine::Prefs::Close();
        engine::Paths::SetUserDataDir("");
    }
    void Frames(int n, double dt = 1.0 / 60.0) {
        for (int i = 0; i < n; ++i)
            world->RunFrame(dt);
    }

    TempDir data;
    engine::TraceCapture trace;
    std::unique_ptr<engine::World> world = std::make_unique<engine::World>();
};

}  // namespace testing_support
