// Every engine header stands on its own.
#include "platform/engine.h"
#include "platform/widgets/button.h"
#include "level/leveldefinition.h"

#include <gtest/gtest.h>

TEST(Headers, FrameStepIsOneThirtiethOfASecond) {
    EXPECT_DOUBLE_EQ(osk::kFrameMs * osk::kFramesPerSecond, 1000.0);
}
