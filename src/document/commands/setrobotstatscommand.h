#pragma once

#include "document/commands/editcommand.h"
#include "document/robotstats.h"

#include <utility>

namespace qx {

// The robot's starting statistics as the robot dialog stores them.
class SetRobotStatsCommand : public EditCommand {
public:
    explicit SetRobotStatsCommand(const RobotStats& stats) : stats_(stats) {}

    void apply(Qxrked& state) override { std::swap(state.doc.RobotStats, stats_); }
    void revert(Qxrked& state) override { std::swap(state.doc.RobotStats, stats_); }
    std::uint16_t dirtyBits() const override;
    DocumentChange change() const override;
    std::size_t cost() const override { return sizeof(*this); }

private:
    RobotStats stats_; // the statistics this command will set, then the ones it replaced
};

} // namespace qx
