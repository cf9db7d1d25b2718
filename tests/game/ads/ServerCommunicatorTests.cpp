// Tests for the configuration fetch and push against the developer ad-configuration server
// running in-process on a loopback port: normal replies, escaped query values, error statuses,
// bodies that are not JSON, empty and oversized bodies, a server that never answers in time,
// a closed port, plain http refused to any host but this machine, and a push stored exactly as
// generated.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>

#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "game/ads/AdConfiguration.h"
#include "game/ads/ServerCommunicator.h"
#include "support/RefusingPort.h"
#include "tools/adserver/AdConfigServer.h"

namespace game::ZentariStudio {
namespace {

namespace fs = std::filesystem;

using ClosedPort = testsupport::RefusingPort;

// Reads the file byte for byte: binary mode keeps line ends as they are, so the result can be
// compared with the text that was sent. A file that cannot be opened gives an empty string.
std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

constexpr const char* kBundle = "com.zentaristudio.schoolday";
constexpr const char* kFailure = "ERROR: Couldn't download the json. ";

class ServerExchangeTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The random suffix keeps two runs on one machine from reading each other's documents.
        folder_ = fs::temp_directory_path() /
                  ("schoolday-adserver-" + std::to_string(std::random_device{}()));
        fs::create_directories(folder_);
        server_ = std::make_unique<tools::AdConfigServer>(folder_);
        // Port 0 lets the system pick a free port, and Start returns the one it got. BaseUrl is
        // therefore read only afterwards. A failed ASSERT here skips the test body, so no test
        // runs against a server that did not start.
        ASSERT_GT(server_->Start("127.0.0.1", 0), 0);
        ServerCommunicator::SetLinkBaseOverride(server_->BaseUrl());
    }
    void TearDown() override {
        // The server stops before its folder is deleted, so it cannot read from a folder that is
        // going away. The link base is static state shared by all tests: nullopt takes the
        // override off again. The error_code form of remove_all keeps a failed deletion from
        // throwing out of TearDown.
        server_->Stop();
        ServerCommunicator::SetLinkBaseOverride(std::nullopt);
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
    }

    // Puts a document where the server looks for this bundle and platform. The temporary stream is
    // closed at the end of its statement, so the text is on disk before the test sends a request.
    // Serving again for the same pair replaces the earlier text.
    void Serve(const std::string& bundle, const std::string& platform, const std::string& text) {
        auto path = server_->DocumentPath(bundle, platform);
        ASSERT_TRUE(path);
        fs::create_directories(path->parent_path());
        std::ofstream(*path, std::ios::binary) << text;
    }

    // The configuration as a scene would hold it. Its banner id and its Splash placement differ
    // from what the served documents contain, so a test can tell whether a reply was applied or
    // the authored values were kept.
    static AdConfiguration Authored() {
        AdConfiguration config;
        config.appName = "School Day";
        config.bundleIdentifier = kBundle;
        config.platform = Platform::Google;
        config.adIds.admobBannerId = "scene-banner";
        Placement splash;
        splash.name = PlacementName::Splash;
        config.placements = {splash};
        return config;
    }

    fs::path folder_;
    std::unique_ptr<tools::AdConfigServer> server_;
};

TEST_F(ServerExchangeTest, NormalReplyIsReturnedLoggedAndApplied) {
    const std::string document =
        R"({"ad_show_mechanism": "roundrobin", "app_open_ad": "Admob",)"
        R"( "scenes": [{"name": "Gameplay", "interstitial_sequence": ["Admob"]}],)"
        R"( "ids": {"Admob": {"ad_unit_banner": "server-banner"}}})";
    Serve(kBundle, "Google", document);
    LogCapture log;

    EXPECT_EQ(ServerCommunicator::GetNetworkIdsJson(kBundle, "Google"), document);
    EXPECT_TRUE(log.Has(LogLevel::Info, document));
    ASSERT_TRUE(server_->LastFetch());
    EXPECT_EQ(server_->LastFetch()->bundleId, kBundle);
    EXPECT_EQ(server_->LastFetch()->platform, "Google");

    AdConfiguration config = Authored();
    // LoadIdsFromServer makes its own fetch for the bundle and platform in the configuration. The
    // lower-case "roundrobin" must still be understood, and the server's scenes replace the
    // authored list: one Gameplay entry is left and Splash is gone.
    EXPECT_TRUE(LoadIdsFromServer(config));
    EXPECT_EQ(config.adShowMechanism, AdShowMechanism::RoundRobin);
    EXPECT_EQ(config.appOpenAd, AppOpenAdNetwork::Admob);
    ASSERT_EQ(config.placements.size(), 1u);
    EXPECT_EQ(config.placements[0].name, PlacementName::Gameplay);
    EXPECT_EQ(config.adIds.admobBannerId, "server-banner");
}

TEST_F(ServerExchangeTest, ALongReplyIsReturnedWholeAndLoggedCut) {
    // The document is 200,039 bytes: 37 before the padding, 200,000 of padding and 2 after it.
    // That is long enough to be cut in the log and still well below the size the fetch refuses.
    const std::string document =
        R"({"app_open_ad": "Admob", "padding": ")" + std::string(200000, 'p') + R"("})";
    Serve(kBundle, "Google", document);
    LogCapture log;
    EXPECT_EQ(ServerCommunicator::GetNetworkIdsJson(kBundle, "Google"), document);
    EXPECT_TRUE(log.Has(LogLevel::Info, document.substr(0, ServerCommunicator::LOGGED_REPLY_BYTES) +
                                            " ... (" + std::to_string(document.size()) +
                                            " bytes in all)"));
    // No other line may carry the whole body either. The 100 bytes of room cover the suffix, which
    // takes 26 here.
    for (const auto& entry : log.Entries())
        EXPECT_LE(entry.text.size(), ServerCommunicator::LOGGED_REPLY_BYTES + 100);
}

TEST_F(ServerExchangeTest, QueryValuesAreEscapedSoTheServerSeesThemExactly) {
    struct Case {
        std::string bundle, platform;
    };
    // Each entry holds characters that change a query when sent raw. The first would arrive as
    // bundle "com.a" with platform "Apple", a # would cut the rest off, a + would be read as a
    // space and %41 as the letter A. The last bundle is UTF-8 outside ASCII.
    const Case cases[] = {
        {"com.a&platform=Apple", "Google"},     {"com.zentari#frag", "Apple"},
        {"com.zentari studio", "Goo gle"},      {"com.zentari+x%41/y?z", "G&o=o"},
        {"\xE5\xAD\xA6\xE6\xA0\xA1", "Google"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bundle);
        Serve(c.bundle, c.platform, R"({"hide_ads": 0})");
        EXPECT_EQ(ServerCommunicator::GetNetworkIdsJson(c.bundle, c.platform),
                  R"({"hide_ads": 0})");
        ASSERT_TRUE(server_->LastFetch());
        EXPECT_EQ(server_->LastFetch()->bundleId, c.bundle);
        EXPECT_EQ(server_->LastFetch()->platform, c.platform);
    }
    EXPECT_EQ(ServerCommunicator::FetchAddress("a&b #c", "Google"),
              server_->BaseUrl() + "api/fetch-app-data.php?b_id=a%26b%20%23c&platform=Google");
}

TEST_F(ServerExchangeTest, ErrorStatusGivesAnEmptyAnswerAndKeepsTheConfiguration) {
    LogCapture log;
    // Nothing was served for this bundle, so the server answers 404. The status line goes to the
    // log and the caller sees only an empty string.
    EXPECT_EQ(ServerCommunicator::GetNetworkIdsJson("com.unknown.app", "Google"), "");
    EXPECT_TRUE(log.Has(LogLevel::Error, std::string(kFailure) + "HTTP/1.1 404 Not Found"));

    AdConfiguration config = Authored();
    config.bundleIdentifier = "com.unknown.app";
    EXPECT_FALSE(LoadIdsFromServer(config));
    AdConfiguration expected = Authored();
    expected.bundleIdentifier = "com.unknown.app";
    EXPECT_EQ(config, expected);
}

TEST_F(ServerExchangeTest, BodiesThatCannotConfigureKeepTheConfiguration) {
    struct Case {
        std::string body;
        std::string answer;     // what the fetch returns
        std::string errorLine;  // empty: no download error expected
    };
    // The fetch does not judge whether a body is JSON: the HTML page comes back unchanged and only
    // LoadIdsFromServer refuses it. Empty and oversized bodies already fail in the fetch. In the
    // last entry the mechanism is valid by itself, but one unreadable number must keep the whole
    // document from being applied.
    const Case cases[] = {
        {"<html><body>Service unavailable</body></html>",
         "<html><body>Service unavailable</body></html>", ""},
        {"", "", std::string(kFailure) + "The reply is empty"},
        {std::string((size_t{1} << 20) + 1, ' '), "",
         std::string(kFailure) + "response body too large"},
        // A number beyond what the JSON reader holds.
        {R"({"hide_ads": 1e999, "ad_show_mechanism": "RoundRobin"})",
         R"({"hide_ads": 1e999, "ad_show_mechanism": "RoundRobin"})", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body.substr(0, 20));
        Serve(kBundle, "Google", c.body);
        // A new capture for each case, so a line logged by an earlier body cannot satisfy this
        // one.
        LogCapture log;
        EXPECT_EQ(ServerCommunicator::GetNetworkIdsJson(kBundle, "Google"), c.answer);
        if (!c.errorLine.empty()) EXPECT_TRUE(log.Has(LogLevel::Error, c.errorLine));

        AdConfiguration config = Authored();
        EXPECT_FALSE(LoadIdsFromServer(config));
        EXPECT_EQ(config, Authored());
    }
}

TEST_F(ServerExchangeTest, ServerThatNeverAnswersIsGivenUpAfterTheTimeOut) {
    // The delay has to be longer than SERVER_REQUEST_TIME_OUT. The document served below would
    // change the configuration if it arrived, so an unchanged configuration shows that the late
    // reply was not used.
    server_->SetFetchDelay(std::chrono::seconds(5));
    Serve(kBundle, "Google", R"({"hide_ads": 1, "serving_affected_version": "0"})");
    LogCapture log;
    AdConfiguration config = Authored();

    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(LoadIdsFromServer(config));
    const std::chrono::duration<double> waited = std::chrono::steady_clock::now() - start;

    EXPECT_EQ(config, Authored());
    EXPECT_TRUE(log.Has(LogLevel::Error, "========== TIME OUT FETCHING JSON =========="));
    EXPECT_TRUE(log.HasFragment(LogLevel::Error, kFailure));
    // It waited the whole time-out rather than failing early for another reason.
    EXPECT_GE(waited.count(), ServerCommunicator::SERVER_REQUEST_TIME_OUT - 0.1);
}

TEST_F(ServerExchangeTest, ClosedPortGivesAnEmptyAnswer) {
    ClosedPort port;
    ASSERT_NE(port.Port(), 0);
    ServerCommunicator::SetLinkBaseOverride("http://127.0.0.1:" + std::to_string(port.Port()));
    LogCapture log;

    EXPECT_EQ(ServerCommunicator::GetNetworkIdsJson(kBundle, "Google"), "");
    EXPECT_TRUE(log.HasFragment(LogLevel::Error, kFailure));
    // A refused connection is an ordinary download error and must not be reported as a time-out.
    EXPECT_FALSE(log.Has(LogLevel::Error, "========== TIME OUT FETCHING JSON =========="));
    EXPECT_EQ(ServerCommunicator::SyncAppWithServer("{}"), "");
}

TEST_F(ServerExchangeTest, PlainHttpToAnotherHostIsRefusedAndNoAddressMeansNoRequest) {
    // Names under .invalid never resolve, so nothing can leave the machine. The "only https" text
    // shows that the address was refused for its scheme and not because the lookup failed. The
    // fixture's own server is reached over plain http because it is on loopback.
    ServerCommunicator::SetLinkBaseOverride("http://ads.invalid/");
    {
        LogCapture log;
        EXPECT_EQ(ServerCommunicator::GetNetworkIdsJson(kBundle, "Google"), "");
        EXPECT_TRUE(log.HasFragment(LogLevel::Error, std::string(kFailure) + "only https"));
        EXPECT_EQ(ServerCommunicator::SyncAppWithServer("{}"), "");
    }

    // An empty override means that there is no address at all, unlike nullopt, which removes the
    // override.
    ServerCommunicator::SetLinkBaseOverride("");
    LogCapture log;
    EXPECT_EQ(ServerCommunicator::GetNetworkIdsJson(kBundle, "Google"), "");
    EXPECT_TRUE(log.HasFragment(LogLevel::Error, kFailure));
    EXPECT_FALSE(server_->LastFetch());
    EXPECT_EQ(ServerCommunicator::SyncAppWithServer("{}"), "");
}

TEST_F(ServerExchangeTest, LinkBaseAlwaysEndsInASlash) {
    ServerCommunicator::SetLinkBaseOverride("https://ads.example.com/config");
    // The request path is appended straight to the link base, so a missing slash would run the two
    // together. One that is already there must not be doubled.
    EXPECT_EQ(ServerCommunicator::LinkBase(), "https://ads.example.com/config/");
    ServerCommunicator::SetLinkBaseOverride("https://ads.example.com/");
    EXPECT_EQ(ServerCommunicator::LinkBase(), "https://ads.example.com/");
}

TEST_F(ServerExchangeTest, PushedDocumentIsStoredExactlyAsGenerated) {
    AdConfiguration config = Authored();
    config.appleId = "987654321";
    // Characters with a meaning in form data or queries, bytes outside ASCII and a float without
    // an exact binary value would each show if the text were escaped, decoded or written anew on
    // its way to the file.
    config.adIds.chartboostAppSignature = "sig & more = \xE2\x9C\x93";
    config.settings.retryInterval = 0.1f;
    const std::string document = GenerateAppDataJson(config);
    LogCapture log;

    const std::string reply = ServerCommunicator::SyncAppWithServer(document);
    EXPECT_EQ(reply, R"({"message":"stored","success":true})");
    EXPECT_TRUE(log.Has(LogLevel::Info, reply));

    auto stored = server_->PushedPath(kBundle, "Google");
    ASSERT_TRUE(stored);
    EXPECT_EQ(ReadAll(*stored), document);
}

}  // namespace
}  // namespace game::ZentariStudio
