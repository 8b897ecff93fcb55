#include "foundation/platform/data_path.h"
#include "foundation/platform/instance_lock.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>
#include <unistd.h>

// A copy that cannot open the lock file cannot know it is alone: it counts
// as the second, so two copies never run on one data directory.
TEST(InstanceLock, ALockFileThatCannotBeOpenedCountsAsAnotherCopy)
{
    TempDataDir dir;
    ASSERT_TRUE(makeDataFolder("vemo.lock"));
    EXPECT_TRUE(isAnotherInstanceRunning());
    ASSERT_EQ(rmdir("vemo.lock"), 0);
    EXPECT_FALSE(isAnotherInstanceRunning());
    EXPECT_FALSE(isAnotherInstanceRunning()) << "the holder asks again";
}
