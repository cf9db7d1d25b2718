// Tests for the developer ad-configuration server on its own: its folder layout, the requests
// it refuses, and pushes that cannot be stored.
#include <gtest/gtest.h>
#include <httplib.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>

#include "tools/adserver/AdConfigServer.h"

namespace tools {
namespace {

namespace fs = std::filesystem;

// Runs a real server over loopback HTTP on a folder made for the test, and checks both where
// documents are kept and how requests are answered. SetUp goes in order: folder, server, then the
// client, which needs the port that Start picked. Tests ask the server directly for paths, send
// requests through the client, and read the folder to see what a request left on disk.
class AdConfigServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = fs::temp_directory_path() /
                  ("schoolday-adserver-tool-" + std::to_string(std::random_device{}()));
        fs::create_directories(folder_);
        server_ = std::make_unique<AdConfigServer>(folder_);
        // Start returns -1 when binding fails. The fatal assertion then leaves SetUp before a
        // client is made for a port that does not exist, and the test body is skipped.
        ASSERT_GT(server_->Start(), 0);
        client_ = std::make_unique<httplib::Client>("127.0.0.1", server_->Port());
    }
    void TearDown() override {
        // Stopping joins the server's thread, so no handler is still using the folder when it is
        // removed.
        server_->Stop();
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
    }

    fs::path folder_;
    std::unique_ptr<AdConfigServer> server_;
    std::unique_ptr<httplib::Client> client_;
};

TEST_F(AdConfigServerTest, DocumentsLiveInOneFolderPerBundleIdentifier) {
    EXPECT_EQ(server_->DocumentPath("com.zentaristudio.schoolday", "Google"),
              folder_ / "com.zentaristudio.schoolday" / "Google.json");
    EXPECT_EQ(server_->PushedPath("com.zentaristudio.schoolday", "Apple"),
              folder_ / "com.zentaristudio.schoolday" / "Apple.pushed.json");
    // Separators and parent references stay inside the folder.
    EXPECT_EQ(server_->DocumentPath("../etc", "a/b"), folder_ / "..%2Fetc" / "a%2Fb.json");
    // Escaping leaves dots as they are, so "." and ".." would come through as real directory
    // references; they have to be refused outright.
    for (const char* unsafe : {"", ".", ".."}) {
        EXPECT_FALSE(server_->DocumentPath(unsafe, "Google")) << unsafe;
        EXPECT_FALSE(server_->PushedPath("com.a", unsafe)) << unsafe;
    }
    EXPECT_EQ(server_->BaseUrl(), "http://127.0.0.1:" + std::to_string(server_->Port()) + "/");
}

TEST_F(AdConfigServerTest, FetchServesTheFileAndRefusesBadQueries) {
    fs::create_directories(folder_ / "com.a");
    std::ofstream(folder_ / "com.a" / "Google.json") << R"({"hide_ads": 1})";

    auto served = client_->Get("/api/fetch-app-data.php?b_id=com.a&platform=Google");
    ASSERT_TRUE(served);
    EXPECT_EQ(served->status, 200);
    EXPECT_EQ(served->body, R"({"hide_ads": 1})");

    struct Case {
        std::string query;
        int status;
    };
    // Only com.a/Google.json exists, so Apple is a valid question without a document (404), while
    // a missing or unusable parameter is a bad request (400).
    const Case cases[] = {
        {"?b_id=com.a&platform=Apple", 404},
        {"?b_id=com.a", 400},
        {"?platform=Google", 400},
        {"?b_id=..&platform=Google", 400},
    };
    for (const Case& c : cases) {
        auto reply = client_->Get(("/api/fetch-app-data.php" + c.query).c_str());
        ASSERT_TRUE(reply) << c.query;
        EXPECT_EQ(reply->status, c.status) << c.query;
        // The default of true makes a reply without a "success" member fail the check.
        EXPECT_EQ(nlohmann::json::parse(reply->body, nullptr, false).value("success", true), false)
            << c.query;
    }
}

TEST_F(AdConfigServerTest, PushStoresOnlyADocumentThatNamesItsFile) {
    const std::string good = R"({"bundleIdentifier": "com.a", "platform": "Apple", "x": 1})";
    auto stored = client_->Post("/api/push-app-data.php", httplib::Params{{"data", good}});
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->status, 200);
    std::ifstream in(folder_ / "com.a" / "Apple.pushed.json");
    // The file must match the sent text byte for byte, spacing and the extra member "x" included.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), good);

    // The cases fail at successive checks: no field, not JSON, a member missing, a member that is
    // not text, and a name no file can have.
    const httplib::Params refused[] = {
        {{"other", good}},
        {{"data", "not json"}},
        {{"data", R"({"platform": "Apple"})"}},
        {{"data", R"({"bundleIdentifier": 5, "platform": "Apple"})"}},
        {{"data", R"({"bundleIdentifier": "..", "platform": "Apple"})"}},
    };
    for (const auto& params : refused) {
        auto reply = client_->Post("/api/push-app-data.php", params);
        ASSERT_TRUE(reply);
        EXPECT_EQ(reply->status, 400) << params.begin()->second;
    }
    // This is where the ".." bundle identifier would have landed had it been used as a folder
    // name.
    EXPECT_FALSE(fs::exists(folder_ / ".." / "Apple.pushed.json"));
}

}  // namespace
}  // namespace tools
