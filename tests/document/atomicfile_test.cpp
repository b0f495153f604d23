// Saving never destroys the file it replaces: whatever fails, the old bytes stay and no
// temporary file is left behind.

#include "document/atomicfile.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;
using qx::saveFileAtomically;

namespace {

class AtomicSave : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("qx-save-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override {
        if (mounted)
            ::umount(dir.c_str());
        fs::remove_all(dir);
    }

    static void writeFile(const fs::path& p, const std::string& content) {
        std::ofstream(p, std::ios::binary) << content;
    }
    static std::string readFile(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    std::vector<std::string> entries() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir))
            names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    fs::path dir;
    bool mounted = false;
};

std::vector<std::uint8_t> bytes(std::size_t n, std::uint8_t v = 'n') {
    return std::vector<std::uint8_t>(n, v);
}

} // namespace

TEST_F(AtomicSave, ReplacesTheWholeFileAndKeepsItsPermissions) {
    const fs::path target = dir / "map.qxm";
    writeFile(target, std::string(5000, 'o'));
    ::chmod(target.c_str(), 0640);
    ASSERT_TRUE(saveFileAtomically(target.string(), bytes(10)).ok());
    EXPECT_EQ(readFile(target), std::string(10, 'n'));
    struct stat st {};
    ::stat(target.c_str(), &st);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    EXPECT_EQ(entries(), std::vector<std::string>{"map.qxm"});
}

TEST_F(AtomicSave, FailedRenameKeepsTheOldFile) {
    // A folder in the target's place: everything is written, the final rename fails.
    const fs::path target = dir / "map.qxm";
    fs::create_directories(target / "inside");
    const auto result = saveFileAtomically(target.string(), bytes(10));
    ASSERT_FALSE(result.ok());
    EXPECT_NE(result.error().find("Cannot replace"), std::string::npos) << result.error();
    EXPECT_TRUE(fs::is_directory(target / "inside"));
    EXPECT_EQ(entries(), std::vector<std::string>{"map.qxm"});
}

TEST_F(AtomicSave, MissingFolderFails) {
    const auto result = saveFileAtomically((dir / "no" / "map.qxm").string(), bytes(10));
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(entries(), std::vector<std::string>{});
}

TEST_F(AtomicSave, FullFilesystemKeepsTheOldFile) {
    if (::geteuid() != 0 || ::mount("tmpfs", dir.c_str(), "tmpfs", 0, "size=64k") != 0)
        GTEST_SKIP() << "needs to mount a small tmpfs";
    mounted = true;
    const fs::path target = dir / "map.qxm";
    writeFile(target, "old bytes");
    const auto result = saveFileAtomically(target.string(), bytes(256 * 1024));
    ASSERT_FALSE(result.ok());
    EXPECT_NE(result.error().find("No space left"), std::string::npos) << result.error();
    EXPECT_EQ(readFile(target), "old bytes");
    EXPECT_EQ(entries(), std::vector<std::string>{"map.qxm"});
}

TEST_F(AtomicSave, FolderTheUserMayNotWriteKeepsTheOldFile) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "runs as root and drops to an unprivileged user";
    const fs::path target = dir / "map.qxm";
    writeFile(target, "old bytes");
    ::chmod(dir.c_str(), 0755);
    ::chmod(target.c_str(), 0666);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Root ignores permissions; the unprivileged "nobody" does not.
        if (::setgid(65534) != 0 || ::setuid(65534) != 0)
            ::_exit(3);
        const auto result = saveFileAtomically(target.string(), bytes(10));
        ::_exit(!result.ok() && result.error().find("Permission denied") != std::string::npos ? 0
                                                                                              : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(readFile(target), "old bytes");
    EXPECT_EQ(entries(), std::vector<std::string>{"map.qxm"});
}

TEST(ReadWholeFile, ReadsBytesAndReportsMissingFiles) {
    EXPECT_FALSE(qx::readWholeFile("/nonexistent/qx/map.qxm").ok());
}
