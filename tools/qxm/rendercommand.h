#pragma once

#include "subcommand.h"

namespace qxm {

// `qxm render`: the whole map drawn by the editor's block renderer, written as PNG.
// Kept out of qxm_lib because it needs Qt.
Subcommand renderSubcommand();

} // namespace qxm
