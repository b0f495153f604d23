#pragma once

// Runs one qxm subcommand in this process, for the tests of subcommands that the
// program adds to the Qt-free core ones.

#include "qxmmain.h"
#include "qxmtestsupport.h"

#include <sstream>
#include <string>
#include <vector>

namespace qxm::test {

// `qxm NAME ARGS...` with `subcommand` the only one known.
inline RunResult runSubcommand(const Subcommand& subcommand, const std::vector<std::string>& args) {
    std::istringstream in;
    std::ostringstream out, err;
    Console console{in, out, err};
    const std::vector<Subcommand> subcommands{subcommand};
    std::vector<std::string> line{std::string(subcommand.name)};
    line.insert(line.end(), args.begin(), args.end());
    RunResult run;
    run.status = runQxm(line, subcommands, console);
    run.out = out.str();
    run.err = err.str();
    return run;
}

} // namespace qxm::test
