// Tests for Application: identity defaults, the quit flag, the overrides, and which addresses
// OpenURL hands to the browser (checked in headless mode and with a stand-in xdg-open).
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/platform/AtomicFile.h"

namespace engine {
namespace {

// Exercises the static Application interface, whose settings outlast a single test, so the tests
// and fixtures put back the identity, quit flag, overrides, headless mode and PATH they change.
// The last opened address is not put back; tests that compare it first open an address of their
// own. OpenURL is followed along two paths: in headless mode, through its result, its log lines
// and LastOpenedURL, and outside it, through a script named xdg-open that records the arguments it
// was started with.
TEST(ApplicationTest, IdentityHasDefaultsAndCanBeSet) {
    EXPECT_EQ(Application::BundleIdentifier(), "com.zentaristudio.schoolday");
    EXPECT_EQ(Application::Version(), "1.0");

    Application::SetBundleIdentifier("com.example.other");
    Application::SetVersion("2.3.1");
    EXPECT_EQ(Application::BundleIdentifier(), "com.example.other");
    EXPECT_EQ(Application::Version(), "2.3.1");

    Application::SetBundleIdentifier("com.zentaristudio.schoolday");
    Application::SetVersion("1.0");
}

TEST(ApplicationTest, QuitSetsTheFlagUntilCancelled) {
    ASSERT_FALSE(Application::QuitRequested());
    Application::Quit();
    EXPECT_TRUE(Application::QuitRequested());
    // A second request changes nothing: the state is a flag and not a count, so the single
    // CancelQuit below clears both calls.
    Application::Quit();
    EXPECT_TRUE(Application::QuitRequested());
    Application::CancelQuit();
    EXPECT_FALSE(Application::QuitRequested());
}

TEST(ApplicationTest, OverridesWinUntilCleared) {
    for (auto reachability :
         {NetworkReachability::NotReachable, NetworkReachability::ReachableViaCarrierDataNetwork,
          NetworkReachability::ReachableViaLocalAreaNetwork}) {
        Application::SetReachabilityOverride(reachability);
        EXPECT_EQ(Application::InternetReachability(), reachability);
    }
    // An empty optional removes the override, so the next query gets the probed value again.
    Application::SetReachabilityOverride(std::nullopt);
    // The real probe only knows local interfaces, never a carrier network.
    EXPECT_NE(Application::InternetReachability(),
              NetworkReachability::ReachableViaCarrierDataNetwork);

    EXPECT_EQ(Application::Platform(), RuntimePlatform::LinuxPlayer);
    for (auto platform :
         {RuntimePlatform::Android, RuntimePlatform::IPhonePlayer, RuntimePlatform::LinuxPlayer}) {
        Application::SetPlatformOverride(platform);
        EXPECT_EQ(Application::Platform(), platform);
    }
    Application::SetPlatformOverride(std::nullopt);
    EXPECT_EQ(Application::Platform(), RuntimePlatform::LinuxPlayer);
}

class ApplicationOpenUrlTest : public ::testing::Test {
protected:
    // Accepted addresses are judged here by the true result, the Info line and LastOpenedURL, with
    // no xdg-open put on PATH.
    void SetUp() override { Application::SetHeadless(true); }
    void TearDown() override { Application::SetHeadless(false); }
};

TEST_F(ApplicationOpenUrlTest, AcceptsOnlyAbsoluteWebAddresses) {
    struct Case {
        std::string url;
        bool accepted;
    };
    // Accepted: http or https in any letter case followed by a host, with port, query, percent
    // escapes and bytes above 0x7F allowed. Refused: a missing or different scheme, a single
    // slash, an empty host, spaces and control characters, and anything ahead of the scheme, such
    // as a dash or a blank. The case with a zero byte needs its explicit length: 24 characters of
    // address, the zero and the x make 26; without it the string would end at the zero and become
    // an acceptable address.
    const Case cases[] = {
        {"https://zentari.example/privacy", true},
        {"http://zentari.example", true},
        {"HTTPS://Zentari.Example/Path?q=1&r=%20#top", true},
        {"hTtP://127.0.0.1:8080/", true},
        {"https://example.com/\xE6\x98\xA5", true},
        {"", false},
        {"zentari.example/privacy", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"mailto:help@zentari.example", false},
        {"ftp://zentari.example/file", false},
        {"https:/zentari.example", false},
        {"https://", false},
        {"https:///path", false},
        {"https://zentari.example/a b", false},
        {"https://zentari.example/\tx", false},
        {"https://zentari.example/\nInjected line", false},
        {std::string("https://zentari.example/\0x", 26), false},
        {"https://zentari.example/\x7F", false},
        {"--help", false},
        {"-https://zentari.example", false},
        {" https://zentari.example", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        // A new capture for each case keeps the counts below from including messages of earlier
        // cases.
        LogCapture log;
        EXPECT_EQ(Application::OpenURL(c.url), c.accepted);
        if (c.accepted) {
            EXPECT_TRUE(log.Has(LogLevel::Info, "Open URL: " + c.url));
            EXPECT_EQ(log.Count(LogLevel::Error), 0);
            EXPECT_EQ(Application::LastOpenedURL(), c.url);
        } else {
            EXPECT_EQ(log.Count(LogLevel::Error), 1);
            // Just the prefix is compared, because control characters in the address are logged in
            // escaped form.
            EXPECT_TRUE(log.HasFragment(LogLevel::Error, "Refusing to open address: "));
            EXPECT_EQ(log.Count(LogLevel::Info), 0);
            // The accepted cases come first in the table, so a non-empty address is already stored
            // when the empty one is refused and the two differ.
            EXPECT_NE(Application::LastOpenedURL(), c.url);
        }
    }
}

TEST_F(ApplicationOpenUrlTest, RefusalLogsTheAddressOnOneLine) {
    LogCapture log;
    EXPECT_FALSE(Application::OpenURL("ftp://zentari.example/file"));
    EXPECT_TRUE(log.Has(LogLevel::Error, "Refusing to open address: ftp://zentari.example/file"));

    // The newline must appear as the four characters \x0A; written raw, it would start a second
    // log line reading "Error: forged".
    EXPECT_FALSE(Application::OpenURL("https://a.example/\nError: forged"));
    EXPECT_TRUE(
        log.Has(LogLevel::Error, "Refusing to open address: https://a.example/\\x0AError: forged"));
}

TEST_F(ApplicationOpenUrlTest, RefusedAddressKeepsThePreviousOne) {
    // Stores a known address first, since an earlier test may have left another one behind.
    ASSERT_TRUE(Application::OpenURL("https://first.example/"));
    LogCapture log;
    EXPECT_FALSE(Application::OpenURL("file:///tmp/x"));
    EXPECT_EQ(Application::LastOpenedURL(), "https://first.example/");
}

// Puts a stand-in xdg-open first on PATH for the test's duration.
class ApplicationBrowserTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Process id and test name keep concurrently running tests apart; clearing the folder
        // first removes what an earlier run with the same id may have left.
        folder_ = std::filesystem::temp_directory_path() /
                  ("schoolday-browser-" + std::to_string(::getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
        const char* path = std::getenv("PATH");
        // Copied into a string because a later setenv may invalidate the pointer from getenv, and
        // a null pointer cannot initialise a string.
        oldPath_ = path != nullptr ? path : "";
        Application::SetHeadless(false);
    }
    void TearDown() override {
        ::setenv("PATH", oldPath_.c_str(), 1);
        std::filesystem::remove_all(folder_);
    }

    std::filesystem::path folder_;
    std::string oldPath_;
};

TEST_F(ApplicationBrowserTest, StartsXdgOpenWithTheAddressAsOneArgument) {
    // The script records its arguments; shell characters in the address must arrive unchanged.
    const auto script = folder_ / "xdg-open";
    const auto record = folder_ / "opened.txt";
    // The shell's printf repeats its format for each argument, so one argument gives "1|address|".
    // The script writes to a .part file and renames it, so the record is complete as soon as it
    // exists under its final name. It needs mv, hence the system folders after the test folder on
    // PATH.
    ASSERT_TRUE(AtomicFile::Write(script, "#!/bin/sh\nprintf '%s|' \"$#\" \"$@\" > \"" +
                                              record.string() + ".part\"\nmv \"" + record.string() +
                                              ".part\" \"" + record.string() + "\"\n"));
    ::chmod(script.c_str(), 0755);
    ::setenv("PATH", (folder_.string() + ":/usr/bin:/bin").c_str(), 1);
    // A shell evaluating this text would run the command in $(...), with ${IFS} standing in for
    // the space an address may not hold, and would split it at the semicolon and the pipe.
    const std::string url = "https://zentari.example/?q=$(touch${IFS}pwned)&r='x';echo|y";
    LogCapture log;

    EXPECT_TRUE(Application::OpenURL(url));
    // The script runs as a separate process and may finish after OpenURL returns, so the record is
    // polled for up to 500 times 10 ms, about 5 seconds.
    for (int i = 0; i < 500 && !std::filesystem::exists(record); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));

    EXPECT_EQ(AtomicFile::Read(record).value_or("<not started>"), "1|" + url + "|");
    EXPECT_FALSE(std::filesystem::exists(folder_ / "pwned"));
    EXPECT_EQ(log.Count(LogLevel::Warning), 0);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST_F(ApplicationBrowserTest, MissingXdgOpenLogsWarning) {
    ::setenv("PATH", folder_.c_str(), 1);
    LogCapture log;

    // PATH holds just the empty test folder, so the address passes the check but the start fails:
    // false with a warning, where a refused address gives an error.
    EXPECT_FALSE(Application::OpenURL("https://zentari.example/"));
    EXPECT_TRUE(log.HasFragment(LogLevel::Warning, "Cannot start xdg-open"));
}

}  // namespace
}  // namespace engine
