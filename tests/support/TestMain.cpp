/*
 * Runs the linked tests with the engine's log muted.
 */
#include <gtest/gtest.h>

#include "engine/device/Log.h"

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    engine::Log::SetMuted(true);
    return RUN_ALL_TESTS();
}
