// --check-content compares the game's clip table with the Sounds folder: the shipped clips match it,
// and a missing clip, a clip nothing plays and a second music file (WAV or Ogg Vorbis) are each named.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/content_clips.h"
#include "core/game_clips.h"
#include "engine/base/paths.h"
#include "support/content_root.h"
#include "support/game_fixture.h"

namespace {

std::string Joined(const std::vector<std::string>& lines) {
    std::string all;
    for (const std::string& l : lines)
        all += l + "\n";
    return all;
}

class ClipFilesTest : public testing_support::GameFixture {};

TEST_F(ClipFilesTest, TheShippedSoundsAreExactlyTheClipsTheGamePlays) {
    const std::vector<std::string> problems = Quovar::CheckClipFiles(engine::Paths::ResourcesDir());
    EXPECT_TRUE(problems.empty()) << Joined(problems);
}

TEST_F(ClipFilesTest, AMissingClipAnUnplayedClipAndASecondMusicAreNamed) {
    testing_support::ContentRoot root;
    for (const std::string& name : Quovar::AllGameClipNames())
        if (name != "Punch2") root.Write("Sounds/Effects/" + name + ".wav", "RIFF");
    root.Write("Sounds/Effects/Punch4.wav", "RIFF");
    root.Write("Sounds/Effects/Notes.txt", "not a clip");
    root.Write("Sounds/Musics/Theme.ogg", "OggS");  // the music ships compressed; a WAV is a clip too
    root.Write("Sounds/Musics/Theme2.wav", "RIFF");

    const std::vector<std::string> problems = Quovar::CheckClipFiles(root.path());
    ASSERT_EQ(problems.size(), 3u) << Joined(problems);
    EXPECT_NE(problems[0].find("Sounds/Effects/Punch2.wav: missing"), std::string::npos) << problems[0];
    EXPECT_NE(problems[1].find("Sounds/Effects/Punch4.wav: nothing in the game plays"), std::string::npos)
        << problems[1];
    EXPECT_NE(problems[2].find("Sounds/Musics/Theme2.wav: never played"), std::string::npos) << problems[2];
}

TEST_F(ClipFilesTest, FamiliesExpandToEveryMemberOnce) {
    const std::vector<std::string> names = Quovar::AllGameClipNames();
    auto has = [&names](const char* n) { return std::count(names.begin(), names.end(), n) == 1; };
    // "DeathRobot" is played over 1..8, 1..12 and as "DeathRobot3" alone: twelve names, no repeats.
    for (int i = 1; i <= 12; ++i)
        EXPECT_TRUE(has(("DeathRobot" + std::to_string(i)).c_str())) << i;
    EXPECT_FALSE(has("DeathRobot13"));
    EXPECT_TRUE(has("SwitchOffTv1"));
    EXPECT_TRUE(has("Footstep_Spider4"));
    EXPECT_FALSE(has("Footstep_Spider"));
}

}  // namespace
