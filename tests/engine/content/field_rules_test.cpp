// What a field table says the code needs (Required, Carrying, CarryingInChildren), as the content check
// reports it for templates and scenes.
#include <gtest/gtest.h>

#include "content_fixture.h"
#include "engine/content/content_check.h"
#include "probe_classes.h"

using content_test::ContentTest;
using content_test::Target;

namespace content_test {

// Launches a template that must carry a Target on its root, shows an effect with a Target somewhere
// in it, and moves along spots that must all be set.
class Launcher : public engine::Behaviour {
    ENGINE_CLASS(Launcher, engine::Behaviour)
    engine::Ref<engine::GameObject> power;
    engine::Ref<engine::GameObject> effect;
    std::vector<engine::Ref<engine::Transform>> spots;
    engine::Ref<engine::GameObject> optional;
    static void Describe(engine::ClassBuilder<Launcher>& c) {
        c.Field("power", &Launcher::power).Required().Carrying<Target>();
        c.Field("effect", &Launcher::effect).Required().CarryingInChildren<Target>();
        c.Field("spots", &Launcher::spots).Required();
        c.Field("optional", &Launcher::optional).Carrying<Target>();
    }
};
ENGINE_REGISTER_CLASS(Launcher);

}  // namespace content_test

namespace {

class FieldRulesTest : public ContentTest {
protected:
    void SetUp() override {
        ContentTest::SetUp();
        Write("Prefabs/Power.json", R"({"components": [{"type": "Target"}]})");
        Write("Prefabs/Effect.json",
              R"({"children": [{"name": "Sparks", "components": [{"type": "Target"}]}]})");
        Write("Prefabs/Bare.json", R"({"name": "Bare"})");
    }
    // A template whose root launches with these Launcher fields, and a spot child.
    void WriteLauncher(const std::string& path, const std::string& fields) {
        Write(path,
              R"({"components": [{"type": "Launcher", )" + fields + R"(}], "children": [{"name": "Spot"}]})");
    }
    static constexpr const char* kGood =
        R"("power": {"asset": "Prefabs/Power"}, "effect": {"asset": "Prefabs/Effect"}, "spots": [{"ref": "Spot"}])";
};

TEST_F(FieldRulesTest, EveryRuleHoldsInGoodContent) {
    WriteLauncher("Prefabs/Launcher.json", std::string(kGood) + R"(, "optional": null)");
    engine::ContentReport report = engine::CheckContent(root_);
    EXPECT_TRUE(report.problems.empty()) << report.problems[0];
}

TEST_F(FieldRulesTest, EachBrokenRuleIsOneLineNamingFileObjectAndField) {
    struct Case {
        const char* fields;
        const char* problem;
    } cases[] = {
        {R"("effect": {"asset": "Prefabs/Effect"}, "spots": [{"ref": "Spot"}])",
         "Prefabs/Launcher.json: (root) > Launcher.power: required, but not set"},
        {R"("power": {"asset": "Prefabs/Effect"}, "effect": {"asset": "Prefabs/Effect"}, "spots": [{"ref": "Spot"}])",
         "Prefabs/Launcher.json: (root) > Launcher.power: \"Effect\" carries no Target, which the game needs "
         "there"},
        {R"("power": {"asset": "Prefabs/Power"}, "effect": {"asset": "Prefabs/Bare"}, "spots": [{"ref": "Spot"}])",
         "Prefabs/Launcher.json: (root) > Launcher.effect: \"Bare\" carries no Target (on it or below it)"},
        {R"("power": {"asset": "Prefabs/Power"}, "effect": {"asset": "Prefabs/Effect"}, "spots": [])",
         "Prefabs/Launcher.json: (root) > Launcher.spots: required, but the list is empty"},
        {R"("power": {"asset": "Prefabs/Power"}, "effect": {"asset": "Prefabs/Effect"}, "spots": [{"ref": "Spot"}, null])",
         "Prefabs/Launcher.json: (root) > Launcher.spots[1]: required, but not set"},
        {R"("power": {"asset": "Prefabs/Power"}, "effect": {"asset": "Prefabs/Effect"}, "spots": [{"ref": "Spot"}],
            "optional": {"asset": "Prefabs/Bare"})",
         "Prefabs/Launcher.json: (root) > Launcher.optional: \"Bare\" carries no Target"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fields);
        WriteLauncher("Prefabs/Launcher.json", c.fields);
        engine::ContentReport report = engine::CheckContent(root_);
        ASSERT_EQ(report.problems.size(), 1u) << (report.problems.empty() ? "" : report.problems[0]);
        EXPECT_NE(report.problems[0].find(c.problem), std::string::npos) << report.problems[0];
    }
}

// A scene holding copies of a template, one of them overridden wrongly: the copies' shared fault is one
// line that counts them, the override its own line; paths begin with the scene root's name.
TEST_F(FieldRulesTest, CopiesOfOneBrokenTemplateInAFileReadAsOneLine) {
    WriteLauncher("Prefabs/Launcher.json",
                  R"("power": {"asset": "Prefabs/Power"}, "spots": [{"ref": "Spot"}])");
    Write("Scenes/Main.json", R"({"roots": [{"name": "Level", "children": [
        {"template": "Prefabs/Launcher", "name": "A"},
        {"template": "Prefabs/Launcher", "name": "B"},
        {"template": "Prefabs/Launcher", "name": "C",
         "overrides": {"": {"Launcher": {"power": {"asset": "Prefabs/Bare"}}}}}]}]})");
    engine::ContentReport report = engine::CheckContent(root_);
    ASSERT_EQ(report.problems.size(), 3u);
    EXPECT_NE(
        report.problems[0].find("Prefabs/Launcher.json: (root) > Launcher.effect: required, but not set"),
        std::string::npos)
        << report.problems[0];
    EXPECT_NE(
        report.problems[1].find(
            "Scenes/Main.json: Level/A > Launcher.effect: required, but not set (and on 2 more objects"),
        std::string::npos)
        << report.problems[1];
    EXPECT_NE(
        report.problems[2].find("Scenes/Main.json: Level/C > Launcher.power: \"Bare\" carries no Target"),
        std::string::npos)
        << report.problems[2];
}

}  // namespace
