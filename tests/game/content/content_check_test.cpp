// --check-content knows what the game's code needs of its fields: the shipped content passes, and a
// scene whose Player points a power field at the wrong template, or at none, fails naming the field.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/base/paths.h"
#include "engine/content/content_check.h"
#include "support/game_fixture.h"
#include "support/source_tree.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

// GoogleTest builds a new fixture for each test, so every test starts with its own temporary root.
// Within one test the root is shared by all calls of the helper, and the test has to empty it
// between them.
class ContentCheckTest : public testing_support::GameFixture {
protected:
    // A content root that is the shipped one but for Scenes/Main.json, where `from` becomes `to`.
    std::string ShippedWithMainScene(const std::string& from, const std::string& to) {
        // Scenes is left out here so that the folder created below belongs to the temporary root
        // and the edited Main.json never lands in the source tree.
        testing_support::LinkShippedContentExcept(root.path(), {"Scenes"});
        std::ifstream in(testing_support::SourceResources() + "/Scenes/Main.json");
        std::stringstream text;
        text << in.rdbuf();
        std::string scene = text.str();
        size_t at = scene.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        // Only the first match is replaced. The guard matters because EXPECT_NE lets the function
        // go on, and replace at npos would throw.
        if (at != std::string::npos) scene.replace(at, from.size(), to);
        fs::create_directories(fs::path(root.path()) / "Scenes");
        std::ofstream(fs::path(root.path()) / "Scenes/Main.json") << scene;
        return root.path();
    }
    static std::string Problems(const engine::ContentReport& r) {
        std::string all;
        for (const std::string& p : r.problems)
            all += p + "\n";
        return all;
    }

    testing_support::TempDir root;
};

TEST_F(ContentCheckTest, TheShippedContentHasEveryFieldTheCodeNeeds) {
    engine::ContentReport report = engine::CheckContent(engine::Paths::ResourcesDir());
    EXPECT_TRUE(report.problems.empty()) << Problems(report);
    // A root with nothing in it would report no problems either, so the count proves that
    // templates were really checked.
    EXPECT_GT(report.templates, 10);
}

TEST_F(ContentCheckTest, APowerFieldOfThePlayerSetWronglyOrNotAtAllIsNamed) {
    struct Case {
        const char* from;
        const char* to;
        const char* problem;
    } cases[] = {
        {R"("prefOrbitalPower": {"asset": "Prefabs/Powers/Orbital"})",
         R"("prefOrbitalPower": {"asset": "Prefabs/Powers/Portal"})",
         "Scenes/Main.json: Player > Player.prefOrbitalPower: \"Portal\" carries no OrbitalPower"},
        {R"("prefPortalPower": {"asset": "Prefabs/Powers/Portal"})", R"("prefPortalPower": null)",
         "Scenes/Main.json: Player > Player.prefPortalPower: required, but not set"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.to);
        engine::ContentReport report = engine::CheckContent(ShippedWithMainScene(c.from, c.to));
        // Exactly one problem shows that the edit broke the named field and nothing else.
        ASSERT_EQ(report.problems.size(), 1u) << Problems(report);
        EXPECT_NE(report.problems[0].find(c.problem), std::string::npos) << report.problems[0];
        // remove_all deletes links without following them, so the shipped files survive. It also
        // removes the root folder itself, which is therefore made again for the next case.
        fs::remove_all(root.path());
        fs::create_directories(root.path());
    }
}

// The game's hit points, charges and counts are bounded where content is read: a robot with hp INT_MIN
// passed the check and overflowed at its first blow in play.
TEST_F(ContentCheckTest, HitPointsChargesAndCountsOutsideTheirBoundsAreNamed) {
    struct Case {
        const char* component;
        const char* problem;
    } cases[] = {
        {R"({"type": "Enemy", "hp": -2147483648})", "Enemy.hp: the value -2147483648 is outside 1..1000000"},
        {R"({"type": "Boss", "hp": 0})", "Boss.hp: the value 0 is outside 1..1000000"},
        {R"({"type": "Map", "powerLimit": 2147483647})",
         "Map.powerLimit: the value 2147483647 is outside 0..999"},
        {R"({"type": "Step", "jumpNb": -1})", "Step.jumpNb: the value -1 is outside 1..100"},
        {R"({"type": "ResourcesManager", "numberMaps": -5})",
         "ResourcesManager.numberMaps: the value -5 is outside"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.component);
        fs::remove_all(root.path());
        fs::create_directories(fs::path(root.path()) / "Prefabs");
        std::ofstream(fs::path(root.path()) / "Prefabs/Bad.json")
            << R"({"components": [)" << c.component << "]}";
        engine::ContentReport report = engine::CheckContent(root.path());
        int named = 0;
        for (const std::string& p : report.problems)
            named += p.find(std::string("Prefabs/Bad.json: (root) > ") + c.problem) != std::string::npos;
        EXPECT_EQ(named, 1) << Problems(report);
    }
}

}  // namespace
