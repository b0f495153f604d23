#include "document/atomicfile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace qx {

namespace {

Failure systemFailure(const std::string& what, const std::string& path, int error) {
    return Failure{what + " \"" + path + "\": " + std::strerror(error)};
}

// Closes and, unless released, removes the temporary file.
class TemporaryFile {
public:
    explicit TemporaryFile(std::string pattern) : path_(std::move(pattern)) {
        fd_ = ::mkstemp(path_.data());
        created_ = fd_ >= 0;
    }
    ~TemporaryFile() {
        if (fd_ >= 0)
            ::close(fd_);
        if (!released_ && !path_.empty() && created_)
            ::unlink(path_.c_str());
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    bool opened() const { return fd_ >= 0; }
    int fd() const { return fd_; }
    const std::string& path() const { return path_; }
    int close() {
        const int result = ::close(fd_);
        fd_ = -1;
        return result;
    }
    void release() { released_ = true; }

private:
    std::string path_;
    int fd_ = -1;
    bool released_ = false;
    bool created_ = false;
};

bool writeAll(int fd, std::span<const std::uint8_t> bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

mode_t modeFor(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0)
        return st.st_mode & 07777;
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

} // namespace

Expected<Saved> saveFileAtomically(const std::string& path, std::span<const std::uint8_t> bytes) {
    TemporaryFile temp(path + ".XXXXXX");
    if (!temp.opened())
        return systemFailure("Cannot create a file beside", path, errno);
    if (!writeAll(temp.fd(), bytes))
        return systemFailure("Cannot write", path, errno ? errno : EIO);
    if (::fchmod(temp.fd(), modeFor(path)) != 0 || ::fsync(temp.fd()) != 0)
        return systemFailure("Cannot write", path, errno);
    if (temp.close() != 0)
        return systemFailure("Cannot write", path, errno);
    if (::rename(temp.path().c_str(), path.c_str()) != 0)
        return systemFailure("Cannot replace", path, errno);
    temp.release();
    return Saved{};
}

Expected<std::string> readWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return systemFailure("Cannot open", path, errno);
    std::ostringstream content;
    content << in.rdbuf();
    if (in.bad())
        return systemFailure("Cannot read", path, errno);
    return content.str();
}

} // namespace qx
