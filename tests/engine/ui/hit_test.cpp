/*
 * Injects finger presses into small canvas scenes and checks which button, if any, records a
 * click. Each test first makes its own World, which has to be alive while canvases and buttons are
 * created, then queues finger events and calls RunFrame, which delivers them. The fixture's
 * listeners append button names to one vector, so comparing it checks the order and number of
 * clicks as well as their target. Beyond hit order, the tests cover the click trace, the pressed
 * tint beside a pan gesture, and tapping controls by name.
 */
#include <functional>

#include "engine/input/gestures.h"
#include "engine/platform/trace.h"
#include "ui_fixture.h"

using engine::Vector2;

namespace {

// Two overlapping buttons on one canvas: A at the centre, B (the later sibling) to its right.
struct Scene {
    engine::Canvas* canvas;
    engine::Button* a;
    engine::Button* b;
};
// A spans x -200 to 200 and B, centred at 150, spans -50 to 350; both span y -100 to 100. So x 100
// lies in both, x -150 in A alone, and y 800 outside both.
constexpr Vector2 kOverlap{100, 0}, kOnlyA{-150, 0}, kNowhere{0, 800};

TEST_F(UITest, TheTopmostRaycastTargetTakesThePress) {
    struct Case {
        const char* name;
        // Runs after the scene is built and before the tap; null leaves the scene as built.
        std::function<void(UITest&, Scene&)> change;
        Vector2 at;
        std::vector<std::string> clicks;
    };
    const Case cases[] = {
        {"the later sibling is on top", nullptr, kOverlap, {"B"}},
        {"only A under the finger", nullptr, kOnlyA, {"A"}},
        {"nothing under the finger", nullptr, kNowhere, {}},
        {"a non-interactable button still blocks",
         [](UITest&, Scene& s) { s.b->interactable = false; },
         kOverlap,
         {}},
        {"an inactive button takes no part",
         [](UITest&, Scene& s) { s.b->gameObject()->SetActive(false); },
         kOverlap,
         {"A"}},
        {"a removed listener hears nothing and the press goes no deeper",
         [](UITest& t, Scene& s) { s.b->onClick.RemoveListener(t.listeners_[1]); },
         kOverlap,
         {}},
        {"a disabled graphic is not hit: A beneath takes it",
         [](UITest&, Scene& s) { s.b->GetComponent<engine::Image>()->SetEnabled(false); },
         kOverlap,
         {"A"}},
        {"a disabled button component no longer clicks but its graphic blocks",
         [](UITest&, Scene& s) { s.b->SetEnabled(false); },
         kOverlap,
         {}},
        {"a raycast icon inside A presses A",
         [](UITest& t, Scene& s) {
             // The offset counts from A's centre, so the icon spans x -180 to -120 and kOnlyA at
             // -150 lands on it, while the click is still expected from the enclosing button.
             t.MakeControl(s.a, "Icon", {-150, 0}, {60, 60})->AddComponent<engine::Image>();
         },
         kOnlyA,
         {"A"}},
        {"an overlay canvas above blocks everything",
         [](UITest& t, Scene&) { t.MakeOverlay(t.MakeCanvas("Ads", 1), "Blocker"); },
         kOnlyA,
         {}},
        {"an overlay that is no raycast target lets touches through",
         [](UITest& t, Scene&) {
             t.MakeOverlay(t.MakeCanvas("Ads", 1), "Tint")->GetComponent<engine::Image>()->raycastTarget =
                 false;
         },
         kOverlap,
         {"B"}},
        {"a canvas below does not block",
         [](UITest& t, Scene&) { t.MakeOverlay(t.MakeCanvas("Back", -1), "Back"); },
         kOverlap,
         {"B"}},
        {"a later full-screen sibling blocks",
         [](UITest& t, Scene& s) { t.MakeOverlay(s.canvas, "NoConnection"); },
         kOnlyA,
         {}},
        {"texts take no touches by default",
         [](UITest& t, Scene& s) {
             // Centred and 2000 wide, the label covers kOnlyA and is a later sibling than A, so A
             // would get no click if texts took touches.
             t.MakeControl(s.canvas, "Label", {}, {2000, 2000})->AddComponent<engine::Text>();
         },
         kOnlyA,
         {"A"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::World world;
        // The previous case's canvas died with its World, and MakeCanvas sets main_ only when it
        // is null; without this reset TapAt would convert through a dead canvas.
        main_ = nullptr;
        clicked.clear();
        // A is made before B, so with an empty list listeners_[1] is B's listener in each case.
        listeners_.clear();
        Scene s;
        s.canvas = MakeCanvas("Main");
        s.a = MakeButton(s.canvas, "A", {0, 0}, {400, 200});
        s.b = MakeButton(s.canvas, "B", {150, 0}, {400, 200});
        if (c.change) c.change(*this, s);
        TapAt(c.at);
        // The tap's down and up are both still queued here; this single frame handles them.
        world.RunFrame(kFrame);
        EXPECT_EQ(clicked, c.clicks);
    }
}

// Every click is traced with its button's name and how many listen, before they run, so what a click
// causes reads after it; a press that slides off or meets a non-interactable button is no click and leaves no
// line.
TEST_F(UITest, AClickIsTracedBeforeItsListenersRun) {
    engine::TraceCapture trace;
    engine::World world;
    auto* canvas = MakeCanvas("Main");
    auto* key = MakeButton(canvas, "Key", {0, 0}, {200, 200});
    // Starts at -1 to tell a listener that never ran from one that ran before the trace line was
    // written, which would leave 0.
    int tracedBeforeListener = -1;
    key->onClick.AddListener([&] { tracedBeforeListener = engine::Trace::Count("click"); });

    Down({0, 0});
    // The key reaches 100 units from its centre, so 600 is well off it.
    Move({600, 0});
    Up({600, 0});
    world.RunFrame(kFrame);
    key->interactable = false;
    TapAt({0, 0});
    world.RunFrame(kFrame);
    // Neither the slide nor the tap on the non-interactable key left a line, so the values read
    // below come from the last tap alone.
    EXPECT_EQ(engine::Trace::Count("click"), 0);

    key->interactable = true;
    TapAt({0, 0});
    world.RunFrame(kFrame);
    EXPECT_EQ(engine::Trace::Values("click", "name"), std::vector<engine::Json>{"Key"});
    EXPECT_EQ(engine::Trace::Values("click", "listeners"),
              std::vector<engine::Json>{2});  // the fixture's too
    EXPECT_EQ(tracedBeforeListener, 1);
}

TEST_F(UITest, ADragThatStartsOnAButtonTurnsTheViewAndClicksOnlyWhenReleasedOverIt) {
    engine::World world;
    auto* canvas = MakeCanvas("Main");
    auto* key = MakeButton(canvas, "Key", {0, 0}, {200, 200});
    auto pan = std::make_shared<engine::PanGesture>();
    float panned = 0;
    pan->stateUpdated.Subscribe([&](engine::PanGesture& g) {
        // Sums the horizontal steps of the Changed state alone, so the total can be compared with
        // the finger's whole travel.
        if (g.state() == engine::PanGesture::State::Changed) panned += g.deltaPosition().x;
    });
    engine::Gestures::Add(pan);
    // Builds a new draw list on each call, so it shows a state change without running a frame. The
    // key's Image is the only graphic in the scene, hence the first item of the first list.
    auto tint = [&] {
        std::vector<engine::UICanvasDraw> lists;
        engine::UI::BuildDrawList(lists);
        return lists.at(0).items.at(0).color;
    };

    Down({0, 0});
    world.RunFrame(kFrame);
    EXPECT_TRUE(key->isPressed());
    EXPECT_EQ(tint(), key->pressedColor);
    Move({600, 0});  // off the button
    world.RunFrame(kFrame);
    EXPECT_FALSE(key->isPressed());
    EXPECT_EQ(tint(), key->normalColor);
    Up({600, 0});
    world.RunFrame(kFrame);
    EXPECT_TRUE(clicked.empty());
    // Move takes canvas units but the gesture reports pixels, hence the scale factor. The full 600
    // is expected, though the drag began on a button.
    EXPECT_NEAR(panned, 600 * canvas->scaleFactor(), 0.01f);

    // Off and back on before lifting: still a click.
    Down({0, 0});
    Move({600, 0});
    Move({10, 0});
    Up({10, 0});
    world.RunFrame(kFrame);
    EXPECT_EQ(clicked, std::vector<std::string>{"Key"});

    // A button that turns non-interactable while pressed does not click.
    Down({0, 0});
    // The press has to reach the key before it turns non-interactable; with both in one frame this
    // would only repeat the case of a key that was never pressable.
    world.RunFrame(kFrame);
    key->interactable = false;
    EXPECT_EQ(tint(), key->disabledColor);
    Up({0, 0});
    world.RunFrame(kFrame);
    EXPECT_EQ(clicked.size(), 1u);
}

TEST_F(UITest, ScriptsFindAndTapControlsByName) {
    engine::World world;
    auto* home = MakeCanvas("Home");
    MakeButton(home, "bPlay", {0, -500}, {300, 150});
    auto* win = MakeCanvas("Win", 2);
    auto* next = MakeButton(win, "bNext", {0, 300}, {300, 150});
    // Shares its name with the button on Home, and its canvas sorts higher, so only its inactive
    // state keeps it from being a candidate.
    auto* hiddenPlay = MakeButton(win, "bPlay", {0, 0}, {300, 150});
    hiddenPlay->gameObject()->SetActive(false);

    // The first active control of that name: the inactive one on the upper canvas is skipped.
    EXPECT_EQ(engine::UI::FindControl("bPlay"), home->transform()->Find("bPlay")->gameObject());
    EXPECT_TRUE(engine::UI::Tap("bPlay"));
    EXPECT_TRUE(engine::UI::Tap("bNext"));
    EXPECT_TRUE(clicked.empty());  // through the input queue: the next frame clicks
    world.RunFrame(kFrame);
    EXPECT_EQ(clicked, (std::vector<std::string>{"bPlay", "bNext"}));

    // This also drops the fixture's recording listener, so the next tap finds the button but
    // leaves clicked at two entries.
    next->onClick.RemoveAllListeners();
    engine::UI::Tap("bNext");
    world.RunFrame(kFrame);
    EXPECT_EQ(clicked.size(), 2u);

    engine::LogCapture log;
    // Only the canvas object is switched off, yet the button under it no longer counts as active:
    // Tap returns false and logs the name it was given.
    win->gameObject()->SetActive(false);
    EXPECT_FALSE(engine::UI::Tap("bNext"));
    EXPECT_TRUE(log.Contains("bNext"));
}

}  // namespace
