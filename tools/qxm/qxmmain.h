#pragma once

#include "subcommand.h"

#include <span>
#include <string>

namespace qxm {

// "qxm 1.1.0", the project's version.
std::string versionText();

// Runs `qxm ARGS...` (the program name left out) with the given subcommands and
// answers the exit status.
int runQxm(std::span<const std::string> args, std::span<const Subcommand> subcommands,
           Console& console);

} // namespace qxm
