#pragma once

#include "subcommand.h"

namespace qxm {

// `qxm merge BASE OURS THEIRS -o OUT`: the three-way merge of two changed copies of a map,
// for git's merge driver.
Subcommand mergeSubcommand();

} // namespace qxm
