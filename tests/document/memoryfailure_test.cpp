// A legal map larger than the memory there is fails its reading with a message: whatever
// allocation gives up, at the size of the file or of what is built from it.

#include "base/memoryfailure.h"

#include <gtest/gtest.h>
#include <vector>

TEST(MemoryFailure, BecomesAMessageNamingTheFile) {
    const auto noMemory =
        qx::catchMemoryFailure("big.qxm", []() -> qx::Expected<int> { throw std::bad_alloc(); });
    ASSERT_FALSE(noMemory.ok());
    EXPECT_EQ(noMemory.error(), "Cannot read \"big.qxm\": not enough memory");

    // A size beyond what a container can hold at all.
    const auto tooLong = qx::catchMemoryFailure("big.qxm", []() -> qx::Expected<int> {
        std::vector<int> v;
        v.reserve(v.max_size() + 1);
        return 0;
    });
    ASSERT_FALSE(tooLong.ok());
    EXPECT_EQ(tooLong.error(), noMemory.error());

    // Everything else passes through unchanged.
    EXPECT_EQ(*qx::catchMemoryFailure("m.qxm", [] { return qx::Expected<int>(7); }), 7);
    EXPECT_EQ(qx::catchMemoryFailure(
                  "m.qxm", [] { return qx::Expected<int>(qx::Failure{"Not a Quarrix Map"}); })
                  .error(),
              "Not a Quarrix Map");
}
