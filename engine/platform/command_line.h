// The program's command line: the program describes its flags and options, each bound to a variable,
// then parses once. Help and argument errors are printed here, in one format for every program.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

// What the program does after Parse.
struct CommandLineOutcome {
    bool goOn = true;  // false: help or an error was printed; exit with exitCode
    int exitCode = 0;  // 0 after --help, kCommandLineError after a bad argument
};

constexpr int kCommandLineError = 2;

class CommandLine {
public:
    // Checks on one option's value, applied when it is parsed; chain them after Option().
    class Checks {
    public:
        Checks& NonNegative();                          // a number >= 0
        Checks& ExistingFile();                         // a path to a file that exists
        Checks& ExistingFolder();                       // a path to a folder that exists
        Checks& OneOf(std::vector<std::string> words);  // exactly one of these words

    private:
        friend class CommandLine;
        Checks(CommandLine& owner, size_t option) : owner_(owner), option_(option) {}
        CommandLine& owner_;
        size_t option_;
    };

    // program: the name errors start with ("zapper: ..."); description: the first line of --help.
    CommandLine(std::string program, const std::string& description);
    ~CommandLine();
    CommandLine(const CommandLine&) = delete;
    CommandLine& operator=(const CommandLine&) = delete;

    // name is the long form, "--headless". The bound variable keeps its value unless the argument is
    // given; help is one line of --help. The variables must outlive Parse.
    void Flag(const std::string& name, bool& value, const std::string& help);
    // --version prints `text` (e.g. "zapper 0.1.0") to out and stops with code 0.
    void Version(const std::string& text);
    Checks Option(const std::string& name, int& value, const std::string& help);
    Checks Option(const std::string& name, std::optional<int>& value, const std::string& help);
    Checks Option(const std::string& name, uint32_t& value, const std::string& help);
    Checks Option(const std::string& name, std::string& value, const std::string& help);

    // Reads argv (argv[0] is the program as started, shown in the usage line). -h and --help print
    // the listing to out; an unknown argument, a value of the wrong type or a failed check prints
    // "<program>: <message>" and a hint to err. Call once.
    CommandLineOutcome Parse(int argc, const char* const* argv);
    CommandLineOutcome Parse(int argc, const char* const* argv, std::ostream& out, std::ostream& err);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
