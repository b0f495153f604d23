#include "document/commands/setrobotstatscommand.h"

#include "document/dirtyflags.h"

namespace qx {

std::uint16_t SetRobotStatsCommand::dirtyBits() const {
    return dirty::RobotStatistics;
}

DocumentChange SetRobotStatsCommand::change() const {
    DocumentChange c;
    c.robotStats = true;
    return c;
}

} // namespace qx
