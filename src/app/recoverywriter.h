#pragma once

#include "document/recoveryrecord.h"

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

// Writes and removes one recovery copy on a thread of its own, so that the disk's flushes
// never hold up the editor. Only the newest request counts: a write asked for while an
// older one still waits replaces it, and a removal replaces a waiting write, so the files
// always end as the newest request left them.
//
// A side file that is there always tells of the map copy beside it: a write removes the
// side file, replaces the map copy and then writes the side file with the copy's size and
// checksum. A kill in between leaves a map copy without a side file, never one that the
// side file does not describe.
class RecoveryWriter {
public:
    struct Files {
        std::string mapPath;  // the map's bytes
        std::string sidePath; // the side file
    };

    // `failed` is called on the writer's thread after a request fails.
    RecoveryWriter(Files files, std::function<void()> failed);
    // Carries out the request still waiting, then ends the thread.
    ~RecoveryWriter();
    RecoveryWriter(const RecoveryWriter&) = delete;
    RecoveryWriter& operator=(const RecoveryWriter&) = delete;

    // The side file is `record` with the copy's size and checksum.
    void write(std::vector<std::uint8_t> mapBytes, qx::RecoveryRecord record);
    void remove();
    // Waits until every request made so far has been carried out.
    void flush();

    // The failure of the newest request that failed since the last call, if any.
    std::optional<std::string> takeFailure();

private:
    struct Request {
        bool remove = false;
        std::vector<std::uint8_t> mapBytes;
        qx::RecoveryRecord record;
    };

    void post(Request request);
    void run();
    std::optional<std::string> carryOut(const Request& request) const;
    static std::optional<std::string> removed(const std::string& path);

    const Files files_;
    const std::function<void()> failed_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::optional<Request> waiting_;
    bool busy_ = false;
    bool stopping_ = false;
    std::optional<std::string> failure_;
    std::thread thread_; // last: it starts once everything it reads is ready
};
