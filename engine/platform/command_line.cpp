// CLI11 stays in this file: it is slow to compile, and its names are not ours.
#include "engine/platform/command_line.h"

#include <CLI/CLI.hpp>

#include <iostream>

namespace engine {

// Builds a CLI11 parser behind an opaque Impl, so code that includes the header does not pull in
// CLI11. Flag, Version and Option register arguments, the last two kinds of call before Parse
// alike; Option also stores CLI11's handle in a list and returns a Checks that holds its index,
// through which chained calls attach validators. Parse comes last: it fills the bound variables
// and turns CLI11's exceptions into an outcome with an exit code.
struct CommandLine::Impl {
    std::string program;
    CLI::App app;
    std::vector<CLI::Option*> options;  // indexed by Checks::option_

    Impl(std::string name, const std::string& description) : program(std::move(name)), app(description) {}

    Checks Add(CommandLine& owner, CLI::Option* option) {
        options.push_back(option);
        // Taken after the push, so the first option gets index 0. Options are only appended, so an
        // index stays right when the vector grows.
        return Checks(owner, options.size() - 1);
    }
};

CommandLine::CommandLine(std::string program, const std::string& description)
    : impl_(std::make_unique<Impl>(std::move(program), description)) {}

// Defined here because deleting the unique_ptr's target needs the complete Impl, which the header
// only declares.
CommandLine::~CommandLine() = default;

CommandLine::Checks& CommandLine::Checks::NonNegative() {
    owner_.impl_->options[option_]->check(CLI::NonNegativeNumber);
    return *this;
}

CommandLine::Checks& CommandLine::Checks::ExistingFile() {
    owner_.impl_->options[option_]->check(CLI::ExistingFile);
    return *this;
}

CommandLine::Checks& CommandLine::Checks::ExistingFolder() {
    owner_.impl_->options[option_]->check(CLI::ExistingDirectory);
    return *this;
}

CommandLine::Checks& CommandLine::Checks::OneOf(std::vector<std::string> words) {
    // Without a filter IsMember compares exactly: if the words are "low" and "high", "Low" is an
    // error.
    owner_.impl_->options[option_]->check(CLI::IsMember(std::move(words)));
    return *this;
}

void CommandLine::Flag(const std::string& name, bool& value, const std::string& help) {
    impl_->app.add_flag(name, value, help);
}

void CommandLine::Version(const std::string& text) {
    impl_->app.set_version_flag("--version", text, "print the program's name and version, then quit");
}

CommandLine::Checks CommandLine::Option(const std::string& name, int& value, const std::string& help) {
    return impl_->Add(*this, impl_->app.add_option(name, value, help));
}

// The variable stays nullopt when the option is absent, which lets the caller tell that from a
// given 0.
CommandLine::Checks CommandLine::Option(const std::string& name, std::optional<int>& value,
                                        const std::string& help) {
    return impl_->Add(*this, impl_->app.add_option(name, value, help));
}

CommandLine::Checks CommandLine::Option(const std::string& name, uint32_t& value, const std::string& help) {
    return impl_->Add(*this, impl_->app.add_option(name, value, help));
}

CommandLine::Checks CommandLine::Option(const std::string& name, std::string& value,
                                        const std::string& help) {
    return impl_->Add(*this, impl_->app.add_option(name, value, help));
}

CommandLineOutcome CommandLine::Parse(int argc, const char* const* argv) {
    return Parse(argc, argv, std::cout, std::cerr);
}

CommandLineOutcome CommandLine::Parse(int argc, const char* const* argv, std::ostream& out,
                                      std::ostream& err) {
    try {
        impl_->app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        // Help and version requests derive from ParseError, so their handlers must come before its
        // own; otherwise --help would be reported as an error with code 2.
        return {.goOn = false, .exitCode = impl_->app.exit(e, out, err)};
    } catch (const CLI::CallForVersion& e) {
        return {.goOn = false, .exitCode = impl_->app.exit(e, out, err)};
    } catch (const CLI::ParseError& e) {
        // CLI11's own exit() would print its usage hint; ours names the program and points to --help.
        err << impl_->program << ": " << e.what() << "\nRun `" << impl_->program
            << " --help` for the options.\n";
        return {.goOn = false, .exitCode = kCommandLineError};
    }
    // The default outcome: goOn is true and the exit code 0.
    return {};
}

}  // namespace engine
