// A save interrupted at any moment never leaves a broken map: the target holds either
// its old bytes or the new ones, whole. qxm build saves through the editor's own atomic
// writer, so killing it and making its system calls fail tests that writer for real.

#include "document/json/documentjson.h"
#include "qxmtestsupport.h"

#include <chrono>
#include <csignal>
#include <filesystem>
#include <gtest/gtest.h>
#include <random>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace qxm::test;

namespace {

// Starts qxm build, kills it after `delay`, and returns once it has ended.
void buildAndKill(const TempDir& dir, std::chrono::microseconds delay) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const std::string json = dir.file("new.json");
        const std::string out = dir.file("map.qxm");
        ::execl(QXM_PROGRAM, QXM_PROGRAM, "build", json.c_str(), "-o", out.c_str(),
                static_cast<char*>(nullptr));
        ::_exit(127);
    }
    std::this_thread::sleep_for(delay);
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
}

std::vector<std::string> strayFiles(const TempDir& dir) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir.file("")))
        if (e.path().filename().string().find("map.qxm.") <= 1) // hidden or not
            names.push_back(e.path().filename().string());
    return names;
}

bool haveStrace() {
    return std::system("strace -V >/dev/null 2>&1") == 0;
}

} // namespace

TEST(KilledSave, LeavesTheOldOrTheNewFileWhole) {
    TempDir dir;
    const Bytes oldMap = save(variedDocument(40, 30, 1));
    const qx::MapDocument next = variedDocument(128, 128, 2);
    const Bytes newMap = save(next);
    writeFile(dir.file("new.json"), qxm::documentToJson(next));
    writeFile(dir.file("map.qxm"), oldMap);

    // How long one whole save takes here; the kills fall anywhere from its start to a
    // little past its end.
    const std::string timing = std::string(QXM_PROGRAM) + " build '" + dir.file("new.json") +
                               "' -o '" + dir.file("timed.qxm") + "'";
    const auto timed = std::chrono::steady_clock::now();
    ASSERT_EQ(std::system(timing.c_str()), 0);
    const auto whole = std::chrono::duration_cast<std::chrono::microseconds>(
        std::chrono::steady_clock::now() - timed);
    std::mt19937 random(20261220);
    std::uniform_int_distribution<long> delay(0, whole.count() * 5 / 4);
    int sawOld = 0;
    int sawNew = 0;
    for (int run = 0; run < 200; ++run) {
        buildAndKill(dir, std::chrono::microseconds(delay(random)));
        const std::string now = readFile(dir.file("map.qxm"));
        const bool isOld = now == asString(oldMap);
        const bool isNew = now == asString(newMap);
        ASSERT_TRUE(isOld || isNew) << "run " << run << ": " << now.size() << " bytes";
        sawOld += isOld;
        sawNew += isNew;
        if (isNew)
            writeFile(dir.file("map.qxm"), oldMap);
        for (const auto& stray : strayFiles(dir))
            std::filesystem::remove(dir.file(stray)); // a killed writer cannot clean up
    }
    // Both outcomes happened, so the kills did land in the middle of saves.
    EXPECT_GT(sawOld, 0);
    EXPECT_GT(sawNew, 0);
}

TEST(FailingSave, KeepsTheOldFileAndLeavesNoTemporaryFile) {
    if (!haveStrace())
        GTEST_SKIP() << "needs strace to make system calls fail";
    TempDir dir;
    const Bytes oldMap = save(variedDocument(40, 30, 1));
    writeFile(dir.file("new.json"), qxm::documentToJson(variedDocument(60, 50, 3)));
    struct Failure {
        const char* inject;
        const char* text;
    };
    std::vector<Failure> failures = {
        {"rename:error=EACCES", "Permission denied"},
        {"fsync:error=EIO", "Input/output error"},
    };
#if !defined(__SANITIZE_ADDRESS__)
    // The map goes to disk in writev() calls and the first is the map's own; a
    // sanitizer build leaves this case out, as AddressSanitizer's start-up writes too.
    failures.push_back({"writev:error=ENOSPC:when=1", "No space left on device"});
#endif
    for (const auto& f : failures) {
        writeFile(dir.file("map.qxm"), oldMap);
        // LeakSanitizer cannot run under ptrace; a sanitizer build checks leaks elsewhere.
        const std::string command = std::string("ASAN_OPTIONS=\"$ASAN_OPTIONS:detect_leaks=0\" ") +
                                    "strace -qq -o /dev/null -f -e inject=" + f.inject + " " +
                                    QXM_PROGRAM + " build '" + dir.file("new.json") + "' -o '" +
                                    dir.file("map.qxm") + "' 2>'" + dir.file("stderr") + "'";
        const int status = std::system(command.c_str());
        EXPECT_EQ(WEXITSTATUS(status), 2) << f.inject;
        EXPECT_NE(readFile(dir.file("stderr")).find(f.text), std::string::npos)
            << f.inject << ": " << readFile(dir.file("stderr"));
        EXPECT_EQ(readFile(dir.file("map.qxm")), asString(oldMap)) << f.inject;
        EXPECT_TRUE(strayFiles(dir).empty()) << f.inject;
    }
}

TEST(FailingSave, InPlaceWritesTheOldBytesBack) {
    if (!haveStrace() || ::geteuid() != 0)
        GTEST_SKIP() << "needs strace, and root to drop to an unprivileged user";
    TempDir dir;
    // The folder takes no new file from "nobody", the map takes its bytes: the save
    // writes the map itself, and a failure after its new bytes are written puts the old
    // ones back.
    const Bytes oldMap = save(variedDocument(40, 30, 1));
    writeFile(dir.file("new.json"), qxm::documentToJson(variedDocument(60, 50, 3)));
    ::chmod(dir.file("").c_str(), 0755);
    struct Failure {
        const char* inject;
        const char* text;
    };
    const Failure failures[] = {
        {"fsync:error=EIO:when=1", "Input/output error"},
        {"fsync:error=EIO", "its old contents could not be written back"},
        {"fallocate:error=ENOSPC", "No space left on device"},
    };
    for (const auto& f : failures) {
        writeFile(dir.file("map.qxm"), oldMap);
        ::chmod(dir.file("map.qxm").c_str(), 0666);
        const std::string command = std::string("ASAN_OPTIONS=\"$ASAN_OPTIONS:detect_leaks=0\" ") +
                                    "strace -qq -o /dev/null -f -e inject=" + f.inject +
                                    " setpriv --reuid=65534 --regid=65534 --clear-groups " +
                                    QXM_PROGRAM + " build '" + dir.file("new.json") + "' -o '" +
                                    dir.file("map.qxm") + "' 2>'" + dir.file("stderr") + "'";
        const int status = std::system(command.c_str());
        EXPECT_EQ(WEXITSTATUS(status), 2) << f.inject;
        EXPECT_NE(readFile(dir.file("stderr")).find(f.text), std::string::npos)
            << f.inject << ": " << readFile(dir.file("stderr"));
        EXPECT_EQ(readFile(dir.file("map.qxm")), asString(oldMap)) << f.inject;
        EXPECT_TRUE(strayFiles(dir).empty()) << f.inject;
    }
}

TEST(FinishedSave, FlushesTheFolderAfterTheRename) {
    if (!haveStrace())
        GTEST_SKIP() << "needs strace to see the system calls";
    TempDir dir;
    writeFile(dir.file("new.json"), qxm::documentToJson(variedDocument(20, 20, 3)));
    const std::string command = std::string("ASAN_OPTIONS=\"$ASAN_OPTIONS:detect_leaks=0\" ") +
                                "strace -qq -f -o '" + dir.file("trace") +
                                "' -e trace=openat,rename,fsync " + QXM_PROGRAM + " build '" +
                                dir.file("new.json") + "' -o '" + dir.file("map.qxm") + "'";
    ASSERT_EQ(std::system(command.c_str()), 0);
    // openat(AT_FDCWD, "/tmp/qxm-test-1", O_RDONLY|O_CLOEXEC|O_DIRECTORY) = 5, then fsync(5)
    std::istringstream trace(readFile(dir.file("trace")));
    std::string line;
    bool renamed = false;
    std::string folderFd;
    bool synced = false;
    const std::string folder = "\"" + dir.path().string() + "\"";
    while (std::getline(trace, line)) {
        if (line.find("rename(") != std::string::npos && line.find("= 0") != std::string::npos)
            renamed = true;
        else if (renamed && line.find(folder) != std::string::npos &&
                 line.find("O_DIRECTORY") != std::string::npos)
            folderFd = line.substr(line.rfind("= ") + 2);
        else if (!folderFd.empty() && line.find("fsync(" + folderFd + ")") != std::string::npos)
            synced = line.find("= 0") != std::string::npos;
    }
    EXPECT_TRUE(renamed);
    EXPECT_FALSE(folderFd.empty()) << readFile(dir.file("trace"));
    EXPECT_TRUE(synced) << readFile(dir.file("trace"));
}
