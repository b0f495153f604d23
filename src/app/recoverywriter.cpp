#include "app/recoverywriter.h"

#include "base/atomicfile.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <span>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace {

// Makes the folder and each one above it that is missing, for the user alone (0700), as
// the XDG base directory rules ask of state folders. Gives 0 or the error.
int createFolders(const std::filesystem::path& folder) {
    std::filesystem::path at;
    for (const auto& part : folder) {
        at /= part;
        struct stat st {};
        if (::stat(at.c_str(), &st) == 0)
            continue;
        if (::mkdir(at.c_str(), 0700) != 0 && errno != EEXIST)
            return errno;
    }
    return 0;
}

} // namespace

RecoveryWriter::RecoveryWriter(Files files, std::function<void()> failed)
    : files_(std::move(files)), failed_(std::move(failed)), thread_([this] { run(); }) {}

RecoveryWriter::~RecoveryWriter() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    thread_.join();
}

void RecoveryWriter::write(std::vector<std::uint8_t> mapBytes, qx::RecoveryRecord record) {
    post(Request{false, std::move(mapBytes), std::move(record)});
}

void RecoveryWriter::remove() {
    post(Request{true, {}, {}});
}

void RecoveryWriter::post(Request request) {
    {
        std::lock_guard lock(mutex_);
        waiting_ = std::move(request);
    }
    wake_.notify_one();
}

void RecoveryWriter::flush() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return !waiting_ && !busy_; });
}

std::optional<std::string> RecoveryWriter::takeFailure() {
    std::lock_guard lock(mutex_);
    return std::exchange(failure_, std::nullopt);
}

void RecoveryWriter::run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return waiting_ || stopping_; });
        if (!waiting_)
            return; // stopping, and nothing is left to do
        const Request request = std::move(*waiting_);
        waiting_.reset();
        busy_ = true;
        lock.unlock();
        auto failure = carryOut(request);
        lock.lock();
        busy_ = false;
        const bool failed = failure.has_value();
        if (failed)
            failure_ = std::move(failure);
        idle_.notify_all();
        if (failed && failed_) {
            lock.unlock();
            failed_();
            lock.lock();
        }
    }
}

std::optional<std::string> RecoveryWriter::removed(const std::string& path) {
    if (::unlink(path.c_str()) != 0 && errno != ENOENT)
        return path + ": " + std::strerror(errno);
    return std::nullopt;
}

std::optional<std::string> RecoveryWriter::carryOut(const Request& request) const {
    // The side file first, so that it never tells of another map copy than the one there.
    if (auto failure = removed(files_.sidePath))
        return failure;
    if (request.remove)
        return removed(files_.mapPath);
    if (const int error = createFolders(std::filesystem::path(files_.mapPath).parent_path());
        error != 0)
        return files_.mapPath + ": " + std::strerror(error);
    // The copies are the user's alone, as state is.
    constexpr auto userOnly = qx::NewFilePermissions::UserOnly;
    const auto map = qx::saveFileAtomically(files_.mapPath, request.mapBytes, userOnly);
    if (!map.ok())
        return map.error();
    qx::RecoveryRecord described = request.record;
    described.copyCheck = qx::CopyCheck::of(request.mapBytes);
    const std::string sideText = qx::formatRecoveryRecord(described);
    const auto* side = reinterpret_cast<const std::uint8_t*>(sideText.data());
    const auto record = qx::saveFileAtomically(
        files_.sidePath, std::span<const std::uint8_t>(side, sideText.size()), userOnly);
    if (!record.ok())
        return record.error();
    return std::nullopt;
}
