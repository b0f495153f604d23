#include "base/atomicfile.h"

#include "base/filedescriptor.h"
#include "base/memoryfailure.h"
#include "base/processstatus.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <climits>
#include <cstddef>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <optional>
#include <string_view>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

namespace qx {

namespace {

namespace fs = std::filesystem;

// As many links as the system itself follows before it gives up with ELOOP.
constexpr int MaxLinkHops = 40;

Failure systemFailure(const std::string& what, const std::string& path, int error) {
    return Failure{what + " \"" + path + "\": " + std::strerror(error)};
}

std::string notAFileText(mode_t mode) {
    if (S_ISDIR(mode))
        return "it is a folder, not a file";
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return "it is a device, not a file";
    if (S_ISFIFO(mode))
        return "it is a pipe (FIFO), not a file";
    if (S_ISSOCK(mode))
        return "it is a socket, not a file";
    return "it is not a regular file";
}

// A temporary file is named ".NAME.quarrix-PID-XXXXXX" beside its target NAME, the name
// cut short where the whole would be longer than a file name may be.
constexpr std::string_view TemporaryTag = ".quarrix-";
constexpr std::size_t UniqueLength = 6; // mkstemp's XXXXXX
constexpr std::size_t NameMax = 255;
constexpr std::size_t PidDigitsMax = 10;

std::string temporaryPrefix(const std::string& targetName) {
    constexpr std::size_t room =
        NameMax - 1 - TemporaryTag.size() - PidDigitsMax - 1 - UniqueLength;
    return "." + targetName.substr(0, room) + std::string(TemporaryTag);
}

std::string temporaryPattern(const fs::path& target) {
    const fs::path folder = target.parent_path();
    const std::string name =
        temporaryPrefix(target.filename().string()) + std::to_string(::getpid()) + "-XXXXXX";
    return (folder.empty() ? fs::path(name) : folder / name).string();
}

// The process whose save left the file of that name, if it is such a file: the part
// after the tag is "PID-XXXXXX".
std::optional<pid_t> temporaryFileOwner(std::string_view name) {
    const auto tag = name.rfind(TemporaryTag);
    if (name.empty() || name.front() != '.' || tag == std::string_view::npos || tag < 2)
        return std::nullopt;
    const std::string_view rest = name.substr(tag + TemporaryTag.size());
    const auto dash = rest.find('-');
    if (dash == std::string_view::npos || dash == 0 || rest.size() - dash - 1 != UniqueLength)
        return std::nullopt;
    for (const char c : rest.substr(dash + 1))
        if (!std::isalnum(static_cast<unsigned char>(c)))
            return std::nullopt;
    pid_t pid = 0;
    const auto [end, error] = std::from_chars(rest.data(), rest.data() + dash, pid);
    if (error != std::errc{} || end != rest.data() + dash || pid <= 0)
        return std::nullopt;
    return pid;
}

// Removes the temporary files in `folder` whose names begin with `prefix` and whose
// process no longer runs. What cannot be removed stays; it harms no save.
void removeLeftovers(const std::string& folder, const std::string& prefix) {
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(folder, error)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind(prefix, 0) != 0 || !entry.is_regular_file(error))
            continue;
        const auto owner = temporaryFileOwner(name);
        if (owner && !processRuns(*owner))
            ::unlink(entry.path().c_str());
    }
}

// Closes and, unless released, removes the temporary file.
class TemporaryFile {
public:
    explicit TemporaryFile(std::string pattern) : path_(std::move(pattern)) {
        file_ = FileDescriptor(::mkstemp(path_.data()));
        created_ = file_.isOpen();
    }
    ~TemporaryFile() {
        if (created_ && !released_)
            ::unlink(path_.c_str());
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    bool opened() const { return file_.isOpen(); }
    int fd() const { return file_.get(); }
    const std::string& path() const { return path_; }
    int close() { return file_.close(); }
    void release() { released_ = true; }

private:
    std::string path_;
    FileDescriptor file_;
    bool created_ = false;
    bool released_ = false;
};

// Writes the pieces at the file's position, as many at a time as one call takes; a call
// that writes only part of them goes on from where it stopped.
bool writePieces(int fd, BytePieces pieces) {
    std::array<iovec, IOV_MAX> vectors;
    std::size_t first = 0;     // the first piece not wholly written
    std::size_t firstDone = 0; // how much of it is
    while (first < pieces.size()) {
        const std::size_t count = std::min(pieces.size() - first, vectors.size());
        std::size_t asked = 0;
        for (std::size_t i = 0; i < count; ++i) {
            const auto piece = pieces[first + i].subspan(i == 0 ? firstDone : 0);
            vectors[i] = {const_cast<std::uint8_t*>(piece.data()), piece.size()};
            asked += piece.size();
        }
        const ssize_t n = ::writev(fd, vectors.data(), static_cast<int>(count));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        auto left = static_cast<std::size_t>(n);
        if (left == 0 && asked > 0)
            return false; // the file takes no more
        while (first < pieces.size() && left >= pieces[first].size() - firstDone) {
            left -= pieces[first].size() - firstDone;
            ++first;
            firstDone = 0;
        }
        firstDone += left;
    }
    return true;
}

// Writes everything `contents` hands over; gives how many bytes that was, or nothing
// when a write failed (errno says why).
std::optional<std::size_t> writeAll(int fd, const ByteSource& contents) {
    std::size_t written = 0;
    const bool whole = contents.writeTo([&](BytePieces pieces) {
        for (const auto piece : pieces)
            written += piece.size();
        return writePieces(fd, pieces);
    });
    if (!whole)
        return std::nullopt;
    return written;
}

mode_t newFileMode(NewFilePermissions permissions) {
    if (permissions == NewFilePermissions::UserOnly)
        return 0600;
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

// The file a save replaces: `path` itself, or for a symbolic link the file at the end of
// its chain, so that the link stays a link and the file it names gets the new bytes. A
// link to a file that does not exist yet names where the new file goes.
Expected<std::string> linkTarget(const std::string& path) {
    fs::path current(path);
    for (int hop = 0; hop < MaxLinkHops; ++hop) {
        std::error_code error;
        if (!fs::is_symlink(fs::symlink_status(current, error)))
            return current.string();
        const fs::path target = fs::read_symlink(current, error);
        if (error)
            return systemFailure("Cannot open", path, error.value());
        current = target.is_absolute() ? target : current.parent_path() / target;
    }
    return systemFailure("Cannot open", path, ELOOP);
}

std::string folderOf(const std::string& file) {
    const fs::path folder = fs::path(file).parent_path();
    return folder.empty() ? std::string(".") : folder.string();
}

// The new file takes the old one's owner and group where the user may set them: only a
// privileged user may give a file away, and anyone may give their own file one of their
// own groups. What the user may not set is left as it is. Gives 0 or the error.
int keepOwner(int fd, const struct stat& old) {
    if (::fchown(fd, old.st_uid, old.st_gid) == 0)
        return 0;
    if (errno != EPERM)
        return errno;
    if (::fchown(fd, static_cast<uid_t>(-1), old.st_gid) == 0 || errno == EPERM)
        return 0;
    return errno;
}

// The rename is only in the folder's entries; flushing the folder makes it last. A folder
// the user may not read cannot be opened to be flushed, and some file systems do not flush
// folders: neither is a failure of the save. Gives 0 or the error.
int syncFolder(const std::string& folder) {
    FileDescriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!dir.isOpen())
        return 0;
    if (::fsync(dir.get()) == 0 || errno == EINVAL || errno == EROFS)
        return 0;
    return errno;
}

// Reads the whole regular file open at `fd` by its size. The caller's errors name `path`.
Expected<FileBytes> readOpenFile(int fd, const std::string& path) {
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        return systemFailure("Cannot read", path, errno);
    if (!S_ISREG(st.st_mode))
        return Failure{"Cannot open \"" + path + "\": " + notAFileText(st.st_mode)};
    return catchMemoryFailure(path, [&]() -> Expected<FileBytes> {
        const auto size = static_cast<std::size_t>(st.st_size);
        FileBytes bytes(size);
        std::size_t done = 0;
        while (done < size) {
            const ssize_t n =
                ::pread(fd, bytes.data() + done, size - done, static_cast<off_t>(done));
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0)
                return systemFailure("Cannot read", path, errno);
            if (n == 0)
                break;
            done += static_cast<std::size_t>(n);
        }
        bytes.truncate(done);
        return bytes;
    });
}

// Takes the disk space for `size` bytes, so that a full disk fails before a byte of the
// file changes. Gives 0 or the error; a file system that cannot reserve space is no error.
int reserveSpace(int fd, std::size_t size) {
    if (size == 0 || ::fallocate(fd, 0, 0, static_cast<off_t>(size)) == 0)
        return 0;
    return errno == EOPNOTSUPP || errno == ENOSYS ? 0 : errno;
}

// Makes the open file hold exactly what `contents` hands over, flushed to disk. Gives 0
// or the error.
int overwrite(int fd, const ByteSource& contents) {
    errno = 0;
    if (::lseek(fd, 0, SEEK_SET) != 0)
        return errno ? errno : EIO;
    const auto written = writeAll(fd, contents);
    if (!written)
        return errno ? errno : EIO;
    if (::ftruncate(fd, static_cast<off_t>(*written)) != 0 || ::fsync(fd) != 0)
        return errno;
    return 0;
}

// The folder takes no new file, so no temporary file can stand beside the target: the
// target itself is written, as a last resort, with its old bytes held in memory to be
// written back if the new ones cannot all be written.
Expected<Saved> writeInPlace(const std::string& path, const std::string& target,
                             const ByteSource& contents) {
    FileDescriptor file(::open(target.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (!file.isOpen())
        return systemFailure("Cannot write", path, errno);
    const auto old = readOpenFile(file.get(), path);
    if (!old)
        return Failure{old.error()};
    if (const int error = reserveSpace(file.get(), contents.size); error != 0)
        return systemFailure("Cannot write", path, error);
    const int error = overwrite(file.get(), contents);
    if (error == 0)
        return Saved{};
    if (overwrite(file.get(), ByteSource::of(old->bytes())) != 0)
        return Failure{systemFailure("Cannot write", path, error).text +
                       "; its old contents could not be written back"};
    return systemFailure("Cannot write", path, error);
}

} // namespace

Expected<Saved> saveFileAtomically(const std::string& path, std::span<const std::uint8_t> bytes,
                                   NewFilePermissions permissions) {
    return saveFileAtomically(path, ByteSource::of(bytes), permissions);
}

Expected<Saved> saveFileAtomically(const std::string& path, const ByteSource& contents,
                                   NewFilePermissions permissions) {
    const auto target = linkTarget(path);
    if (!target)
        return Failure{target.error()};
    struct stat old {};
    const bool exists = ::stat(target->c_str(), &old) == 0;
    if (exists && !S_ISREG(old.st_mode))
        return Failure{"Cannot replace \"" + path + "\": " + notAFileText(old.st_mode)};
    // Renaming over a file needs only the folder's permission; a file the user may not
    // write is theirs to keep as it is.
    if (exists && ::faccessat(AT_FDCWD, target->c_str(), W_OK, AT_EACCESS) != 0)
        return systemFailure("Cannot write", path, errno);

    TemporaryFile temp(temporaryPattern(*target));
    if (!temp.opened()) {
        const int error = errno;
        if (exists && (error == EACCES || error == EPERM))
            return writeInPlace(path, *target, contents);
        return systemFailure("Cannot create a file beside", path, error);
    }
    errno = 0;
    if (!writeAll(temp.fd(), contents))
        return systemFailure("Cannot write", path, errno ? errno : EIO);
    if (exists) {
        // Before the mode: a change of owner clears the set-user and set-group bits.
        if (const int error = keepOwner(temp.fd(), old); error != 0)
            return systemFailure("Cannot write", path, error);
    }
    const mode_t mode = exists ? old.st_mode & 07777 : newFileMode(permissions);
    if (::fchmod(temp.fd(), mode) != 0 || ::fsync(temp.fd()) != 0)
        return systemFailure("Cannot write", path, errno);
    if (temp.close() != 0)
        return systemFailure("Cannot write", path, errno);
    if (::rename(temp.path().c_str(), target->c_str()) != 0)
        return systemFailure("Cannot replace", path, errno);
    temp.release();
    if (const int error = syncFolder(folderOf(*target)); error != 0)
        return systemFailure("Cannot write", path, error);
    removeLeftovers(folderOf(*target), temporaryPrefix(fs::path(*target).filename().string()));
    return Saved{};
}

void removeLeftoverTemporaryFiles(const std::string& folder) {
    removeLeftovers(folder, ".");
}

Expected<FileBytes> readWholeFile(const std::string& path) {
    // Looked at before it is opened, so that opening a device does nothing to it.
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode))
        return Failure{"Cannot open \"" + path + "\": " + notAFileText(st.st_mode)};
    // O_NONBLOCK: a pipe put in the file's place meanwhile must not block the open; the
    // open file is looked at again before a byte is read.
    FileDescriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (!file.isOpen())
        return systemFailure("Cannot open", path, errno);
    return readOpenFile(file.get(), path);
}

} // namespace qx
