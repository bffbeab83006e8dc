// SimpleBezier, the arc flight of thrown objects, run by the Player as the cat throw runs it.
#include <algorithm>
#include <memory>

#include "engine/world/world.h"
#include "player/button_action.h"
#include "support/game_scene.h"

using engine::Vector3;

namespace {

class SimpleBezierTest : public testing_support::GameSceneFixture {
protected:
    void SetUp() override { BuildScene(true); }

    struct Flight {
        engine::Ref<engine::GameObject> object;
        bool completed = false;
    };
    // Launches a 0.3 s flight of a new object from the origin to (6, 0, 0), 2 units high.
    std::unique_ptr<Flight> Launch() {
        auto f = std::make_unique<Flight>();
        f->object = engine::GameObject::Create("Thrown");
        Flight* raw = f.get();
        player->LaunchBezier(f->object.get(), kEnd, 2, 0.3f, [raw] { raw->completed = true; });
        return f;
    }
    static constexpr Vector3 kEnd{6, 0, 0};
};

TEST_F(SimpleBezierTest, FliesAnArcJustShortOfItsEndThenCompletesAFrameAfterItsLastMove) {
    auto flight = Launch();
    float highest = 0;
    int frames = 0, lastMove = 0;
    Vector3 last = flight->object->transform()->position();
    while (!flight->completed && frames < 60) {
        Frames(1);
        ++frames;
        Vector3 now = flight->object->transform()->position();
        if (now != last) lastMove = frames;
        highest = std::max(highest, now.y);
        last = now;
    }
    ASSERT_TRUE(flight->completed);
    EXPECT_EQ(lastMove, frames - 1);
    EXPECT_NEAR(highest, 1.0f, 0.05f);  // a quadratic arc reaches half its control point's height
    EXPECT_LT((last - kEnd).magnitude(), 1.0f);
    EXPECT_GT((last - kEnd).magnitude(), 0.0f);  // placed one frame behind the curve
}

// The flying object destroyed during the flight (say with the level), or in the very frame of its
// last move: the flight ends without its completion.
TEST_F(SimpleBezierTest, AnObjectDestroyedDuringTheFlightOrInTheFrameOfItsLastMoveGetsNoCompletion) {
    int completedAfter = 0;  // frames, for an undisturbed flight
    {
        auto probe = Launch();
        while (!probe->completed && completedAfter < 60) {
            Frames(1);
            ++completedAfter;
        }
        ASSERT_TRUE(probe->completed);
    }
    for (int destroyBefore : {2, completedAfter - 1}) {
        SCOPED_TRACE("destroyed in frame " + std::to_string(destroyBefore));
        auto flight = Launch();
        Frames(destroyBefore - 1);
        engine::Destroy(flight->object.get());  // gone at the end of the next frame, after its move
        Frames(1);
        EXPECT_FALSE(flight->object);
        Frames(5);
        EXPECT_FALSE(flight->completed);
    }
}

}  // namespace
