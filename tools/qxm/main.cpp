#include "diffcommand.h"
#include "mergecommand.h"
#include "qxmcommands.h"
#include "qxmmain.h"
#include "rendercommand.h"
#include "thumbnailcommand.h"

#include <iostream>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    std::ios::sync_with_stdio(false);
    const std::vector<std::string> args(argv + 1, argv + argc);
    auto subcommands = qxm::coreSubcommands();
    // After check: diff and merge, then the ones that need Qt.
    subcommands.insert(subcommands.begin() + 3,
                       {qxm::diffSubcommand(), qxm::mergeSubcommand(), qxm::renderSubcommand(),
                        qxm::thumbnailSubcommand()});
    qxm::Console console{std::cin, std::cout, std::cerr};
    return qxm::runQxm(args, subcommands, console);
}
