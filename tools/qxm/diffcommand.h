#pragma once

#include "subcommand.h"

namespace qxm {

// `qxm diff A B`: what differs between two map files, one change a line.
Subcommand diffSubcommand();

} // namespace qxm
