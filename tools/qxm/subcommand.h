#pragma once

#include "commandline.h"

#include <functional>
#include <iosfwd>
#include <string_view>
#include <vector>

namespace qxm {

namespace exitcode {
constexpr int Ok = 0;
constexpr int Findings = 1; // check found something
constexpr int Failure = 2;  // bad usage, unreadable input, refused JSON, failed write
} // namespace exitcode

// Where a subcommand reads and writes; the program passes the standard streams, tests
// pass string streams.
struct Console {
    std::istream& in;
    std::ostream& out;
    std::ostream& err;
};

struct Subcommand {
    std::string_view name;
    std::string_view summary; // one line for `qxm --help`
    std::string_view help;    // the whole text of `qxm NAME --help`
    std::vector<OptionDefinition> options;
    int operands = 1; // how many operands the command takes
    std::function<int(const CommandLine&, Console&)> run;
};

} // namespace qxm
