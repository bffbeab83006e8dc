/*
 * Checks how trace events are stamped, queried and written out. Events recorded through the static
 * Trace calls reach a listener, either a TraceCapture in memory or a file opened with OpenFile,
 * and log lines from info up join the same stream. The tests then read events back by kind, or
 * parse the file's lines as JSON. The listener is state shared by the whole process, so a test has
 * to start listening before it records and stop before the next test begins.
 */
#include "engine/platform/trace.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/base/log.h"
#include "engine/time/time.h"
#include "engine/world/world.h"
#include "support/frame_step.h"
#include "support/temp_dir.h"

namespace {

using engine::Json;
using engine::Trace;
using engine::TraceCapture;

// Lines come back without their newline. A file that cannot be opened gives an empty vector, so it
// shows up as a wrong line count in the caller.
std::vector<std::string> ReadLines(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);)
        lines.push_back(l);
    return lines;
}

TEST(Trace, EventsCarryTheFrameAndBothClocks) {
    TraceCapture capture;
    Trace::Record("before");  // no world: everything zero

    engine::World world;
    // At half speed the two clocks part: three frames of 0.1 add up to 0.3 real seconds but only
    // 0.15 of scaled time.
    engine::Time::SetTimeScale(0.5f);
    for (int i = 0; i < 3; ++i)
        world.RunFrame(0.1);
    Trace::Record("state", {{"state", "Playing"}});

    ASSERT_EQ(capture.events().size(), 2u);
    const engine::TraceEvent& before = capture.events()[0];
    EXPECT_EQ(before.frame, 0);
    EXPECT_EQ(before.time, 0);
    EXPECT_EQ(before.real, 0);

    const engine::TraceEvent* e = Trace::Last("state");
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->frame, 3);
    EXPECT_NEAR(e->time, 0.15, 1e-9);
    EXPECT_NEAR(e->real, 0.3, 1e-9);
    EXPECT_EQ((*e)["state"], "Playing");
    // Reading a field the event lacks gives null, so a query needs no check beforehand.
    EXPECT_TRUE((*e)["missing"].is_null());

    Json j = e->ToJson();
    EXPECT_EQ(j["kind"], "state");
    EXPECT_EQ(j["frame"], 3);
    EXPECT_EQ(j["state"], "Playing");
}

// What is recorded once the world has ended (the store's unsaved changes at exit) belongs to the
// run's last frame, not to frame 0.
TEST(Trace, EventsAfterTheWorldEndsCarryItsLastFrame) {
    TraceCapture capture;
    {
        engine::World world;
        for (int i = 0; i < 5; ++i)
            world.RunFrame(0.1);
    }
    // The inner scope has already destroyed the world. Its five frames of 0.1 still give the event
    // frame 5 and 0.5 real seconds.
    Trace::Record("pref", {{"key", "LEVEL1"}, {"saved", false}});
    const engine::TraceEvent* e = Trace::Last("pref");
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->frame, 5);  // as if recorded just after the last frame, while the world was there
    EXPECT_NEAR(e->real, 0.5, 1e-9);
}

TEST(Trace, QueriesGiveTheSequenceOfOneKind) {
    TraceCapture capture;
    Trace::Record("state", {{"state", "Home"}});
    Trace::Record("pref", {{"key", "LEVEL1"}, {"value", 2}});
    Trace::Record("state", {{"state", "Playing"}});
    // An event without fields still counts as one of its kind.
    Trace::Record("state", Json::object());
    Trace::Record("odd", "not an object");

    EXPECT_EQ(Trace::Count("state"), 3);
    EXPECT_EQ(Trace::Count("sound"), 0);
    // The null holds the place of the event with no such field, so values stay in step with
    // events.
    EXPECT_EQ(Trace::Values("state", "state"), (std::vector<Json>{"Home", "Playing", nullptr}));
    ASSERT_EQ(Trace::Find("pref").size(), 1u);
    EXPECT_EQ(Trace::Find("pref")[0]["value"], 2);
    // A payload that is not an object is kept under the key "value".
    EXPECT_EQ(Trace::Values("odd", "value"), (std::vector<Json>{"not an object"}));
    EXPECT_EQ(Trace::Last("sound"), nullptr);

    Trace::Clear();
    EXPECT_TRUE(Trace::Events().empty());
}

TEST(Trace, RecordsNothingWhenNobodyListens) {
    // Fails here if an earlier test left a capture or file listening, since the checks below would
    // then mean nothing.
    ASSERT_FALSE(Trace::Active());
    Trace::Record("state", {{"state", "Home"}});
    engine::Log::Info("unheard");
    {
        TraceCapture capture;
        EXPECT_TRUE(Trace::Active());
        // Events recorded before the capture began are dropped, not held back for it.
        EXPECT_TRUE(capture.events().empty());
    }
    EXPECT_FALSE(Trace::Active());
    EXPECT_TRUE(Trace::Events().empty());
}

TEST(Trace, LogLinesAtInfoAndAboveArriveAsLogEvents) {
    TraceCapture capture;
    engine::Log::Debug("too fine");
    engine::Log::Info("[MAP] loaded");
    engine::Log::Warning("careful");
    engine::Log::Error("[PREFS] broken");

    EXPECT_EQ(Trace::Values("log", "level"), (std::vector<Json>{"info", "warning", "error"}));
    EXPECT_EQ(Trace::Values("log", "text"), (std::vector<Json>{"[MAP] loaded", "careful", "[PREFS] broken"}));
}

TEST(Trace, FileHoldsOneJsonObjectPerLineWrittenAsEventsHappen) {
    testing_support::TempDir temp;
    const std::string path = temp / "zapper-trace.jsonl";
    ASSERT_TRUE(Trace::OpenFile(path));
    engine::World world;
    world.RunFrame(testing_support::kFrame);
    // The payload reuses two stamp names. The stamps win: the parsed line has kind "state" and
    // frame 1, not "shadowed" and -1.
    Trace::Record("state", {{"state", "Home"}, {"kind", "shadowed"}, {"frame", -1}});
    // The newline has to be escaped in the file; written raw, it would split this event over two
    // lines and make four in all.
    engine::Log::Info("hello \"quoted\"\nsecond line");
    // The byte 0xff never occurs in valid UTF-8, yet this event must still produce a line that
    // parses.
    Trace::Record("pref", {{"key", std::string("bad \xff utf8")}, {"value", 0.5}});

    // Flushed line by line: readable before the file is closed.
    std::vector<std::string> lines = ReadLines(path);
    EXPECT_EQ(lines.size(), 3u);
    Trace::Close();
    EXPECT_FALSE(Trace::Active());
    Trace::Record("state", {{"state", "after close"}});

    lines = ReadLines(path);
    ASSERT_EQ(lines.size(), 3u);
    // Searching backwards from position 0 makes this a prefix test. It pins the order of the
    // stamps in the raw text, which the parsed object would not show.
    EXPECT_EQ(lines[0].rfind("{\"frame\":1,\"time\":", 0), 0u) << lines[0];
    std::vector<Json> parsed;
    for (const std::string& l : lines) {
        // With exceptions turned off, bad JSON yields a discarded value, which fails the object
        // check and prints the line.
        Json j = Json::parse(l, nullptr, false);
        ASSERT_TRUE(j.is_object()) << l;
        for (const char* stamp : {"frame", "time", "real", "kind"})
            EXPECT_TRUE(j.contains(stamp)) << l;
        parsed.push_back(j);
    }
    EXPECT_EQ(parsed[0]["kind"], "state");
    EXPECT_EQ(parsed[0]["frame"], 1);
    EXPECT_EQ(parsed[0]["state"], "Home");
    EXPECT_EQ(parsed[1]["kind"], "log");
    EXPECT_EQ(parsed[1]["text"], "hello \"quoted\"\nsecond line");
    EXPECT_EQ(parsed[2]["value"], 0.5);
}

TEST(Trace, UnwritableFileIsAnErrorAndNothingListens) {
    engine::LogCapture log;
    EXPECT_FALSE(Trace::OpenFile("/nonexistent-dir/trace.jsonl"));
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "/nonexistent-dir/trace.jsonl"), 1);
    EXPECT_FALSE(Trace::IsFileOpen());
    // The log capture is still alive here, so capturing the log does not count as listening to the
    // trace.
    EXPECT_FALSE(Trace::Active());
}

}  // namespace

TEST(Trace, AFileThatStopsTakingLinesIsLoggedOnceAndCloseReportsIt) {
    if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    engine::LogCapture log;
    ASSERT_TRUE(Trace::OpenFile("/dev/full"));  // opens, but every write fails: a full disk
    Trace::Record("state", {{"state", "Home"}});
    Trace::Record("state", {{"state", "Playing"}});
    // Two records failed to be written, but only one error is logged.
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "[TRACE] cannot write the trace file /dev/full"), 1);
    EXPECT_FALSE(Trace::Close());
    EXPECT_FALSE(Trace::FileError().empty());

    testing_support::TempDir temp;
    const std::string path = temp / "zapper-trace-ok.jsonl";
    ASSERT_TRUE(Trace::OpenFile(path));  // a new file starts clean
    Trace::Record("state", {{"state", "Home"}});
    EXPECT_TRUE(Trace::Close());
    EXPECT_TRUE(Trace::FileError().empty());
}
