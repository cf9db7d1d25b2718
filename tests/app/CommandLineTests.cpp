// The schoolday command line: accepted flags and the errors for wrong ones.
#include <gtest/gtest.h>

#include "app/CommandLine.h"

using app::ParseCommandLine;

TEST(CommandLineTest, AcceptsEveryFlag) {
    auto r = ParseCommandLine({"--headless", "--frames", "120", "--seconds", "2.5", "--data-dir",
                               "/tmp/x", "--scene", "Boot", "--seed", "42"});
    ASSERT_TRUE(r.options) << r.error;
    EXPECT_TRUE(r.options->headless);
    EXPECT_EQ(*r.options->frames, 120);
    EXPECT_DOUBLE_EQ(*r.options->seconds, 2.5);
    EXPECT_EQ(r.options->dataDir, "/tmp/x");
    EXPECT_EQ(r.options->scene, "Boot");
    EXPECT_EQ(r.options->seed, 42u);
}

TEST(CommandLineTest, DefaultsWithoutFlags) {
    auto r = ParseCommandLine({});
    ASSERT_TRUE(r.options);
    EXPECT_FALSE(r.options->headless);
    EXPECT_FALSE(r.options->frames);
    EXPECT_FALSE(r.options->seconds);
    EXPECT_TRUE(r.options->scene.empty());
}

TEST(CommandLineTest, WrongFlagsAreRefusedWithAReason) {
    struct Case {
        std::vector<std::string> args;
        std::string error;
    };
    const Case cases[] = {
        {{"--fly"}, "Unknown option: --fly"},
        {{"--frames"}, "--frames needs a whole number of frames, 0 or more"},
        {{"--frames", "ten"}, "--frames needs a whole number of frames, 0 or more"},
        {{"--frames", "-3"}, "--frames needs a whole number of frames, 0 or more"},
        {{"--seconds", "nan"}, "--seconds needs a number of seconds, 0 or more"},
        {{"--seconds", "1s"}, "--seconds needs a number of seconds, 0 or more"},
        {{"--seed", "4294967296"}, "--seed needs a whole number from 0 to 4294967295"},
        {{"--data-dir"}, "--data-dir needs a folder"},
        {{"--scene", ""}, "--scene needs a scene name"},
    };
    for (const Case& c : cases) {
        auto r = ParseCommandLine(c.args);
        EXPECT_FALSE(r.options) << c.args[0];
        EXPECT_EQ(r.error, c.error);
    }
}
