#include "document/recoveryrecord.h"

#include <gtest/gtest.h>

namespace {

qx::RecoveryRecord sample() {
    qx::RecoveryRecord r;
    r.mapPath = "/home/designer/maps/level one.qxm";
    r.writtenAt = 1'800'000'000;
    r.pid = 4242;
    r.processStart = 123456789;
    r.bootId = "6f1c2d4e-0000-4a1b-9c3d-abcdef012345";
    r.dirtyFlags = 1 | 8 | 32;
    return r;
}

TEST(RecoveryRecord, EveryFieldSurvivesTheText) {
    qx::RecoveryRecord withOddPath = sample();
    withOddPath.mapPath = std::string("/maps/new\nline%=\x01\xff.qxm");
    qx::RecoveryRecord newMap = sample();
    newMap.mapPath.reset();
    qx::RecoveryRecord emptyName = sample();
    emptyName.mapPath = "";
    for (const auto& record : {sample(), withOddPath, newMap, emptyName}) {
        const auto parsed = qx::parseRecoveryRecord(qx::formatRecoveryRecord(record));
        ASSERT_TRUE(parsed.ok()) << parsed.error();
        EXPECT_EQ(*parsed, record);
    }
}

TEST(RecoveryRecord, TheTextIsOneFieldALine) {
    const std::string text = qx::formatRecoveryRecord(sample());
    EXPECT_EQ(text, "quarrix-mapeditor recovery 1\n"
                    "path=//home/designer/maps/level%20one.qxm\n"
                    "written=1800000000\n"
                    "pid=4242\n"
                    "start=123456789\n"
                    "boot=6f1c2d4e-0000-4a1b-9c3d-abcdef012345\n"
                    "flags=41\n");
}

TEST(RecoveryRecord, DamagedTextIsRefused) {
    const std::string good = qx::formatRecoveryRecord(sample());
    const auto replaced = [&](const std::string& from, const std::string& to) {
        std::string text = good;
        text.replace(text.find(from), from.size(), to);
        return text;
    };
    for (const std::string& text : {
             std::string(),
             std::string("\0\0\0\0", 4),
             good.substr(0, good.size() / 2), // cut short: no flags
             replaced("recovery 1", "recovery 2"),
             replaced("flags=41", "flags=70000"),
             replaced("pid=4242", "pid=42x"),
             replaced("pid=4242", "pid="),
             replaced("path=//", "path=x/"),
             replaced("level%20one", "level%2"),
             replaced("level%20one", "level%zzone"),
             replaced("written=", "written"),
         }) {
        const auto parsed = qx::parseRecoveryRecord(text);
        EXPECT_FALSE(parsed.ok()) << text;
    }
}

} // namespace
