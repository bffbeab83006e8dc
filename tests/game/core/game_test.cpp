/*
 * Drives Game through its states and checks what each change does to the map, the screens, the
 * saved level, the sounds and the pending timers. A change made with SetState reaches the
 * listeners first and the screens after, while Win and Lose take effect only during play. Much of
 * the evidence is read from the shared Trace, which keeps events in order until it is cleared. The
 * last fixture rebuilds the world on altered map templates to check which maps are refused.
 */
#include "core/map.h"
#include "engine/base/log.h"
#include "engine/content/resources.h"
#include "engine/tween/tween.h"
#include "engine/world/instantiate.h"
#include "support/game_scene.h"

using engine::Trace;
using Quovar::Game;
using States = Quovar::Game::States;

namespace {

class GameTest : public testing_support::GameSceneFixture {
protected:
    void SetUp() override { BuildScene(false); }
    // The values come back as Json, so a test can compare them directly with a list of state
    // names.
    std::vector<engine::Json> StateTrace() { return Trace::Values("state", "state"); }
};

TEST_F(GameTest, FirstHomeBuildsTheMapAndShowsTheHomeScreen) {
    // No test code sets this state: building the scene is enough to bring the game to Home.
    EXPECT_EQ(game->state(), States::Home);
    ASSERT_TRUE(game->map);
    EXPECT_EQ(game->map->name(), "Map0");
    EXPECT_EQ(game->map->transform()->parent(), game->transform());
    // The index picks the screen: menus[0] is shown at Home, menus[1] while playing and menus[2]
    // after a loss.
    EXPECT_TRUE(menus[0]->gameObject()->activeSelf());
    EXPECT_FALSE(menus[1]->gameObject()->activeSelf());

    // The Ref turns false once its map is destroyed, so a rebuild would show up after the frame
    // below, even if the new map had the same name.
    engine::Ref<Quovar::Map> first = game->map;
    game->SetState(States::Home);  // the same state: no event, no rebuild
    Frames(1);
    EXPECT_TRUE(first);
    EXPECT_EQ(StateTrace(), (std::vector<engine::Json>{"Home"}));
}

TEST_F(GameTest, ListenersSeeTheNewStateBeforeTheScreensChange) {
    bool homeStillShown = false;
    States seen = States::None;
    // The listener records what it finds at the moment of the call: state() already gives the new
    // value, but the home screen is still active. A listener can rely on the first and must not
    // expect the new screen yet.
    game->onStateChange.Subscribe(game, [&](States s) {
        seen = game->state();
        homeStillShown = menus[0]->gameObject()->activeSelf();
        (void)s;
    });
    game->SetState(States::Playing);
    EXPECT_EQ(seen, States::Playing);
    EXPECT_TRUE(homeStillShown);
    EXPECT_FALSE(menus[0]->gameObject()->activeSelf());
    EXPECT_TRUE(menus[1]->gameObject()->activeSelf());
    EXPECT_EQ(Trace::Values("report", "event").back(), "started");
    EXPECT_EQ(Trace::Last("report")->fields["level"], 1);
}

TEST_F(GameTest, LosePausesTheDrumsBeforeTheLoseSound) {
    // The drums have to be playing beforehand, or Lose would have nothing to pause.
    services.sound->PlayEffect("RythmDrums", 0.5f, 1.0f, true, "", 0.03f);
    game->SetState(States::Playing);
    // Drops the drums' own sound event and whatever entering play traced, so the order below holds
    // only what Lose caused.
    Trace::Clear();
    game->Lose();
    std::vector<std::string> order;
    for (const engine::TraceEvent& e : Trace::Events())
        if (e.kind == "pause" || e.kind == "sound")
            order.push_back(e.kind + ":" + e["name"].get<std::string>());
    EXPECT_EQ(order, (std::vector<std::string>{"pause:RythmDrums", "sound:Lose"}));
    EXPECT_TRUE(menus[2]->gameObject()->activeSelf());
    // A loss leaves the saved level as it was.
    EXPECT_EQ(data->GetLevel(), 1);
}

TEST_F(GameTest, SkipFromLoseToWinAdvancesTheLevelOnceAndWinLoseActOnlyWhilePlaying) {
    game->SetState(States::Playing);
    game->Lose();
    game->Win();  // not Playing: nothing
    EXPECT_EQ(game->state(), States::Lose);
    // SetState does not go through the guard in Win, so it can lead from Lose straight to Win. The
    // level moves from 1 to 2 here; the ignored Win call above added nothing.
    game->SetState(States::Win);  // the lose screen's skip after a rewarded advert
    EXPECT_EQ(data->GetLevel(), 2);
    std::vector<engine::Json> effects;
    // Other sounds may be traced as well, so only the two results are kept. One of each shows that
    // the ignored calls played nothing.
    for (auto& name : Trace::Values("sound", "name"))
        if (name == "Lose" || name == "Win") effects.push_back(name);
    EXPECT_EQ(effects, (std::vector<engine::Json>{"Lose", "Win"}));
    game->Lose();
    EXPECT_EQ(game->state(), States::Win);
    game->SetState(States::Home);
    // Map names count from 0 and levels from 1, so level 2 is played on Map1.
    EXPECT_EQ(game->map->name(), "Map1");  // the win cleared the remembered map
}

TEST_F(GameTest, ResetCancelsGamesRoutinesTweensAndANamedWinOfTheLevelLeft) {
    game->SetState(States::Playing);
    bool callback = false;
    // Three kinds of pending work are set up, each due within a second: a callback at 0.5, a tween
    // lasting 1 and a Win called by name at 1.
    game->InvokeCallback(0.5f, [&] { callback = true; });
    engine::Tween t = engine::Tweens::To(
        game, [] { return 0.0f; }, [](float) {}, 1.0f, 1.0f);
    game->Invoke("Win", 1.0f);
    game->Reset();
    // The tween is already dead when Reset returns, before any frame has run.
    EXPECT_FALSE(t.IsActive());
    // At 60 frames a second this is about 1.17 seconds, past the time when the callback and the
    // win were due.
    Frames(70);
    EXPECT_FALSE(callback);
    EXPECT_EQ(game->state(), States::Playing);  // the win belonged to the level that was rebuilt
}

}  // namespace

namespace {

// A map carrying a class the game holds once, itself or through a template it nests, is not placed: the
// copy would start a second Game (building maps without end) or a second Player. One line names it, and
// play goes on.
class HeldOnceTest : public testing_support::GameSceneFixture {};

TEST_F(HeldOnceTest, AMapCarryingAClassHeldOnceIsNotPlacedAndSaysSoOnce) {
    struct Case {
        const char* type;
        bool nested;  // carried by Prefabs/Rogue, which the map nests
    } cases[] = {{"Game", false}, {"Player", true}, {"QVManager", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        // The old world goes before the templates are rewritten, and the new one is made only
        // after that, so each case is built from its own content.
        world.reset();
        // The same JSON serves as a template file or as a child written straight into the map. The
        // object is called Rogue both ways, so one expected log line fits all three cases.
        const std::string rogue =
            std::string(R"({"name": "Rogue", "components": [{"type": ")") + c.type + R"("}]})";
        if (c.nested) WriteContent("Prefabs/Rogue.json", rogue);
        WriteContent("Maps/Map0.json",
                     R"({"components": [{"type": "Map", "powerLimit": 3}], "children": [)" +
                         (c.nested ? std::string(R"({"template": "Prefabs/Rogue"})") : rogue) + "]}");
        // Opened before the scene is built, because the refusal is logged while the game asks for
        // its first map.
        engine::LogCapture log;
        world = std::make_unique<engine::World>();
        BuildScene(false);
        // Thirty frames give a runaway chain of games time to show itself.
        Frames(30);
        EXPECT_EQ(game->state(), States::Home);
        EXPECT_FALSE(game->map);
        const std::string line = std::string("[ENGINE] Instantiate: Map0 is not placed: it carries a ") +
                                 c.type + " (on Rogue), which the game holds once";
        EXPECT_EQ(log.Count(engine::LogLevel::Error, line), 1);
        // Counted after the first refusal, so a copy left behind by the second attempt would raise
        // the number.
        const int children = game->transform()->childCount();
        game->SetState(States::Playing);
        game->SetState(States::Home);  // a second Reset asks again: no second line, nothing placed
        Frames(5);
        EXPECT_EQ(log.Count(engine::LogLevel::Error, line), 1);
        EXPECT_FALSE(game->map);
        EXPECT_EQ(game->transform()->childCount(), children);
        // Other templates still place.
        EXPECT_NE(engine::Instantiate(engine::Resources::Load<Quovar::Map>("Maps/Map1")), nullptr);
    }
}

}  // namespace
