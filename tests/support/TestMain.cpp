// Test entry point: console logging off, so a failing test's output shows its own messages.
#include <gtest/gtest.h>

#include "engine/core/Log.h"

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    engine::Log::SetConsoleEnabled(false);
    return RUN_ALL_TESTS();
}
