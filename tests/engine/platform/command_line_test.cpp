/*
 * Runs engine::CommandLine on argument lists and checks the three ways a parse can end: go on with
 * the values stored, stop with an error, or stop after printing help. ParseArgs declares the same
 * options for each test and returns the bound variables, the outcome and both output texts
 * together. It builds everything anew per call, so no value carries over from one parse to the
 * next. Output goes to string streams, which lets the tests check that errors and help do not mix.
 */
#include "engine/platform/command_line.h"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace {

using engine::CommandLine;

// Every kind of argument and every check, bound as a program would bind them.
struct Parsed {
    bool quiet = false;
    // Optional, so that a missing --count can be told from --count 0.
    std::optional<int> count;
    int levels = 0;
    uint32_t seed = 1;
    std::string mode = "fast";
    std::string script;
    std::string folder;
};

struct ParseRun {
    Parsed values;
    engine::CommandLineOutcome outcome;
    std::string out;
    std::string err;
};

ParseRun ParseArgs(std::vector<std::string> args) {
    ParseRun run;
    // The options write through references into run, so the variables filled by Parse are the ones
    // returned.
    Parsed& v = run.values;
    CommandLine cl("tool", "Tool: does things.");
    cl.Flag("--quiet", v.quiet, "say nothing");
    cl.Option("--count", v.count, "this many").NonNegative();
    cl.Option("--levels", v.levels, "levels to play").NonNegative();
    cl.Option("--seed", v.seed, "random seed");
    cl.Option("--mode", v.mode, "how").OneOf({"fast", "slow"});
    cl.Option("--script", v.script, "a script FILE").ExistingFile();
    cl.Option("--folder", v.folder, "a FOLDER").ExistingFolder();

    // Parse expects the program's name first, as main gets it. It goes in before the pointers are
    // taken, because inserting moves the strings and would leave earlier c_str() results dangling.
    args.insert(args.begin(), "tool");
    std::vector<const char*> argv;
    for (const std::string& a : args)
        argv.push_back(a.c_str());
    std::ostringstream out, err;
    run.outcome = cl.Parse(static_cast<int>(argv.size()), argv.data(), out, err);
    run.out = out.str();
    run.err = err.str();
    return run;
}

TEST(CommandLine, ValuesLandInTheirVariablesAndUnsetOnesKeepTheirDefaults) {
    testing_support::TempDir dir;
    const std::string file = dir / "steps.json";
    // The temporary stream closes at the end of this statement, so the file exists when
    // ExistingFile looks for it.
    std::ofstream(file) << "[]";

    ParseRun none = ParseArgs({});
    EXPECT_TRUE(none.outcome.goOn);
    EXPECT_FALSE(none.values.quiet);
    EXPECT_FALSE(none.values.count.has_value());
    EXPECT_EQ(none.values.seed, 1u);
    EXPECT_EQ(none.values.mode, "fast");

    // Zero is the lowest value NonNegative accepts, and 4000000000 fits uint32_t but not a signed
    // 32-bit int. The folder uses the --name=value form, the others a separate argument.
    ParseRun all = ParseArgs({"--quiet", "--count", "0", "--levels", "7", "--seed", "4000000000", "--mode",
                              "slow", "--script", file, "--folder=" + dir.path()});
    ASSERT_TRUE(all.outcome.goOn) << all.err;
    EXPECT_TRUE(all.err.empty());
    EXPECT_TRUE(all.values.quiet);
    // An empty optional does not equal 0, so this also proves that a value was stored.
    EXPECT_EQ(all.values.count, 0);
    EXPECT_EQ(all.values.levels, 7);
    EXPECT_EQ(all.values.seed, 4000000000u);
    EXPECT_EQ(all.values.mode, "slow");
    EXPECT_EQ(all.values.script, file);
    EXPECT_EQ(all.values.folder, dir.path());
}

// Each case has a single fault, so the message can only be about that one. The text goes to the
// error stream alone: the program's name first, then the offending argument or value, then the
// hint about --help.
TEST(CommandLine, BadArgumentsStopWithCodeTwoAndNameTheProgram) {
    struct Case {
        std::vector<std::string> args;
        std::string says;  // part of the message
    };
    const std::vector<Case> cases = {
        {{"--loud"}, "--loud"},                                // unknown flag
        {{"stray"}, "stray"},                                  // a positional argument nobody takes
        {{"--count", "-1"}, "--count"},                        // NonNegative
        {{"--levels", "many"}, "--levels"},                    // not a number
        {{"--seed", "-3"}, "--seed"},                          // unsigned
        {{"--mode", "medium"}, "medium"},                      // OneOf
        {{"--script", "/no/such/file"}, "/no/such/file"},      // ExistingFile
        {{"--folder", "/no/such/folder"}, "/no/such/folder"},  // ExistingFolder
        {{"--count"}, "--count"},                              // a value missing
    };
    for (const Case& c : cases) {
        ParseRun run = ParseArgs(c.args);
        SCOPED_TRACE(c.args.front());
        EXPECT_FALSE(run.outcome.goOn);
        EXPECT_EQ(run.outcome.exitCode, engine::kCommandLineError);
        // rfind with position 0 can match only at the very start, which makes this a "starts with"
        // check.
        EXPECT_EQ(run.err.rfind("tool: ", 0), 0u) << run.err;
        EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
        EXPECT_NE(run.err.find("\nRun `tool --help` for the options.\n"), std::string::npos) << run.err;
        EXPECT_TRUE(run.out.empty());
    }
}

TEST(CommandLine, HelpListsEveryArgumentWithItsCheckAndStopsWithCodeZero) {
    for (const char* help : {"--help", "-h"}) {
        ParseRun run = ParseArgs({"--count", "3", help, "--loud"});  // help wins over a later error
        SCOPED_TRACE(help);
        EXPECT_FALSE(run.outcome.goOn);
        EXPECT_EQ(run.outcome.exitCode, 0);
        EXPECT_TRUE(run.err.empty()) << run.err;
        EXPECT_EQ(run.out.rfind("Tool: does things.\nUsage: tool [OPTIONS]\n", 0), 0u) << run.out;
        // A flag takes no value, so a space follows its name; an option shows its type and, after
        // a colon, its check. The last entry is description text.
        for (const char* line :
             {"--quiet ", "--count INT:NONNEGATIVE", "--seed UINT", "--mode TEXT:{fast,slow}",
              "--script TEXT:FILE", "--folder TEXT:DIR", "a script FILE"})
            EXPECT_NE(run.out.find(line), std::string::npos) << line << "\n" << run.out;
    }
}

}  // namespace
