/*
 * Fills a content root with good and faulty files, runs CheckContent over it and compares the
 * report with what was planted. Problems are matched by a fragment of their text, and the size of
 * the list is usually asserted beside them, so a surplus report fails as well as a missing one.
 * Since the checker works in a World of its own, one test runs it inside a live game and looks for
 * traces left there. The picture test also loads the same files through Resources, to show what a
 * run makes of a picture the checker reports.
 */
#include <gtest/gtest.h>
#include <stb/stb_image_write.h>

#include <fstream>

#include "content_fixture.h"
#include "engine/base/log.h"
#include "engine/base/paths.h"
#include "engine/base/random.h"
#include "engine/content/content_check.h"
#include "engine/content/resources.h"
#include "engine/content/texture.h"
#include "engine/world/world.h"
#include "support/temp_dir.h"

using content_test::ContentTest;

namespace {

// stbi_write_png does not create folders, so the parents are made first. The picture is a single
// RGBA pixel, hence a row of 4 bytes.
void WritePng(const std::string& path) {
    const unsigned char pixel[] = {1, 2, 3, 255};
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    stbi_write_png(path.c_str(), 1, 1, 4, pixel, 4);
}

// Counts the problems that contain the fragment, each once however often it occurs in the text.
// Tests expect 1 for a planted fault and 0 for something that must not be named.
int Mentioning(const engine::ContentReport& r, const std::string& fragment) {
    int n = 0;
    for (auto& p : r.problems)
        n += p.find(fragment) != std::string::npos;
    return n;
}

}  // namespace

TEST_F(ContentTest, CheckerReportsEveryProblemUnderTheRoot) {
    Write("Prefabs/Good.json", R"({"components": [{"type": "Target", "hits": 1}]})");
    Write("Prefabs/Broken.json", R"({"components": [{"type": "Target", "hits": "many"}]})");
    Write("Prefabs/Nests.json", R"({"children": [{"template": "Prefabs/Gone"}]})");
    Write("Scenes/Main.json", R"({"roots": [{"name": "Game", "components": [
        {"type": "Finder", "hidden": {"ref": "Screens/Hidden"}}]}]})");
    Write("Data/Table.json", R"({"rows": [1, 2]})");
    Write("Data/Bad.json", R"({"rows": [1, 2)");
    WritePng(root_ + "/Sprites/Icon.png");
    Write("Sprites/Bad.png", "garbage");

    engine::ContentReport report = engine::CheckContent(root_);
    // One each for Broken, Nests, the scene, Bad.json and Bad.png; the sound files between them
    // must add nothing.
    EXPECT_EQ(report.problems.size(), 5u);

    EXPECT_EQ(Mentioning(report, "Prefabs/Broken.json: (root) > Target.hits: expected an integer"), 1);
    EXPECT_EQ(Mentioning(report, "Prefabs/Nests.json: Gone: template \"Prefabs/Gone\" not found"), 1);
    EXPECT_EQ(Mentioning(report, "Scenes/Main.json: Game > Finder.hidden: no object at \"Screens/Hidden\""),
              1);
    EXPECT_EQ(Mentioning(report, "Data/Bad.json: bad JSON"), 1);
    EXPECT_EQ(Mentioning(report, "Sprites/Bad.png: not a readable PNG"), 1);
    // Templates and pictures count even when faulty, so 3 and 2 here, while the data file that
    // does not parse is left out: 1 of the 2 under Data.
    EXPECT_EQ(report.templates, 3);
    EXPECT_EQ(report.scenes, 1);
    EXPECT_EQ(report.dataFiles, 1);
    EXPECT_EQ(report.pictures, 2);
    EXPECT_EQ(engine::Paths::ResourcesDir(), root_);
    EXPECT_TRUE(world.scene().roots().empty());  // checking builds nothing in the running world
}

TEST_F(ContentTest, CheckerFindsNothingWrongInCleanContent) {
    Write("Prefabs/Good.json", R"({"components": [{"type": "Target", "hits": 1}]})");
    Write("Scenes/Main.json", R"({"roots": [{"template": "Prefabs/Good", "name": "Good"}]})");
    WritePng(root_ + "/Sprites/Icon.png");
    engine::ContentReport report = engine::CheckContent(root_);
    // The message is evaluated only when the expectation fails, so problems[0] is not reached
    // while the list is empty.
    EXPECT_TRUE(report.problems.empty()) << report.problems[0];
    EXPECT_EQ(report.filesChecked(), 3);
    // A root that does not exist is a problem in itself, not a report with nothing in it.
    EXPECT_FALSE(engine::CheckContent(root_ + "/nowhere").problems.empty());
}

// What the template loader cannot see: an empty root, animation controllers and the animators naming
// them. Each tree gives exactly its one problem.
TEST_F(ContentTest, CheckerReportsAnEmptyRootAndBrokenOrMissingControllers) {
    const std::string good = R"({"parameters": [], "states": [{"name": "Idle", "length": 1}]})";
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, std::string>> files;
        std::string expected;
    };
    const Case cases[] = {
        {"an empty root", {}, "holds no files"},
        {"a controller that is not one",
         {{"Controllers/Robot.json", R"({"states": 3})"}},
         "[ANIM] Controllers/Robot.json: "},
        {"an animator naming a missing controller",
         {{"Controllers/Robot.json", good},
          {"Prefabs/Robot.json",
           R"({"components": [{"type": "Animator", "controller": "Controllers/Gone"}]})"}},
         "Prefabs/Robot.json: the Animator of Robot names the controller \"Controllers/Gone\", which is not "
         "there"},
        {"an animator naming no controller",
         {{"Prefabs/Robot.json", R"({"components": [{"type": "Animator"}]})"}},
         "Prefabs/Robot.json: the Animator of Robot names no controller"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from an emptied root, since a file left by the case before could add a
        // problem or hide the expected one.
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_);
        for (auto& [path, text] : c.files)
            Write(path, text);
        engine::ContentReport report = engine::CheckContent(root_);
        // This can also fail with no problem at all, so the message checks for an empty list
        // before it reads the first entry.
        ASSERT_EQ(report.problems.size(), 1u) << (report.problems.empty() ? "" : report.problems[0]);
        EXPECT_EQ(Mentioning(report, c.expected), 1) << report.problems[0];
    }
    // The counterpart of the cases above: the same controller and animator, with the name now
    // matching, give no problem, so those reports came from the faults and not from the files as
    // such.
    std::filesystem::remove_all(root_);
    std::filesystem::create_directories(root_);
    Write("Controllers/Robot.json", good);
    Write("Prefabs/Robot.json",
          R"({"components": [{"type": "Animator", "controller": "Controllers/Robot"}]})");
    EXPECT_TRUE(engine::CheckContent(root_).problems.empty());
}

namespace {
int g_classWideSlot = 0;
// Registers the reset during static initialisation, before any test makes a World. The constant
// exists only so that the call runs as its initialiser, hence maybe_unused.
[[maybe_unused]] const bool g_slotReset = engine::OnResetClassState([] { g_classWideSlot = 0; });
}  // namespace

// The checker builds its own World: inside a running game it must leave the game's class-wide slots
// and random sequence alone, and the running world must still reset them when it ends.
TEST(ContentCheckInAGame, LeavesTheRunningWorldsClassStateAndRandomSequenceAlone) {
    // Uses a folder of its own instead of the ContentTest fixture, because that brings a world
    // along and this test must control which worlds exist and when they end.
    testing_support::TempDir temp;
    const std::string& root = temp.path();
    std::filesystem::create_directories(root + "/Prefabs");
    std::ofstream(root + "/Prefabs/Good.json") << R"({"components": [{"type": "Target", "hits": 1}]})";
    uint32_t expected = 0;
    {
        // Records the second number a world with this seed draws when no check comes between. The
        // scope ends this world before the game with the same seed begins.
        engine::World reference(engine::WorldDef{.seed = 77});
        engine::Random::NextUInt();
        expected = engine::Random::NextUInt();
    }
    {
        engine::World game(engine::WorldDef{.seed = 77});
        // Set once the game's world exists; any value but 0 would do, as 0 is what the reset
        // writes.
        g_classWideSlot = 5;
        engine::Random::NextUInt();
        engine::CheckContent(root);
        { engine::World another(engine::WorldDef{.seed = 3}); }
        // Two inner worlds have come and gone by now, the checker's and `another`. Had the end of
        // either run the resets, the slot would be 0.
        EXPECT_EQ(g_classWideSlot, 5);
        EXPECT_EQ(engine::Random::NextUInt(), expected);
        EXPECT_EQ(engine::World::Current(), &game);
    }
    // The end of the outer world does run the reset, which shows that the inner worlds did not use
    // up the registration.
    EXPECT_EQ(g_classWideSlot, 0);
}

// What play would stumble on is reported by the check, naming file and object: a collider scaled past
// the solver's precision, walkable ground too wide for one navigation tile; and a link out of the root is
// named but neither read nor followed.
TEST_F(ContentTest, CheckerReportsWhatPlayWouldStumbleOnAndStaysInsideItsRoot) {
    const std::string surface = R"({"type": "NavMeshSurface"})";
    // The scales are pasted into the JSON as they are, so each may be a single number or an array
    // of three.
    auto map = [&](const std::string& floorScale, const std::string& robotScale) {
        return R"({"name": "Arena", "components": [)" + surface + R"(], "children": [
            {"name": "Floor", "transform": {"scale": )" +
               floorScale + R"(}, "components": [{"type": "BoxCollider"}]},
            {"name": "Robot", "transform": {"scale": )" +
               robotScale + R"(},
             "components": [{"type": "SphereCollider"}]}]})";
    };
    Write("Maps/Fine.json", map("[40, 1, 400]", "1"));
    // Wall and Giant each trip both checks, one through its floor and the other through its robot.
    // With the link that leads out, that makes the 5 problems expected below.
    Write("Maps/Wall.json", map("[1e9, 1, 2]", "1"));
    Write("Maps/Giant.json", map("[40, 1, 40]", "1e30"));
    const testing_support::TempDir outside;
    std::ofstream(outside / "Secret.json") << R"({"name": "Secret"})";
    std::filesystem::create_directories(root_ + "/Links");
    // One link leads out of the root and one stays inside. Only the inner one is read, and it
    // counts as the fourth template.
    std::filesystem::create_symlink(outside / "Secret.json", root_ + "/Links/Out.json");
    std::filesystem::create_symlink(root_ + "/Maps/Fine.json", root_ + "/Links/In.json");

    const engine::ContentReport report = engine::CheckContent(root_);
    EXPECT_EQ(Mentioning(report, "Maps/Wall.json: the NavMeshSurface of Arena: the walkable area"), 1);
    EXPECT_EQ(Mentioning(report, "Maps/Wall.json: the collider of Floor reaches beyond 10000 units"), 1);
    EXPECT_EQ(Mentioning(report, "Maps/Giant.json: the collider of Robot reaches beyond 10000 units"), 1);
    EXPECT_EQ(Mentioning(report, "Maps/Giant.json: the NavMeshSurface of Arena: the walkable area (1e+30"),
              1);
    EXPECT_EQ(Mentioning(report, "Links/Out.json: a link to a place outside the content folder; not read"),
              1);
    // The link's own path may be reported, but neither the name of its target nor the object
    // inside it.
    EXPECT_EQ(Mentioning(report, "Secret"), 0);
    EXPECT_EQ(Mentioning(report, "Fine"), 0);
    EXPECT_EQ(report.problems.size(), 5u);

    EXPECT_EQ(report.templates, 4);  // Fine, Wall, Giant and the link inside the root
}

// Pictures load as their header and decode on first use: the check decodes them all, so a picture
// whose header reads but whose pixels do not is still reported, and in a run it draws as nothing.
TEST_F(ContentTest, PicturesDecodeOnFirstUseAndTheCheckerDecodesEveryOne) {
    // 1024 bytes that step by 37 and wrap at 256, so i = 7 gives 259 - 256 = 3. Neighbouring bytes
    // differ, and a shifted or swapped channel shows in the comparison.
    std::vector<unsigned char> noise(16 * 16 * 4);
    for (size_t i = 0; i < noise.size(); ++i)
        noise[i] = static_cast<unsigned char>(i * 37);
    std::filesystem::create_directories(root_ + "/Sprites");
    stbi_write_png((root_ + "/Sprites/Noise.png").c_str(), 16, 16, 4, noise.data(), 16 * 4);
    std::string bytes;
    {
        std::ifstream in(root_ + "/Sprites/Noise.png", std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    // 41 bytes are 8 of signature, 25 of the IHDR chunk and 8 for the length and type of the next
    // chunk, so the size can be read but the pixel data is missing.
    Write("Sprites/Cut.png", bytes.substr(0, 41));  // the signature and the size, no pixels

    // A second file gives the prefetch round a texture that the first round has not already
    // decoded.
    std::filesystem::copy_file(root_ + "/Sprites/Noise.png", root_ + "/Sprites/Ahead.png");
    for (const char* path : {"Sprites/Noise", "Sprites/Ahead"}) {
        SCOPED_TRACE(path);
        auto* noisy = engine::Resources::Load<engine::Texture2D>(path);
        ASSERT_NE(noisy, nullptr);
        EXPECT_EQ(noisy->width(), 16);
        EXPECT_EQ(noisy->height(), 16);
        // Asked after width() and height() on purpose: reading the size must not start the decode.
        EXPECT_FALSE(noisy->decoded());
        if (std::string(path) == "Sprites/Ahead") noisy->Prefetch();  // decoded on a worker
        EXPECT_EQ(noisy->pixels(), noise);
        EXPECT_TRUE(noisy->decoded());
    }

    auto* cut = engine::Resources::Load<engine::Texture2D>("Sprites/Cut");
    ASSERT_NE(cut, nullptr);
    {
        // The scope limits the capture to the decode that pixels() starts, so the checker's run
        // below is not recorded with it.
        engine::LogCapture capture;
        EXPECT_TRUE(cut->pixels().empty());
        EXPECT_EQ(capture.Count(engine::LogLevel::Error, "Sprites/Cut.png"), 1);
    }
    engine::ContentReport report = engine::CheckContent(root_);
    EXPECT_EQ(report.problems.size(), 1u);
    EXPECT_EQ(Mentioning(report, "Sprites/Cut.png: not a readable PNG"), 1);
}
