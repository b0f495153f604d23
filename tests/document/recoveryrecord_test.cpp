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
    qx::RecoveryRecord checked = sample();
    checked.copyCheck = qx::CopyCheck{2612, 0x0000ab01};
    qx::RecoveryRecord checkedEmpty = sample();
    checkedEmpty.copyCheck = qx::CopyCheck{0, 0xffffffff};
    for (const auto& record : {sample(), withOddPath, newMap, emptyName, checked, checkedEmpty}) {
        const auto parsed = qx::parseRecoveryRecord(qx::formatRecoveryRecord(record));
        ASSERT_TRUE(parsed.ok()) << parsed.error();
        EXPECT_EQ(*parsed, record);
    }
}

// What the first format wrote: the path behind a slash of its own.
const std::string FirstFormat = "quarrix-mapeditor recovery 1\n"
                                "path=//home/designer/maps/level%20one.qxm\n"
                                "written=1800000000\n"
                                "pid=4242\n"
                                "start=123456789\n"
                                "boot=6f1c2d4e-0000-4a1b-9c3d-abcdef012345\n"
                                "flags=41\n";

TEST(RecoveryRecord, TheTextIsOneFieldALine) {
    const std::string text = qx::formatRecoveryRecord(sample());
    EXPECT_EQ(text, "quarrix-mapeditor recovery 2\n"
                    "path=/home/designer/maps/level%20one.qxm\n"
                    "written=1800000000\n"
                    "pid=4242\n"
                    "start=123456789\n"
                    "boot=6f1c2d4e-0000-4a1b-9c3d-abcdef012345\n"
                    "flags=41\n");
}

TEST(RecoveryRecord, TheCopysSizeAndChecksumFollow) {
    qx::RecoveryRecord record = sample();
    const std::uint8_t copy[] = {'1', '2', '3', '4', '5', '6', '7', '8', '9'};
    record.copyCheck = qx::CopyCheck::of(copy);
    EXPECT_EQ(record.copyCheck, (qx::CopyCheck{9, 0xCBF43926}));
    const std::string text = qx::formatRecoveryRecord(record);
    EXPECT_EQ(text.substr(text.find("flags=")), "flags=41\nsize=9\ncrc32=cbf43926\n");
}

TEST(RecoveryRecord, TheFirstFormatStillReads) {
    const auto parsed = qx::parseRecoveryRecord(FirstFormat);
    ASSERT_TRUE(parsed.ok()) << parsed.error();
    EXPECT_EQ(*parsed, sample());
    std::string newMap = FirstFormat;
    newMap.replace(newMap.find("//home/designer/maps/level%20one.qxm"), 36, "");
    const auto parsedNew = qx::parseRecoveryRecord(newMap);
    ASSERT_TRUE(parsedNew.ok()) << parsedNew.error();
    EXPECT_EQ(parsedNew->mapPath, std::nullopt);
}

TEST(RecoveryRecord, DamagedTextIsRefused) {
    const std::string good = qx::formatRecoveryRecord(sample());
    const auto replaced = [](std::string text, const std::string& from, const std::string& to) {
        text.replace(text.find(from), from.size(), to);
        return text;
    };
    for (const std::string& text : {
             std::string(),
             std::string("\0\0\0\0", 4),
             good.substr(0, good.size() / 2), // cut short: no flags
             replaced(good, "recovery 2", "recovery 3"),
             replaced(good, "recovery 2", "recovery 0"),
             replaced(good, "flags=41", "flags=70000"),
             replaced(good, "pid=4242", "pid=42x"),
             replaced(good, "pid=4242", "pid="),
             replaced(FirstFormat, "path=//", "path=x/"),
             replaced(good, "level%20one", "level%2"),
             replaced(good, "level%20one", "level%zzone"),
             replaced(good, "written=", "written"),
             good + "size=9\n",
             good + "crc32=cbf43926\n",
             good + "size=9\ncrc32=cbf4392\n",
             good + "size=9\ncrc32=cbf439261\n",
             good + "size=-9\ncrc32=cbf43926\n",
             good + "size=9\ncrc32=cbf4392x\n",
         }) {
        const auto parsed = qx::parseRecoveryRecord(text);
        EXPECT_FALSE(parsed.ok()) << text;
    }
}

TEST(RecoveryRecord, TheFormatIsToldBeforeTheFields) {
    EXPECT_EQ(qx::recoveryRecordFormat(qx::formatRecoveryRecord(sample())),
              qx::RecoveryRecordFormat);
    EXPECT_EQ(qx::recoveryRecordFormat(FirstFormat), 1);
    // A newer editor's record: its fields may mean something else, so it is not read.
    EXPECT_EQ(qx::recoveryRecordFormat("quarrix-mapeditor recovery 17\nsomething=else\n"), 17);
    for (const char* text : {"", "quarrix-mapeditor recovery \n", "quarrix-mapeditor recovery x\n",
                             "quarrix-mapeditor recovery -3\n", "QXRK0101"})
        EXPECT_EQ(qx::recoveryRecordFormat(text), 0) << text;
}

} // namespace
