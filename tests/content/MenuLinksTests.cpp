// The menu links file: the shipped file reads without an error; a good file's values are taken;
// a missing or damaged file, or a field of the wrong kind or an unsafe address, is logged and
// keeps the default; the store hosts go to the store page addresses.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "content/menus/MenuLinks.h"
#include "engine/core/Log.h"
#include "game/screens/StorePages.h"

namespace content {
namespace {

TEST(MenuLinksTest, TheShippedFileReadsWithoutAnError) {
    // The capture is set up before the load so that what the load logs is counted.
    engine::LogCapture log;
    const MenuLinks links = MenuLinks::Load(MenuLinks::DefaultPath());
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
    // Searching backwards from position 0 can match only at the very start, so a result of 0 means
    // the address begins with https. The shipped file is held to more than the parser asks, which
    // also takes plain http.
    EXPECT_EQ(links.privacyPolicy.rfind("https://", 0), 0u);
    EXPECT_EQ(links.moreApps.rfind("https://", 0), 0u);
}

TEST(MenuLinksTest, AGoodFileGivesItsValues) {
    engine::LogCapture log;
    const MenuLinks links = MenuLinks::Parse(R"({
        "privacyPolicy": "https://example.com/privacy",
        "moreApps": "http://apps.example.com/?dev=1",
        "androidStoreHost": "store.example.com",
        "iosStoreHost": "ios-store.example.com"
    })",
                                             "test");
    EXPECT_EQ(links.privacyPolicy, "https://example.com/privacy");
    // Plain http is accepted here, and the query part comes through unchanged.
    EXPECT_EQ(links.moreApps, "http://apps.example.com/?dev=1");
    EXPECT_EQ(links.androidStoreHost, "store.example.com");
    EXPECT_EQ(links.iosStoreHost, "ios-store.example.com");
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

TEST(MenuLinksTest, DamagedFilesAndWrongFieldsAreLoggedAndKeepTheDefaults) {
    // The error is only a fragment to look for in the log, so the rest of the message can change
    // freely.
    struct Case {
        const char* what;
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {"not JSON", "{\"privacyPolicy\": ", "is damaged"},
        {"not an object", "[1, 2]", "not a JSON object"},
        {"a number", R"({"privacyPolicy": 7})", "\"privacyPolicy\" must be"},
        {"another scheme", R"j({"privacyPolicy": "javascript:alert(1)"})j",
         "\"privacyPolicy\" must be"},
        {"no host", R"({"moreApps": "https:///path"})", "\"moreApps\" must be"},
        {"a space", R"({"moreApps": "https://a.example.com/x y"})", "\"moreApps\" must be"},
        {"a host with a path", R"({"androidStoreHost": "evil.example.com/x"})",
         "\"androidStoreHost\" must be"},
        {"an empty host", R"({"iosStoreHost": ""})", "\"iosStoreHost\" must be"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh capture for each case keeps an earlier case's error from passing a later one.
        engine::LogCapture log;
        // Each text offers at most one known field, so equality with a default-built object shows
        // that the bad value was dropped.
        EXPECT_EQ(MenuLinks::Parse(c.text, "links.json"), MenuLinks{});
        EXPECT_TRUE(log.HasFragment(engine::LogLevel::Error, c.error));
    }
    // A null field is simply absent.
    engine::LogCapture quiet;
    EXPECT_EQ(MenuLinks::Parse(R"({"privacyPolicy": null})", "links.json"), MenuLinks{});
    // This sets null apart from the number 7 above: both keep the default, but only the number is
    // an error.
    EXPECT_EQ(quiet.Count(engine::LogLevel::Error), 0);
}

TEST(MenuLinksTest, AMissingFileIsLoggedAndGivesTheDefaults) {
    engine::LogCapture log;
    // The process id in the name keeps test runs side by side apart, and nothing here creates the
    // file.
    const auto missing = std::filesystem::temp_directory_path() /
                         ("no-links-" + std::to_string(::getpid()) + ".json");
    EXPECT_EQ(MenuLinks::Load(missing), MenuLinks{});
    EXPECT_TRUE(log.HasFragment(engine::LogLevel::Error, "is missing"));
}

TEST(MenuLinksTest, TheStoreHostsBuildTheStorePageAddresses) {
    MenuLinks links;
    links.androidStoreHost = "store.example.com";
    links.iosStoreHost = "ios.example.com";
    // The address builders below take no host, so this call has to come first to hand them the two
    // hosts.
    links.ApplyStoreHosts();
    EXPECT_EQ(game::AndroidDetailsPageUrl("com.example.app"),
              "https://store.example.com/store/apps/details?id=com.example.app");
    EXPECT_EQ(game::IosReviewPageUrl("42"),
              "https://ios.example.com/us/app/appName/id42?mt=8&action=write-review");
    // The hosts are shared by the whole process, so they go back to their defaults for later
    // tests. The checks above are not fatal, so this line is reached even when one fails.
    game::StorePageHosts() = game::StoreHosts{};
}

}  // namespace
}  // namespace content
