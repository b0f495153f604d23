#include "base/processstatus.h"

#include <chrono>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

// Waits (a little at a time) until the process is in `state`; gives the state it ended in.
char stateOf(pid_t pid, char awaited) {
    char state = '?';
    for (int i = 0; i < 500 && state != awaited; ++i) {
        const auto status = qx::processStatus(pid);
        state = status ? status->state : '?';
        if (state != awaited)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return state;
}

} // namespace

TEST(ProcessStatus, TellsARunningProcessFromOneThatHasEnded) {
    const auto me = qx::processStatus(::getpid());
    ASSERT_TRUE(me);
    EXPECT_FALSE(me->hasEnded());
    EXPECT_GT(me->startTicks, 0u);

    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // A name that holds the brackets and blanks the fields are split by.
        ::prctl(PR_SET_NAME, "a) b (c) d");
        for (;;)
            ::pause();
    }
    EXPECT_EQ(stateOf(child, 'S'), 'S');
    const auto waiting = qx::processStatus(child);
    ASSERT_TRUE(waiting);
    EXPECT_FALSE(waiting->hasEnded());
    EXPECT_GE(waiting->startTicks, me->startTicks);

    ::kill(child, SIGKILL);
    EXPECT_EQ(stateOf(child, 'Z'), 'Z'); // killed, not yet reaped
    const auto zombie = qx::processStatus(child);
    ASSERT_TRUE(zombie);
    EXPECT_TRUE(zombie->hasEnded());
    EXPECT_EQ(zombie->startTicks, waiting->startTicks);

    ::waitpid(child, nullptr, 0);
    EXPECT_FALSE(qx::processStatus(child));
    EXPECT_FALSE(qx::processStatus(0));
    EXPECT_FALSE(qx::processStatus(-1));
}
