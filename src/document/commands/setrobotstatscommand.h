#pragma once

#include "document/commands/changevaluecommand.h"
#include "document/dirtyflags.h"
#include "document/robotstats.h"

namespace qx {

// The robot's starting statistics as the robot dialog stores them. `dirtyBits` are the
// bits the step sets: the robot's bit, or none when the dialog only drops the values it
// does not show, which the user did not change.
class SetRobotStatsCommand : public ChangeValueCommand<RobotStats> {
public:
    explicit SetRobotStatsCommand(const RobotStats& stats,
                                  std::uint16_t dirtyBits = dirty::RobotStatistics)
        : ChangeValueCommand(stats), dirtyBits_(dirtyBits) {}

    std::string_view name() const override { return "Set robot statistics"; }
    std::uint16_t dirtyBits() const override { return dirtyBits_; }
    DocumentChange change() const override;
    std::size_t cost() const override { return sizeof(*this); }

private:
    RobotStats get(const Qxrked& state) const override { return state.doc.RobotStats; }
    void set(Qxrked& state, const RobotStats& stats) const override {
        state.doc.RobotStats = stats;
    }

    std::uint16_t dirtyBits_;
};

} // namespace qx
