#include "document/commands/setrobotstatscommand.h"

#include "document/dirtyflags.h"

namespace qx {

DocumentChange SetRobotStatsCommand::change() const {
    DocumentChange c;
    c.robotStats = true;
    return c;
}

} // namespace qx
