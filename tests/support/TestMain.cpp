#include <gtest/gtest.h>

#include "app/RegisterAll.h"
#include "engine/device/Log.h"

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    engine::Log::SetMuted(true);
    // Every folder's component types, as the executable registers them.
    dartline::RegisterAllComponents();
    return RUN_ALL_TESTS();
}
