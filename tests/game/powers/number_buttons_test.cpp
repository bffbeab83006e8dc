// What the nine number buttons share, one table over them; each power's own file checks what the power
// then does. A number button acts on any robot of the fight, whatever its side or state, and on
// nothing else: no target, a stray robot, or a robot another power is already swallowing. A press that
// acts plays its press animation and the power's sound; one that does not leaves everything as it was.
// And no power touches the boss, however close it stands.
#include "enemies/boss.h"
#include "engine/content/resources.h"
#include "engine/physics/rigidbody.h"
#include "engine/world/instantiate.h"
#include "support/power_level.h"

using Quovar::Enemy;
using Quovar::Player;
using Quovar::TypeRemoteButton;
using testing_support::LevelDef;

namespace {

struct NumberButton {
    const char* name;
    TypeRemoteButton button;
    engine::Ref<engine::GameObject> Player::*slot;  // the power object's template; none for One to Three
    const char* prefab;
    bool soundsAtOnce;  // the rockets' engine only starts 0.4 s after the press
};

const NumberButton kNumberButtons[] = {
    {"One", TypeRemoteButton::One, nullptr, nullptr, true},
    {"Two", TypeRemoteButton::Two, nullptr, nullptr, false},
    {"Three", TypeRemoteButton::Three, nullptr, nullptr, true},
    {"Four", TypeRemoteButton::Four, &Player::prefCatProjectil, "Prefabs/Powers/Cat", true},
    {"Five", TypeRemoteButton::Five, &Player::prefOrbitalPower, "Prefabs/Powers/Orbital", true},
    {"Six", TypeRemoteButton::Six, &Player::prefTornadoPower, "Prefabs/Powers/Tornado", true},
    {"Seven", TypeRemoteButton::Seven, &Player::prefImpalePower, "Prefabs/Powers/Impale", true},
    {"Eight", TypeRemoteButton::Eight, &Player::prefPortalPower, "Prefabs/Powers/Portal", true},
    {"Nine", TypeRemoteButton::Nine, &Player::prefDiscoPower, "Prefabs/Powers/Disco", true},
};

void PrintTo(const NumberButton& b, std::ostream* os) {
    *os << b.name;
}

std::string Named(const ::testing::TestParamInfo<NumberButton>& info) {
    return info.param.name;
}

// Robots that stand still (the character's jump into the step is long). "Taken" is exploding into a
// black hole, far from the others; "Keeper", far off, keeps the step open.
class NumberButtonTest : public testing_support::PowerLevelFixture,
                         public ::testing::WithParamInterface<NumberButton> {
protected:
    void SetUp() override {
        LevelDef level;
        level.steps = {
            {{{"Off", {0, 0, 12}}, {"Ally", {4, 0, 12}}, {"Taken", {-14, 0, 12}}, {"Keeper", {0, 0, 40}}}}};
        level.strays = {{"Stray", {-4, 0, 12}, R"("isAlly": true)"}};
        BuildPowerLevel(level, GetParam().button, GetParam().slot, GetParam().prefab);
        Robot("Off")->StateOff();
        Robot("Ally")->StateAlly();
        Robot("Taken")->Explode();
        Seconds(0.4f);  // past the state changes' own sounds
    }
    // The power objects under the map: they keep their template's name.
    std::vector<engine::GameObject*> PowerObjects() const {
        if (!GetParam().prefab) return {};
        return MapChildren(engine::Resources::Load<engine::GameObject>(GetParam().prefab)->name());
    }
};

TEST_P(NumberButtonTest, ActsOnAnyRobotOfTheFightAndOnNothingElse) {
    struct Row {
        const char* robot;
        bool acts;
    };
    const Row rows[] = {{"Taken", false}, {nullptr, false}, {"Stray", false}, {"Off", true}, {"Ally", true}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.robot ? r.robot : "no target");
        const size_t before = PowerObjects().size();
        EXPECT_EQ(Press(r.robot), r.acts);
        Frames(1);  // the cat meows once it exists
        EXPECT_EQ(PowerObjects().size(), before + (r.acts && GetParam().prefab ? 1 : 0));
        if (r.acts && GetParam().soundsAtOnce) {
            EXPECT_FALSE(Sounds().empty());
        } else if (!r.acts) {
            EXPECT_EQ(Sounds(), std::vector<std::string>{});
        }
        if (!r.acts && r.robot && std::string(r.robot) == "Stray") {
            EXPECT_TRUE(Robot("Stray")->rb()->isKinematic());  // not even handed to physics
        }
        for (engine::GameObject* power : PowerObjects())  // one at a time
            engine::Destroy(power);
        Seconds(0.1f);  // past the sounds' throttle
    }
}

INSTANTIATE_TEST_SUITE_P(EveryNumberButton, NumberButtonTest, ::testing::ValuesIn(kNumberButtons), Named);

// The area powers pulled, blasted, swallowed or struck beside the boss: it stays exactly where it was,
// with all its hit points. Each runs for the whole of its effect.
struct AreaPower {
    const char* name;
    TypeRemoteButton button;
    engine::Ref<engine::GameObject> Player::*slot;
    const char* prefab;
    float seconds;
};

const AreaPower kAreaPowers[] = {
    {"BlackHole", TypeRemoteButton::Three, nullptr, nullptr, 6},
    {"Orbital", TypeRemoteButton::Five, &Player::prefOrbitalPower, "Prefabs/Powers/Orbital", 2.5f},
    {"Tornado", TypeRemoteButton::Six, &Player::prefTornadoPower, "Prefabs/Powers/Tornado", 9.5f},
    {"Impale", TypeRemoteButton::Seven, &Player::prefImpalePower, "Prefabs/Powers/Impale", 0.5f},
    {"Portal", TypeRemoteButton::Eight, &Player::prefPortalPower, "Prefabs/Powers/Portal", 2},
};

void PrintTo(const AreaPower& p, std::ostream* os) {
    *os << p.name;
}

std::string AreaNamed(const ::testing::TestParamInfo<AreaPower>& info) {
    return info.param.name;
}

class PowerBesideTheBossTest : public testing_support::PowerLevelFixture,
                               public ::testing::WithParamInterface<AreaPower> {};

TEST_P(PowerBesideTheBossTest, LeavesTheBossAsItWas) {
    LevelDef level;
    level.steps = {{{{"Target", {0, 0, 12}}}}};
    level.mapFields = R"("powerLimit": 3, "boss": {"ref": "Boss"})";
    level.extraChildren =
        R"({"template": "Prefabs/Boss", "name": "Boss", "transform": {"position": [2.5, 0, 13]}})";
    BuildPowerLevel(level, GetParam().button, GetParam().slot, GetParam().prefab);
    Quovar::Boss* boss = map()->boss.get();
    ASSERT_NE(boss, nullptr);
    const engine::Vector3 at = boss->transform()->position();
    const engine::Quaternion facing = boss->transform()->rotation();
    const float hp = boss->hp;
    ASSERT_TRUE(Press("Target"));
    float moved = 0;
    for (int i = 0; i < int(GetParam().seconds * 60) && map()->boss; ++i) {
        Frames(1);
        moved = std::max(moved, (boss->transform()->position() - at).magnitude());
    }
    ASSERT_TRUE(map()->boss);
    EXPECT_EQ(Robot("Target"), nullptr);  // the power did its work on the robot beside it
    EXPECT_LT(moved, 1e-4f);
    EXPECT_LT(engine::Quaternion::Angle(boss->transform()->rotation(), facing), 0.01f);
    EXPECT_FLOAT_EQ(boss->hp, hp);
    EXPECT_TRUE(boss->GetComponent<engine::Rigidbody>()->isKinematic());
}

INSTANTIATE_TEST_SUITE_P(EveryAreaPower, PowerBesideTheBossTest, ::testing::ValuesIn(kAreaPowers), AreaNamed);

}  // namespace
