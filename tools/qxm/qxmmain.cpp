#include "qxmmain.h"

#include "qxmcommands.h"

#include <algorithm>
#include <new>
#include <ostream>
#include <stdexcept>

namespace qxm {

namespace {

void printUsage(std::ostream& out, std::span<const Subcommand> subcommands) {
    out << "Usage: qxm COMMAND [ARGUMENTS]\n"
           "Reads, writes, checks and draws Quarrix map files (.qxm) with the map editor's "
           "own code.\n\nCommands:\n";
    for (const auto& s : subcommands) {
        std::string name(s.name);
        name.resize(std::max<std::size_t>(name.size(), 11), ' ');
        out << "  " << name << s.summary << "\n";
    }
    out << "\n\"qxm COMMAND --help\" tells more about a command; \"qxm --version\" prints the "
           "version.\n";
}

const Subcommand* findSubcommand(std::span<const Subcommand> subcommands, std::string_view name) {
    for (const auto& s : subcommands)
        if (s.name == name)
            return &s;
    return nullptr;
}

int usageError(Console& console, std::string_view command, const std::string& text) {
    console.err << "qxm " << command << ": " << text << "\nTry \"qxm " << command << " --help\".\n";
    return exitcode::Failure;
}

int runSubcommand(const Subcommand& s, std::span<const std::string> args, Console& console) {
    std::vector<OptionDefinition> options = s.options;
    options.push_back({"--help", "-h", false});
    auto line = CommandLine::parse(args, options);
    if (!line)
        return usageError(console, s.name, line.error());
    if (line->has("--help")) {
        console.out << s.help;
        return exitcode::Ok;
    }
    const int given = static_cast<int>(line->operands().size());
    if (given < s.operands)
        return usageError(console, s.name, "missing the input file");
    if (given > s.operands)
        return usageError(console, s.name,
                          "unexpected argument \"" +
                              line->operands()[static_cast<std::size_t>(s.operands)] + "\"");
    try {
        return s.run(*line, console);
    } catch (const std::bad_alloc&) {
        // Whatever a legal but huge map needs beyond reading it (its JSON, its picture).
        return fail(console, "not enough memory");
    } catch (const std::length_error&) {
        return fail(console, "not enough memory");
    }
}

} // namespace

std::string versionText() {
    return "qxm " + std::to_string(QX_VERSION_MAJOR) + "." + std::to_string(QX_VERSION_MINOR) +
           "." + std::to_string(QX_VERSION_PATCH);
}

int runQxm(std::span<const std::string> args, std::span<const Subcommand> subcommands,
           Console& console) {
    if (args.empty()) {
        printUsage(console.err, subcommands);
        return exitcode::Failure;
    }
    const std::string& first = args[0];
    if (first == "--help" || first == "-h" || first == "help") {
        const Subcommand* s = args.size() > 1 ? findSubcommand(subcommands, args[1]) : nullptr;
        if (s)
            console.out << s->help;
        else
            printUsage(console.out, subcommands);
        return exitcode::Ok;
    }
    if (first == "--version") {
        console.out << versionText() << "\n";
        return exitcode::Ok;
    }
    const Subcommand* s = findSubcommand(subcommands, first);
    if (!s) {
        console.err << "qxm: unknown command \"" << first << "\"\nTry \"qxm --help\".\n";
        return exitcode::Failure;
    }
    return runSubcommand(*s, args.subspan(1), console);
}

} // namespace qxm
