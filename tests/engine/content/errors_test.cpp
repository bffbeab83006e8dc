/*
 * Feeds deliberately broken JSON templates to the loader and checks both what it logs and what it
 * still builds. A table supplies one broken input per row, and a single loop writes that row's
 * files, loads one template and expects one error line. The other tests also look at the built
 * objects: depth across nested templates, good parts that survive beside bad ones, and defaults
 * kept by refused fields. Files must be written before the load, and the log capture must exist
 * before it to see the lines. Where a path is reused with new text, a new World comes first,
 * because loaded templates are cached per World.
 */
#include <gtest/gtest.h>

#include "content_fixture.h"
#include "engine/base/log.h"
#include "engine/content/resources.h"
#include "probe_classes.h"

using content_test::ContentTest;
using content_test::Probe;
using content_test::Target;
using engine::GameObject;
using engine::LogCapture;
using engine::LogLevel;
namespace Resources = engine::Resources;

namespace {

// One row of the table. Paths in `files` carry their extension while `load` is the resource path
// without it, so a row writes Maps/M.json and loads Maps/M.
struct BadContent {
    const char* what;
    // Pairs of path under the root and full file text. Left empty when the fault is in the
    // requested path itself, as with Maps/Nope.
    std::vector<std::pair<std::string, std::string>> files;
    std::string load;      // loaded as a GameObject template
    // Matched as a substring, so a row may quote just the part that identifies its fault and leave
    // out the prefix or the tail.
    std::string expected;  // the one error line contains this
};

// The fields go in after a comma, so `fields` must hold at least one "key": value pair; an empty
// string would leave a trailing comma and turn the case into a JSON syntax error.
std::string WithProbe(const std::string& fields) {
    return R"({"components": [{"type": "Probe", )" + fields + "}]}";
}

// A template whose children nest `levels` deep.
std::string Nested(int levels) {
    // The result has one object more than `levels`, because the innermost {} is a node too:
    // Nested(39) is 40 objects deep. In JSON terms each wrapper opens an object and an array, so
    // Nested(100) nests 201 deep, which the parser's limit of 256 lets through to the loader's own
    // cap of 64 objects.
    std::string text;
    // Each opening piece is 14 characters and two JSON levels. 128 of them fill columns 1 to 1792
    // and reach 256 levels, so the brace at column 1793 is the first one refused. The 20,000-level
    // row expects that column, so changing the spacing here changes that row.
    for (int i = 0; i < levels; ++i)
        text += R"({"children": [)";
    text += "{}";
    // Closes as many wrappers as were opened, which keeps the text valid JSON; depth is then the
    // one thing wrong with it.
    for (int i = 0; i < levels; ++i)
        text += "]}";
    return text;
}

// Positions in the expected texts count from 1. In the bad JSON row the stray } is the 19th
// character of the third line, so respacing that input moves the expected column.
const std::vector<BadContent>& Cases() {
    // Several numbers are picked so that silent wrapping would show. 4294967297 is 2^32 + 1 and
    // would wrap to 1, a legal `lives`; 18446744073709551615 is 2^64 - 1 and would wrap to -1; 300
    // is above the 255 that the unsigned char under Keys can hold. 1e39 is above the largest
    // float, about 3.4e38, yet is an ordinary double.
    static const std::vector<BadContent> cases = {
        {"missing file", {}, "Maps/Nope", "[CONTENT] Resources::Load: template \"Maps/Nope\" not found"},
        {"not a resource path", {}, "Maps/../Secret", "\"Maps/../Secret\" is not a resource path"},
        {"bad JSON",
         {{"Maps/M.json", "{\n  \"name\": \"M\",\n  \"components\": [ }\n"}},
         "Maps/M",
         "[CONTENT] Maps/M.json: bad JSON at line 3, column 19: syntax error"},
        {"top level not a node",
         {{"Maps/M.json", "[1, 2]"}},
         "Maps/M",
         "Maps/M.json: expected an object node"},
        {"scene file as template", {{"Maps/M.json", R"({"roots": []})"}}, "Maps/M", "this is a scene file"},
        {"unknown component type",
         {{"Maps/M.json", R"({"components": [{"type": "Nope"}]})"}},
         "Maps/M",
         "Maps/M.json: (root) > components[0]: unknown component type \"Nope\""},
        {"component without type",
         {{"Maps/M.json", R"({"components": [{"speed": 1}]})"}},
         "Maps/M",
         "(root) > components[0]: expected {\"type\""},
        {"unknown field",
         {{"Maps/M.json", WithProbe(R"("sped": 1)")}},
         "Maps/M",
         "Maps/M.json: (root) > Probe.sped: unknown field; Probe has enabled, flag, count, speed"},
        {"ill-typed field",
         {{"Maps/M.json", R"({"children": [{"name": "Steps", "children": [
              {"name": "Step1", "components": [{"type": "Probe", "speed": "fast"}]}]}]})"}},
         "Maps/M",
         "[CONTENT] Maps/M.json: Steps/Step1 > Probe.speed: expected a number, got a string"},
        {"fractional integer",
         {{"Maps/M.json", WithProbe(R"("count": 2.5)")}},
         "Maps/M",
         "Probe.count: expected an integer, got 2.5"},
        {"bad list element",
         {{"Maps/M.json", WithProbe(R"("numbers": [1, "two"])")}},
         "Maps/M",
         "Probe.numbers[1]: expected an integer, got a string"},
        {"short vector",
         {{"Maps/M.json", WithProbe(R"("offset": [1, 2])")}},
         "Maps/M",
         "Probe.offset: expected [x, y, z], got an array of 2"},
        {"bad colour",
         {{"Maps/M.json", WithProbe(R"("tint": "#GG0000")")}},
         "Maps/M",
         "Probe.tint: expected [r, g, b], [r, g, b, a] or \"#RRGGBB(AA)\", got \"#GG0000\""},
        {"unknown enum name",
         {{"Maps/M.json", WithProbe(R"("mood": "Furious")")}},
         "Maps/M",
         "Probe.mood: unknown name \"Furious\"; known: Calm, Angry, Sleepy"},
        {"flags on a plain enum",
         {{"Maps/M.json", WithProbe(R"("mood": "Calm|Angry")")}},
         "Maps/M",
         "Probe.mood: only a flags enum takes"},
        {"enum integer that names no value",
         {{"Maps/M.json", WithProbe(R"("mood": 7)")}},
         "Maps/M",
         "Probe.mood: the value 7 is not one of Calm (0), Angry (1), Sleepy (2)"},
        {"flags integer with an unknown bit",
         {{"Maps/M.json", WithProbe(R"("keys": 8)")}},
         "Maps/M",
         "Probe.keys: the value 8 is not one of None (0), Off (1)"},
        {"enum integer wider than the enum",
         {{"Maps/M.json", WithProbe(R"("keys": 300)")}},
         "Maps/M",
         "Probe.keys: the value 300 is out of range"},
        {"enum integer past 64 bits",
         {{"Maps/M.json", WithProbe(R"("mood": 18446744073709551615)")}},
         "Maps/M",
         "Probe.mood: the value 18446744073709551615 is out of range"},
        {"bounded integer at the bottom of 32 bits",
         {{"Maps/M.json", WithProbe(R"("lives": -2147483648)")}},
         "Maps/M",
         "Probe.lives: the value -2147483648 is outside 1..9"},
        {"bounded integer one past its top",
         {{"Maps/M.json", WithProbe(R"("lives": 10)")}},
         "Maps/M",
         "Probe.lives: the value 10 is outside 1..9"},
        {"bounded integer past 32 bits",
         {{"Maps/M.json", WithProbe(R"("lives": 4294967297)")}},
         "Maps/M",
         "Probe.lives: the integer 4294967297 does not fit in 32 bits"},
        {"bounded integer in a struct",
         {{"Maps/M.json", WithProbe(R"("route": [{"laps": 2}, {"laps": -1}])")}},
         "Maps/M",
         "Probe.route[1].laps: the value -1 is outside 0..5"},
        {"float that overflows to infinity",
         {{"Maps/M.json", WithProbe(R"("speed": 1e39)")}},
         "Maps/M",
         "Probe.speed: the number 1e+39 does not fit in a float"},
        {"vector element that overflows",
         {{"Maps/M.json", WithProbe(R"("offset": [0, -1e300, 0])")}},
         "Maps/M",
         "Probe.offset: the number -1e+300 at 1 does not fit in a float"},
        {"uniform scale that overflows",
         {{"Maps/M.json", R"({"transform": {"scale": 1e39}})"}},
         "Maps/M",
         "(root) > transform.scale: the number 1e+39 does not fit in a float"},
        {"children nested 100 deep",
         {{"Maps/M.json", Nested(100)}},
         "Maps/M",
         "objects nest deeper than 64 levels"},
        {"children nested 20,000 deep, past what JSON may nest",
         {{"Maps/M.json", Nested(20000)}},
         "Maps/M",
         "bad JSON at line 1, column 1793: nested deeper than 256 levels of arrays and objects"},
        {"unknown struct field",
         {{"Maps/M.json", WithProbe(R"("waypoint": {"pause": 1})")}},
         "Maps/M",
         "Probe.waypoint.pause: unknown field; the struct has offset, wait, marker"},
        {"reference not in ref form",
         {{"Maps/M.json", WithProbe(R"("other": "Marker")")}},
         "Maps/M",
         "Probe.other: expected null, {\"ref\": path} or {\"asset\": path}, got a string"},
        {"dangling reference",
         {{"Maps/M.json", WithProbe(R"("other": {"ref": "Steps/Step9"})")}},
         "Maps/M",
         "Maps/M.json: (root) > Probe.other: no object at \"Steps/Step9\""},
        {"reference to a missing component",
         {{"Maps/M.json", WithProbe(R"("target": {"ref": ""})")}},
         "Maps/M",
         "(root) > Probe.target: (root) has no Target"},
        {"missing asset",
         {{"Maps/M.json", WithProbe(R"("prefab": {"asset": "Prefabs/Gone"})")}},
         "Maps/M",
         "(root) > Probe.prefab: template \"Prefabs/Gone\" not found"},
        {"missing sprite",
         {{"Maps/M.json", WithProbe(R"("icon": {"asset": "Sprites/None"})")}},
         "Maps/M",
         "(root) > Probe.icon: Sprite \"Sprites/None\" not found"},
        {"undecodable picture",
         {{"Sprites/Bad.png", "not a png"},
          {"Maps/M.json", WithProbe(R"("icon": {"asset": "Sprites/Bad"})")}},
         "Maps/M",
         "[CONTENT] Sprites/Bad.png: not a readable PNG picture"},
        {"missing nested template",
         {{"Maps/M.json", R"({"children": [{"template": "Prefabs/Gone"}]})"}},
         "Maps/M",
         "Maps/M.json: Gone: template \"Prefabs/Gone\" not found"},
        {"template cycle",
         {{"Prefabs/A.json", R"({"children": [{"template": "Prefabs/B"}]})"},
          {"Prefabs/B.json", R"({"children": [{"template": "Prefabs/A", "name": "Again"}]})"}},
         "Prefabs/A",
         "Prefabs/B.json: Again: template cycle: Prefabs/A -> Prefabs/B -> Prefabs/A"},
        {"template nesting itself",
         {{"Prefabs/A.json", R"({"children": [{"template": "Prefabs/A"}]})"}},
         "Prefabs/A",
         "Prefabs/A.json: A: template cycle: Prefabs/A -> Prefabs/A"},
        {"override of a missing object",
         {{"Prefabs/R.json", R"({"name": "R"})"},
          {"Maps/M.json",
           R"({"children": [{"template": "Prefabs/R", "overrides": {"Arm": {"active": false}}}]})"}},
         "Maps/M",
         "Maps/M.json: R > overrides: no object \"Arm\" in template \"Prefabs/R\""},
        {"override of a missing component",
         {{"Prefabs/R.json", R"({"name": "R"})"},
          {"Maps/M.json", R"({"children": [{"template": "Prefabs/R", "overrides": {"": {"Probe": {}}}}]})"}},
         "Maps/M",
         "Maps/M.json: R: no Probe to override"},
        {"unknown node key",
         {{"Maps/M.json", R"({"chidren": []})"}},
         "Maps/M",
         "Maps/M.json: (root) > chidren: unknown key"},
        {"overrides without template",
         {{"Maps/M.json", R"({"overrides": {}})"}},
         "Maps/M",
         "(root) > overrides: overrides apply to a nested template"},
        {"unknown layer",
         {{"Maps/M.json", R"({"layer": "Lava"})"}},
         "Maps/M",
         "(root) > layer: unknown layer \"Lava\""},
        {"bad transform",
         {{"Maps/M.json", R"({"transform": {"position": [0, 1, 0], "size": 2}})"}},
         "Maps/M",
         "(root) > transform.size: unknown key"},
        {"transform as a component",
         {{"Maps/M.json", R"({"components": [{"type": "Transform"}]})"}},
         "Maps/M",
         "the Transform is implicit"},
    };
    return cases;
}

}  // namespace

TEST_F(ContentTest, EachKindOfBadContentGivesOneErrorLineAndNoCrash) {
    for (const BadContent& c : Cases()) {
        // Names the row in any failure below, since all rows share the same expectations.
        SCOPED_TRACE(c.what);
        engine::World fresh;  // its own cache, so earlier cases do not hide later ones
        // Rows reuse names such as Maps/M.json and Prefabs/A.json with other contents, so each
        // starts from an empty root and cannot find a file an earlier row left.
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_);
        for (auto& [path, text] : c.files)
            Write(path, text);
        // Made anew for each row, so the counts below start from zero.
        LogCapture log;
        // The result is ignored on purpose: some faults leave no template at all, others only cost
        // a field or a child. The log is what all rows have in common.
        Resources::Load<GameObject>(c.load);
        // The two counts work together: the first rules out follow-up errors from the same fault,
        // the second shows that the single line is the expected one.
        EXPECT_EQ(log.Count(LogLevel::Error), 1);
        EXPECT_EQ(log.Count(LogLevel::Error, c.expected), 1)
            << (log.lines().empty() ? "" : log.lines()[0].text);
        // Covers lines of every level, not just errors. rfind with position 0 can match only at
        // the start, so this is a prefix test.
        for (auto& line : log.lines())
            EXPECT_EQ(line.text.rfind("[CONTENT] ", 0), 0u) << line.text;
    }
}

// Each file counts its own levels, and a copy counts where it is placed: a template first met deep inside
// another is still built whole, and chaining templates does not get past the cap.
TEST_F(ContentTest, NestedTemplatesCountTheirLevelsWhereTheyArePlaced) {
    Write("Prefabs/Deep.json", Nested(39));  // 40 levels
    // Deep's root lands on level 3 here, so the whole reaches 2 + 40 = 42 levels, under the cap of
    // 64.
    Write("Maps/Outer.json", R"({"children": [{"children": [{"template": "Prefabs/Deep"}]}]})");
    std::string chain = R"({"template": "Prefabs/Deep"})";
    // Wraps from the inside out, so Deep ends up below 30 plain objects and would reach level 70.
    for (int i = 0; i < 30; ++i)
        chain = R"({"children": [)" + chain + "]}";
    Write("Maps/Chained.json", chain);  // 30 levels, then Deep's 40
    // One capture spans all three loads, so the last count also proves that loading Deep and Outer
    // added no error.
    LogCapture log;
    // Chained is the first to name Deep: Deep is built whole, and Chained's copy of it is too deep.
    ASSERT_NE(Resources::Load<GameObject>("Maps/Chained"), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    // With one error in total, this count and the next must match the same line. It names Chained,
    // where the copy is placed, because Deep's own 40 levels are within the cap.
    EXPECT_EQ(log.Count(LogLevel::Error, "Maps/Chained.json"), 1);
    EXPECT_EQ(log.Count(LogLevel::Error, "objects nest deeper than 64 levels"), 1);
    GameObject* deep = Resources::Load<GameObject>("Prefabs/Deep");
    ASSERT_NE(deep, nullptr);
    int levels = 0;
    // Follows the first child down to the leaf. A Deep cut off to fit under Chained's 30 levels
    // would give fewer than 40 here.
    for (engine::Transform* t = deep->transform(); t; t = t->childCount() ? t->GetChild(0) : nullptr)
        ++levels;
    EXPECT_EQ(levels, 40);
    // Placed shallow, the same template fits.
    ASSERT_NE(Resources::Load<GameObject>("Maps/Outer"), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
}

TEST_F(ContentTest, LoadingGoesOnPastBadParts) {
    // `anchor` names a child that appears later in the text, so references can be resolved only
    // once the children exist. The good parts stand after bad ones, which shows that loading did
    // not stop at the first fault.
    Write("Maps/M.json", R"({
      "components": [
        {"type": "Probe", "speed": "fast", "count": 3, "other": {"ref": "Nowhere"}, "anchor": {"ref": "Child"}},
        {"type": "Nope"},
        {"type": "Target", "hits": 4}
      ],
      "children": [{"name": "Child"}, 12, {"name": "Last"}]
    })");
    LogCapture log;
    GameObject* root = Resources::Load<GameObject>("Maps/M");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error), 4);  // speed, other, Nope, the child that is not a node
    // The index is the position in the JSON array, counted from 0, so the number 12 is
    // children[1].
    EXPECT_EQ(log.Count(LogLevel::Error, "(root) > children[1]: expected an object node, got a number"), 1);
    Probe* p = root->GetComponent<Probe>();
    ASSERT_NE(p, nullptr);
    EXPECT_FLOAT_EQ(p->speed, 1.5f);  // the default
    EXPECT_EQ(p->count, 3);
    EXPECT_EQ(p->other.get(), nullptr);
    // Set properly although `other`, a bad reference in the same component, was refused.
    EXPECT_EQ(p->anchor.get(), root->transform()->Find("Child"));
    ASSERT_NE(root->GetComponent<Target>(), nullptr);
    EXPECT_EQ(root->GetComponent<Target>()->hits, 4);
    // Child and Last; the entry between them is dropped without leaving a placeholder.
    EXPECT_EQ(root->transform()->childCount(), 2);
}

// A bounded integer takes its bounds themselves; one outside them leaves the field at its default.
TEST_F(ContentTest, ABoundedIntegerKeepsItsDefaultWhenOutOfBounds) {
    // 1 and 9 are the bounds and must be accepted. 0 is one below, and 2147483647 fits in an int
    // but not in the range, so both leave the default 3 and log one error.
    struct Case {
        const char* value;
        int lives;
        int errors;
    } cases[] = {{"1", 1, 0}, {"9", 9, 0}, {"0", 3, 1}, {"2147483647", 3, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        // Every pass rewrites Maps/M.json, and a cached template from the pass before would hide
        // the new value.
        engine::World fresh;
        Write("Maps/M.json", WithProbe(std::string(R"("lives": )") + c.value));
        LogCapture log;
        GameObject* root = Resources::Load<GameObject>("Maps/M");
        // Holds for the refused values too: a bad field does not cost the template or its
        // component.
        ASSERT_NE(root, nullptr);
        EXPECT_EQ(root->GetComponent<Probe>()->lives, c.lives);
        EXPECT_EQ(log.Count(LogLevel::Error), c.errors);
    }
}
