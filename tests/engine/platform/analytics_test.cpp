#include "engine/platform/analytics.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/base/log.h"
#include "engine/platform/trace.h"
#include "support/temp_dir.h"

namespace {

using engine::LogCapture;
using engine::LogLevel;

std::vector<std::string> Lines(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class AnalyticsTest : public ::testing::Test {
protected:
    void TearDown() override { engine::Analytics::SetFile(""); }
    testing_support::TempDir dir_;
};

// A full disk refuses every report: each is traced as not saved, and the log says so once.
TEST_F(AnalyticsTest, AFullDiskDropsReportsAndSaysSoOnce) {
    LogCapture log;
    engine::TraceCapture trace;
    engine::Analytics::SetFile("/dev/full");
    for (int level = 1; level <= 3; ++level)
        engine::Analytics::Report("started", {{"level", level}});
    EXPECT_EQ(log.Count(LogLevel::Error, "/dev/full"), 1);
    EXPECT_EQ(log.Count(LogLevel::Error, "No space left on device"), 1);
    EXPECT_EQ(engine::Trace::Values("report", "saved"), (std::vector<engine::Json>(3, false)));

    const std::string file = dir_ / "analytics.jsonl";
    engine::Analytics::SetFile(file);
    engine::Analytics::Report("started", {{"level", 4}});
    EXPECT_EQ(Lines(file).size(), 1u);
    EXPECT_TRUE(engine::Trace::Last("report")->fields.value("saved", true));
}

// A disk that fills in the middle of a report (a file size limit stands in for it: the write is cut
// short) leaves the file as it was, so the next report starts a line of its own. A line cut by a kill
// is not glued to either.
TEST_F(AnalyticsTest, AReportIsWrittenWholeOrNotAtAll) {
    const std::string file = dir_ / "analytics.jsonl";
    {
        std::ofstream out(file, std::ios::binary);
        out << "{\"event\":\"launch\"}\n{\"event\":\"sta";  // a run killed mid-write
    }
    engine::Analytics::SetFile(file);
    engine::Analytics::Report("finished", {{"score", 1}});
    const std::string before = ReadFile(file);

    LogCapture log;
    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit cut = old;
    cut.rlim_cur = before.size() + 20;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &cut), 0);
    engine::Analytics::Report("finished", {{"score", 2}, {"padding", std::string(200, 'p')}});
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_EQ(log.Count(LogLevel::Error, file), 1);
    EXPECT_EQ(ReadFile(file), before);

    engine::Analytics::Report("finished", {{"score", 3}});
    std::vector<std::string> lines = Lines(file);
    ASSERT_EQ(lines.size(), 4u) << ReadFile(file);
    EXPECT_EQ(lines[1], "{\"event\":\"sta");
    for (size_t i : {size_t(0), size_t(2), size_t(3)})
        EXPECT_FALSE(engine::Json::parse(lines[i], nullptr, false).is_discarded()) << lines[i];
    EXPECT_EQ(engine::Json::parse(lines[3])["score"], 3);
    EXPECT_EQ(log.Count(LogLevel::Info, "takes reports again"), 1);
}

}  // namespace
