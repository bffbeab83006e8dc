// What opening the skin screen costs the store: a key set again and again in one frame is one change,
// and a frame's changes are one commit.
#include <map>
#include <set>
#include <string>

#include "engine/platform/trace.h"
#include "engine/prefs/prefs.h"
#include "services/ads_manager.h"
#include "support/main_scene.h"

namespace {

class SkinStoreTest : public testing_support::MainSceneFixture {
protected:
    void SetUp() override {
        MainSceneFixture::SetUp();
        Quovar::GameUtils::AdsManager::mode = Quovar::GameUtils::AdsMode::Instant;
    }
};

TEST_F(SkinStoreTest, OpeningTheSkinScreenWritesItsDefaultSkinOnceInOneCommitPerFrame) {
    engine::Trace::Clear();
    const int64_t before = engine::Prefs::Commits();
    Tap("bSkin");
    Frames(2);
    auto skinWrites = [] {
        int n = 0;
        for (const engine::TraceEvent& e : engine::Trace::Find("pref"))
            if (e["key"] == "SKINDefault") ++n;
        return n;
    };
    EXPECT_EQ(skinWrites(), 1);
    EXPECT_EQ(engine::Prefs::GetInt("SKINDefault"), 1);
    // No frame committed twice: every change of a frame carries that frame's one commit number.
    std::map<int64_t, std::set<int64_t>> commitsByFrame;
    for (const engine::TraceEvent& e : engine::Trace::Find("pref"))
        commitsByFrame[e.frame].insert(e["commit"].get<int64_t>());
    for (const auto& [frame, commits] : commitsByFrame)
        EXPECT_EQ(commits.size(), 1u) << "frame " << frame;
    EXPECT_LE(engine::Prefs::Commits() - before, 4);  // the frames run: 2 by Tap, 2 above
}

}  // namespace
