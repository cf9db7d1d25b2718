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
    EXPECT_FALSE(r.options->offscreen);
    EXPECT_EQ(r.options->width, 720);
    EXPECT_EQ(r.options->height, 1280);
    EXPECT_TRUE(r.options->screenshot.empty());
}

TEST(CommandLineTest, DisplayFlagsSetSizeOrientationAndPicture) {
    struct Case {
        std::vector<std::string> args;
        int width, height;
    };
    const Case cases[] = {
        {{"--size", "480x800"}, 480, 800},
        {{"--landscape"}, 1280, 720},
        {{"--size", "480x800", "--landscape"}, 800, 480},
        {{"--landscape", "--size", "1024x600"}, 1024, 600},  // already landscape: kept
    };
    for (const Case& c : cases) {
        auto r = ParseCommandLine(c.args);
        ASSERT_TRUE(r.options) << r.error;
        EXPECT_EQ(r.options->width, c.width) << c.args[0];
        EXPECT_EQ(r.options->height, c.height) << c.args[0];
    }
    auto r = ParseCommandLine({"--offscreen", "--screenshot", "/tmp/a.png", "--frames", "3"});
    ASSERT_TRUE(r.options) << r.error;
    EXPECT_TRUE(r.options->offscreen);
    EXPECT_EQ(r.options->screenshot, "/tmp/a.png");
    EXPECT_EQ(*r.options->frames, 3);
    // A visible window can take the picture too.
    EXPECT_TRUE(ParseCommandLine({"--screenshot", "a.png", "--frames", "1"}).options);
}

TEST(CommandLineTest, WrongFlagsAreRefusedWithAReason) {
    const std::string SizeError =
        "--size needs WIDTHxHEIGHT in pixels, each from 16 to 8192, such as 720x1280";
    const std::string FramesError =
        "--screenshot needs --frames N (N from 1): the picture is of frame N";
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
        {{"--size"}, SizeError},
        {{"--size", "720"}, SizeError},
        {{"--size", "720x"}, SizeError},
        {{"--size", "x1280"}, SizeError},
        {{"--size", "720x1280x2"}, SizeError},
        {{"--size", "-720x1280"}, SizeError},
        {{"--size", "15x1280"}, SizeError},
        {{"--size", "720x8193"}, SizeError},
        {{"--size", "720X1280"}, SizeError},
        {{"--headless", "--offscreen"}, "--headless and --offscreen cannot be used together"},
        {{"--screenshot"}, "--screenshot needs a file name"},
        {{"--screenshot", ""}, "--screenshot needs a file name"},
        {{"--offscreen", "--screenshot", "a.png"}, FramesError},
        {{"--offscreen", "--screenshot", "a.png", "--frames", "0"}, FramesError},
        {{"--offscreen", "--screenshot", "a.png", "--seconds", "1"}, FramesError},
        {{"--headless", "--screenshot", "a.png", "--frames", "2"},
         "--screenshot needs pictures: it cannot be used with --headless"},
    };
    for (const Case& c : cases) {
        auto r = ParseCommandLine(c.args);
        EXPECT_FALSE(r.options) << c.args[0];
        EXPECT_EQ(r.error, c.error);
    }
}
