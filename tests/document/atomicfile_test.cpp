// Saving never destroys the file it replaces: whatever fails, the old bytes stay and no
// temporary file is left behind.

#include "base/atomicfile.h"
#include "base/processstatus.h"
#include "support/addressspace.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <grp.h>
#include <gtest/gtest.h>
#include <regex>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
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
    static struct stat statOf(const fs::path& p) {
        struct stat st {};
        ::stat(p.c_str(), &st);
        return st;
    }
    // Runs `check` in a child process as the unprivileged "nobody", in `groups` besides
    // its own: root ignores permissions, nobody does not. True when `check` held.
    static bool asNobody(const std::function<bool()>& check, std::vector<gid_t> groups = {}) {
        const pid_t child = ::fork();
        if (child < 0)
            return false;
        if (child == 0) {
            groups.push_back(65534);
            if (::setgroups(groups.size(), groups.data()) != 0 || ::setgid(65534) != 0 ||
                ::setuid(65534) != 0)
                ::_exit(3);
            ::_exit(check() ? 0 : 1);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        return WIFEXITED(status) && WEXITSTATUS(status) == 0;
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

TEST_F(AtomicSave, ANewFileGetsThePermissionsAskedFor) {
    const mode_t umask = ::umask(022);
    const fs::path usual = dir / "usual.qxm";
    const fs::path own = dir / "own.qxm";
    const bool saved =
        saveFileAtomically(usual.string(), bytes(10)).ok() &&
        saveFileAtomically(own.string(), bytes(10), qx::NewFilePermissions::UserOnly).ok();
    ::umask(umask);
    ASSERT_TRUE(saved);
    EXPECT_EQ(statOf(usual).st_mode & 07777, 0644u);
    EXPECT_EQ(statOf(own).st_mode & 07777, 0600u);
    // An existing file keeps its own.
    ASSERT_TRUE(
        saveFileAtomically(usual.string(), bytes(11), qx::NewFilePermissions::UserOnly).ok());
    EXPECT_EQ(statOf(usual).st_mode & 07777, 0644u);
}

namespace {

// Contents handed over as `pieces` pieces of odd sizes (empty ones among them), `perCall`
// at a time, and the bytes they make together.
struct PieceSource {
    std::vector<std::vector<std::uint8_t>> pieces;
    std::size_t perCall = 1;

    PieceSource(std::size_t count, std::size_t perCall) : perCall(perCall) {
        for (std::size_t i = 0; i < count; ++i)
            pieces.emplace_back(i * 37 % 1001, static_cast<std::uint8_t>(i * 13));
    }
    std::string joined() const {
        std::string all;
        for (const auto& p : pieces)
            all.append(p.begin(), p.end());
        return all;
    }
    qx::ByteSource source() const {
        return {
            joined().size(), [this](const qx::ByteSink& sink) {
                std::vector<std::span<const std::uint8_t>> spans(pieces.begin(), pieces.end());
                for (std::size_t at = 0; at < spans.size(); at += perCall)
                    if (!sink(std::span(spans).subspan(at, std::min(perCall, spans.size() - at))))
                        return false;
                return true;
            }};
    }
};

} // namespace

TEST_F(AtomicSave, ContentsInPiecesAreWrittenWholeInOrder) {
    // More pieces in one hand-over than one system call takes, and one piece at a time.
    const struct {
        std::size_t pieces;
        std::size_t perCall;
    } cases[] = {{3000, 3000}, {3000, 1}, {1025, 1025}, {1, 1}, {0, 1}};
    const fs::path target = dir / "map.qxm";
    for (const auto& c : cases) {
        writeFile(target, "old bytes");
        const PieceSource pieces(c.pieces, c.perCall);
        ASSERT_TRUE(saveFileAtomically(target.string(), pieces.source()).ok()) << c.pieces;
        EXPECT_EQ(readFile(target), pieces.joined()) << c.pieces << " by " << c.perCall;
        EXPECT_EQ(entries(), std::vector<std::string>{"map.qxm"});
    }
}

TEST_F(AtomicSave, ContentsThatStopHalfWayKeepTheOldFile) {
    const fs::path target = dir / "map.qxm";
    writeFile(target, "old bytes");
    const PieceSource pieces(100, 10);
    const qx::ByteSource stopping{pieces.joined().size(), [&](const qx::ByteSink& sink) {
                                      return pieces.source().writeTo(sink) && false;
                                  }};
    EXPECT_FALSE(saveFileAtomically(target.string(), stopping).ok());
    EXPECT_EQ(readFile(target), "old bytes");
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

    // The same when the disk fills in the middle of many pieces.
    const PieceSource pieces(1000, 400);
    const auto inPieces = saveFileAtomically(target.string(), pieces.source());
    ASSERT_FALSE(inPieces.ok());
    EXPECT_NE(inPieces.error().find("No space left"), std::string::npos) << inPieces.error();
    EXPECT_EQ(readFile(target), "old bytes");
    EXPECT_EQ(entries(), std::vector<std::string>{"map.qxm"});
}

TEST_F(AtomicSave, FolderTheUserMayNotWriteKeepsTheOldFile) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "runs as root and drops to an unprivileged user";
    const fs::path target = dir / "map.qxm";
    writeFile(target, "old bytes");
    ::chmod(dir.c_str(), 0755);
    ::chmod(target.c_str(), 0644);
    // Neither the folder nor the file takes the user's bytes.
    EXPECT_TRUE(asNobody([&] {
        const auto result = saveFileAtomically(target.string(), bytes(10));
        return !result.ok() && result.error().find("Permission denied") != std::string::npos;
    }));
    EXPECT_EQ(readFile(target), "old bytes");
    EXPECT_EQ(entries(), std::vector<std::string>{"map.qxm"});
}

TEST_F(AtomicSave, WritableFileInAFolderThatTakesNoNewFileIsWrittenInPlace) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "runs as root and drops to an unprivileged user";
    const fs::path target = dir / "map.qxm";
    ::chmod(dir.c_str(), 0755);
    for (const std::size_t size : {std::size_t{10}, std::size_t{20000}, std::size_t{0}}) {
        writeFile(target, std::string(5000, 'o'));
        ::chmod(target.c_str(), 0666);
        const struct stat before = statOf(target);
        EXPECT_TRUE(asNobody([&] { return saveFileAtomically(target.string(), bytes(size)).ok(); }))
            << size;
        EXPECT_EQ(readFile(target), std::string(size, 'n')) << size;
        const struct stat after = statOf(target);
        EXPECT_EQ(after.st_ino, before.st_ino) << "the file itself was written";
        EXPECT_EQ(after.st_uid, 0u);
        EXPECT_EQ(after.st_mode & 0777, 0666u);
        EXPECT_EQ(entries(), std::vector<std::string>{"map.qxm"});
    }
}

TEST_F(AtomicSave, FullFilesystemInPlaceKeepsTheOldFile) {
    if (::geteuid() != 0 || ::mount("tmpfs", dir.c_str(), "tmpfs", 0, "size=64k") != 0)
        GTEST_SKIP() << "needs to mount a small tmpfs and drop to an unprivileged user";
    mounted = true;
    const fs::path target = dir / "map.qxm";
    writeFile(target, "old bytes");
    ::chmod(dir.c_str(), 0755);
    ::chmod(target.c_str(), 0666);
    EXPECT_TRUE(asNobody([&] {
        const auto result = saveFileAtomically(target.string(), bytes(256 * 1024));
        return !result.ok() && result.error().find("No space left") != std::string::npos;
    }));
    EXPECT_EQ(readFile(target), "old bytes");
    EXPECT_EQ(entries(), std::vector<std::string>{"map.qxm"});
}

TEST_F(AtomicSave, ReadOnlyFileIsNotReplaced) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "runs as root and drops to an unprivileged user";
    // The folder would let the user rename over the file; the file's own mode says no.
    const fs::path target = dir / "map.qxm";
    writeFile(target, "old bytes");
    ::chmod(dir.c_str(), 0777);
    ::chmod(target.c_str(), 0444);
    ::chown(target.c_str(), 65534, 65534);
    const struct stat before = statOf(target);
    EXPECT_TRUE(asNobody([&] {
        const auto result = saveFileAtomically(target.string(), bytes(10));
        return !result.ok() && result.error().find("Cannot write") != std::string::npos &&
               result.error().find("Permission denied") != std::string::npos;
    }));
    EXPECT_EQ(readFile(target), "old bytes");
    EXPECT_EQ(statOf(target).st_ino, before.st_ino);
    EXPECT_EQ(statOf(target).st_mode & 0777, 0444u);
    EXPECT_EQ(entries(), std::vector<std::string>{"map.qxm"});
}

TEST_F(AtomicSave, SymbolicLinksStayLinksAndTheFileTheyNameIsSaved) {
    const fs::path other = dir / "maps";
    fs::create_directories(other);
    const fs::path real = other / "real.qxm";
    fs::create_symlink("maps/real.qxm", dir / "link.qxm");   // relative to the link's folder
    fs::create_symlink(dir / "link.qxm", dir / "chain.qxm"); // a link to a link
    fs::create_symlink("maps/new.qxm", dir / "dangling.qxm");
    struct Case {
        const char* link;
        fs::path file;
    };
    for (const Case& c : {Case{"link.qxm", real}, Case{"chain.qxm", real},
                          Case{"dangling.qxm", other / "new.qxm"}}) {
        writeFile(real, "old bytes");
        ::chmod(real.c_str(), 0604);
        ASSERT_TRUE(saveFileAtomically((dir / c.link).string(), bytes(12)).ok()) << c.link;
        EXPECT_TRUE(fs::is_symlink(dir / c.link)) << c.link;
        EXPECT_EQ(readFile(c.file), std::string(12, 'n')) << c.link;
        EXPECT_EQ(statOf(real).st_mode & 0777, 0604u) << c.link;
    }
    EXPECT_EQ(entries(),
              (std::vector<std::string>{"chain.qxm", "dangling.qxm", "link.qxm", "maps"}));
    std::vector<std::string> inside;
    for (const auto& e : fs::directory_iterator(other))
        inside.push_back(e.path().filename().string());
    std::sort(inside.begin(), inside.end());
    EXPECT_EQ(inside, (std::vector<std::string>{"new.qxm", "real.qxm"}));

    fs::create_symlink("loop.qxm", dir / "loop.qxm");
    EXPECT_FALSE(saveFileAtomically((dir / "loop.qxm").string(), bytes(12)).ok());
    EXPECT_TRUE(fs::is_symlink(dir / "loop.qxm"));
}

TEST_F(AtomicSave, OwnerAndGroupAreKeptWhereTheUserMaySetThem) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "runs as root and drops to an unprivileged user";
    const fs::path target = dir / "map.qxm";
    ::chmod(dir.c_str(), 0777);

    // Root may give the new file to anyone.
    writeFile(target, "old bytes");
    ::chown(target.c_str(), 1234, 4321);
    ::chmod(target.c_str(), 0640);
    ASSERT_TRUE(saveFileAtomically(target.string(), bytes(10)).ok());
    EXPECT_EQ(statOf(target).st_uid, 1234u);
    EXPECT_EQ(statOf(target).st_gid, 4321u);
    EXPECT_EQ(statOf(target).st_mode & 0777, 0640u);

    // A user may keep the group, being in it, but not another user's ownership; the save
    // goes on regardless.
    ::chown(target.c_str(), 0, 4321);
    ::chmod(target.c_str(), 0666);
    EXPECT_TRUE(
        asNobody([&] { return saveFileAtomically(target.string(), bytes(11)).ok(); }, {4321}));
    EXPECT_EQ(readFile(target), std::string(11, 'n'));
    EXPECT_EQ(statOf(target).st_uid, 65534u);
    EXPECT_EQ(statOf(target).st_gid, 4321u);
    EXPECT_EQ(statOf(target).st_mode & 0777, 0666u);

    // Not in the group: the user's own group, and still saved.
    ::chown(target.c_str(), 0, 4321);
    EXPECT_TRUE(asNobody([&] { return saveFileAtomically(target.string(), bytes(12)).ok(); }));
    EXPECT_EQ(readFile(target), std::string(12, 'n'));
    EXPECT_EQ(statOf(target).st_gid, 65534u);
    EXPECT_EQ(entries(), std::vector<std::string>{"map.qxm"});
}

TEST_F(AtomicSave, WhatIsNotARegularFileIsNotReplaced) {
    const fs::path fifo = dir / "pipe.qxm";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0666), 0);
    const auto result = saveFileAtomically(fifo.string(), bytes(10));
    ASSERT_FALSE(result.ok());
    EXPECT_NE(result.error().find("Cannot replace"), std::string::npos) << result.error();
    EXPECT_NE(result.error().find("not a file"), std::string::npos) << result.error();
    EXPECT_TRUE(fs::is_fifo(fifo));
    EXPECT_EQ(entries(), std::vector<std::string>{"pipe.qxm"});
}

namespace {

// A save caught in its middle, in a child process that has written a little of the file
// and waits there; killed and reaped when it goes.
class SaveAtWork {
public:
    explicit SaveAtWork(const fs::path& target) {
        int ready[2];
        if (::pipe(ready) != 0)
            return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::prctl(PR_SET_PDEATHSIG, SIGKILL); // ends with the test, whatever happens
            const qx::ByteSource neverEnding{
                100, [&](const qx::ByteSink& sink) {
                    static const std::uint8_t some[10] = {};
                    const std::span<const std::uint8_t> piece[] = {some};
                    sink(piece);
                    [[maybe_unused]] auto n = ::write(ready[1], "x", 1);
                    for (;;)
                        ::pause();
                    return false;
                }};
            ::_exit(saveFileAtomically(target.string(), neverEnding).ok() ? 0 : 1);
        }
        char told = 0;
        if (pid_ < 0 || ::read(ready[0], &told, 1) != 1)
            pid_ = -1;
        ::close(ready[0]);
        ::close(ready[1]);
    }
    ~SaveAtWork() {
        if (pid_ <= 0)
            return;
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
    }
    SaveAtWork(const SaveAtWork&) = delete;
    SaveAtWork& operator=(const SaveAtWork&) = delete;

    pid_t pid() const { return pid_; }
    // Kills it and waits until it is a zombie: ended, not yet reaped.
    void killLeavingAZombie() const {
        ::kill(pid_, SIGKILL);
        for (int i = 0; i < 500; ++i) {
            const auto status = qx::processStatus(pid_);
            if (status && status->hasEnded())
                return;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }

private:
    pid_t pid_ = -1;
};

// A pid that no process has: a child's, once it has ended and been reaped.
pid_t gonePid() {
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(0);
    ::waitpid(child, nullptr, 0);
    return child;
}

} // namespace

TEST_F(AtomicSave, TheTemporaryFileIsHiddenAndNamesTheProcess) {
    const fs::path target = dir / "map.qxm";
    writeFile(target, "old bytes");
    std::vector<std::string> whileWriting;
    const qx::ByteSource looking{10, [&](const qx::ByteSink& sink) {
                                     whileWriting = entries();
                                     const auto ten = bytes(10);
                                     const std::span<const std::uint8_t> piece[] = {ten};
                                     return sink(piece);
                                 }};
    ASSERT_TRUE(saveFileAtomically(target.string(), looking).ok());
    ASSERT_EQ(whileWriting.size(), 2u);
    EXPECT_EQ(whileWriting[1], "map.qxm");
    const std::regex name("\\.map\\.qxm\\.quarrix-" + std::to_string(::getpid()) +
                          "-[A-Za-z0-9]{6}");
    EXPECT_TRUE(std::regex_match(whileWriting[0], name)) << whileWriting[0];
    EXPECT_EQ(entries(), std::vector<std::string>{"map.qxm"});
}

TEST_F(AtomicSave, TheLongestNameASystemTakesIsSaved) {
    // The temporary file's name holds a part of the target's only, so that it fits.
    const std::string name(255, 'm');
    const std::string left =
        "." + name.substr(0, 228) + ".quarrix-" + std::to_string(gonePid()) + "-a1B2c3";
    writeFile(dir / left, "left");
    ASSERT_TRUE(saveFileAtomically((dir / name).string(), bytes(10)).ok());
    EXPECT_EQ(readFile(dir / name), std::string(10, 'n'));
    EXPECT_EQ(entries(), std::vector<std::string>{name});
}

TEST_F(AtomicSave, TheNextSaveRemovesWhatAKilledSaveLeft) {
    const fs::path target = dir / "map.qxm";
    writeFile(target, "old bytes");
    // Left by processes that no longer run, beside this map and beside another one.
    const std::string gone = std::to_string(gonePid());
    const std::vector<std::string> leftHere = {".map.qxm.quarrix-" + gone + "-a1B2c3"};
    const std::vector<std::string> kept = {
        ".other.qxm.quarrix-" + gone + "-a1B2c3", // another map's
        "map.qxm.quarrix-" + gone + "-a1B2c3",    // not hidden: not the editor's
        ".map.qxm.quarrix-" + gone + "-a1B2",     // not the shape of one
        ".map.qxm.quarrix-x" + gone + "-a1B2c3",  // nor this
        "map.qxm.a1B2c3",                         // perhaps someone's, perhaps not
    };
    for (const auto& name : leftHere)
        writeFile(dir / name, "left");
    for (const auto& name : kept)
        writeFile(dir / name, "kept");

    const SaveAtWork saver(target);
    ASSERT_GT(saver.pid(), 0);
    const std::string saving = ".map.qxm.quarrix-" + std::to_string(saver.pid()) + "-";
    const auto savingFiles = [&] {
        const auto names = entries();
        return std::count_if(names.begin(), names.end(),
                             [&](const std::string& n) { return n.rfind(saving, 0) == 0; });
    };
    ASSERT_EQ(savingFiles(), 1);

    ASSERT_TRUE(saveFileAtomically(target.string(), bytes(10)).ok());
    EXPECT_EQ(savingFiles(), 1) << "a save at work keeps its file";
    for (const auto& name : leftHere)
        EXPECT_FALSE(fs::exists(dir / name)) << name;
    for (const auto& name : kept)
        EXPECT_TRUE(fs::exists(dir / name)) << name;

    // Killed and not yet reaped, the saver has ended all the same.
    saver.killLeavingAZombie();
    ASSERT_TRUE(saveFileAtomically(target.string(), bytes(11)).ok());
    EXPECT_EQ(savingFiles(), 0);
    EXPECT_EQ(readFile(target), std::string(11, 'n'));
    for (const auto& name : kept)
        EXPECT_TRUE(fs::exists(dir / name)) << name;
}

TEST(ReadWholeFile, ReadsBytesAndReportsMissingFiles) {
    EXPECT_FALSE(qx::readWholeFile("/nonexistent/qx/map.qxm").ok());
}

namespace {

// Runs `check` in a child process and gives its exit status, or -1 when it has not ended
// within `seconds` (it is then killed): a read that blocks or never ends fails the test
// instead of hanging it.
int exitStatusWithin(int seconds, const std::function<bool()>& check) {
    const pid_t child = ::fork();
    if (child < 0)
        return -1;
    if (child == 0)
        ::_exit(check() ? 0 : 1);
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    int status = 0;
    while (::waitpid(child, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > end) {
            ::kill(child, SIGKILL);
            ::waitpid(child, &status, 0);
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace

TEST_F(AtomicSave, ReadWholeFileGivesEveryByte) {
    // A file in a buffer from the heap, and one large enough for a mapped buffer of its own.
    for (const std::size_t size : {std::size_t{300000}, (std::size_t{9} << 20) + 3}) {
        std::string content(size, '\0');
        for (std::size_t i = 0; i < content.size(); ++i)
            content[i] = static_cast<char>(i * 7 % 251);
        writeFile(dir / "map.qxm", content);
        const auto read = qx::readWholeFile((dir / "map.qxm").string());
        ASSERT_TRUE(read.ok()) << read.error();
        EXPECT_EQ(read->size(), size);
        EXPECT_TRUE(read->text() == content) << size;
    }
    writeFile(dir / "empty.qxm", "");
    const auto empty = qx::readWholeFile((dir / "empty.qxm").string());
    ASSERT_TRUE(empty.ok()) << empty.error();
    EXPECT_EQ(empty->size(), 0u);
}

TEST_F(AtomicSave, ReadWholeFileRefusesAtOnceWhatIsNotAFile) {
    ASSERT_EQ(::mkfifo((dir / "pipe.qxm").c_str(), 0666), 0);
    fs::create_directories(dir / "folder.qxm");
    fs::create_symlink("/dev/zero", dir / "zero.qxm");
    struct Case {
        std::string path;
        const char* text;
    };
    const std::vector<Case> cases = {
        {"/dev/zero", "it is a device, not a file"},
        {(dir / "zero.qxm").string(), "it is a device, not a file"},
        {(dir / "folder.qxm").string(), "it is a folder, not a file"},
        {(dir / "pipe.qxm").string(), "it is a pipe (FIFO), not a file"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(exitStatusWithin(20,
                                   [&] {
                                       const auto read = qx::readWholeFile(c.path);
                                       return !read.ok() && read.error() == "Cannot open \"" +
                                                                                c.path +
                                                                                "\": " + c.text;
                                   }),
                  0)
            << c.path;
    }
}

TEST_F(AtomicSave, ReadWholeFileFailsWithAMessageWhenMemoryCannotBeHad) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer reserves more address space than the limit allows";
#else
    const fs::path big = dir / "big.qxm";
    constexpr std::size_t Size = 64 << 20;
    writeFile(big, "");
    ASSERT_EQ(::truncate(big.c_str(), Size), 0); // sparse: takes no disk
    EXPECT_EQ(exitStatusWithin(60,
                               [&] {
                                   // Room for all the program has now, but not for the file.
                                   if (!qx::test::limitAddressSpace(Size / 2))
                                       return false;
                                   const auto read = qx::readWholeFile(big.string());
                                   return !read.ok() && read.error() == "Cannot read \"" +
                                                                            big.string() +
                                                                            "\": not enough memory";
                               }),
              0);
#endif
}
