#pragma once

#include "document/commands/editcommand.h"
#include "document/dirtyflags.h"
#include "document/robotstats.h"

#include <utility>

namespace qx {

// The robot's starting statistics as the robot dialog stores them. `dirtyBits` are the
// bits the step sets: the robot's bit, or none when the dialog only drops the values it
// does not show, which the user did not change.
class SetRobotStatsCommand : public EditCommand {
public:
    explicit SetRobotStatsCommand(const RobotStats& stats,
                                  std::uint16_t dirtyBits = dirty::RobotStatistics)
        : stats_(stats), dirtyBits_(dirtyBits) {}

    void apply(Qxrked& state) override { std::swap(state.doc.RobotStats, stats_); }
    void revert(Qxrked& state) override { std::swap(state.doc.RobotStats, stats_); }
    std::uint16_t dirtyBits() const override { return dirtyBits_; }
    DocumentChange change() const override;
    std::size_t cost() const override { return sizeof(*this); }

private:
    RobotStats stats_; // the statistics this command will set, then the ones it replaced
    std::uint16_t dirtyBits_;
};

} // namespace qx
