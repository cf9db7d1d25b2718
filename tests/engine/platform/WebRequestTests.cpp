// Tests for WebRequest against a loopback HTTP server (cpp-httplib on 127.0.0.1, port chosen
// by the system): bodies, status errors, refused connections, time-outs, the body cap, form
// encoding, the rule of https anywhere and plain http to this machine only, and redirects that
// are not followed.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/WebRequest.h"
#include "support/RefusingPort.h"
#include "support/ScopedEnv.h"

namespace engine {
namespace {

using testsupport::RefusingPort;
using testsupport::ScopedEnv;

class WebRequestTest : public ::testing::Test {};

constexpr const char* kRefused =
    "only https addresses, or plain http to this machine (127.0.0.1, ::1, localhost), are allowed";

TEST(WebRequestEscapeTest, EscapesAllButUnreservedCharacters) {
    struct Case {
        std::string input;
        std::string escaped;
    };
    const Case cases[] = {
        {"", ""},
        {"AZaz09-._~", "AZaz09-._~"},
        {"a&b#c d", "a%26b%23c%20d"},
        {"=?/+:@!$'()*,;%", "%3D%3F%2F%2B%3A%40%21%24%27%28%29%2A%2C%3B%25"},
        {"\xE6\x98\xA5", "%E6%98%A5"},
        {std::string("\0\n\x7F", 3), "%00%0A%7F"},
    };
    for (const Case& c : cases) EXPECT_EQ(WebRequest::EscapeQueryValue(c.input), c.escaped);
}

TEST(WebRequestResponseTest, OkMeansATwoHundredAnswerWithoutErrors) {
    struct Case {
        bool connectionError, protocolError;
        long status;
        bool ok;
    };
    for (Case c : {Case{false, false, 200, true}, Case{false, false, 204, true},
                   Case{false, false, 302, false}, Case{false, true, 404, false},
                   Case{true, false, 200, false}, Case{true, false, 0, false}}) {
        WebResponse response;
        response.connectionError = c.connectionError;
        response.protocolError = c.protocolError;
        response.statusCode = c.status;
        EXPECT_EQ(response.Ok(), c.ok) << c.status;
    }
}

TEST_F(WebRequestTest, RefusedConnectionIsAConnectionError) {
    RefusingPort port;
    ASSERT_NE(port.Port(), 0);
    LogCapture log;

    WebResponse response =
        WebRequest::Get("http://127.0.0.1:" + std::to_string(port.Port()) + "/", {2.0});
    EXPECT_TRUE(response.connectionError);
    EXPECT_FALSE(response.protocolError);
    EXPECT_FALSE(response.Ok());
    EXPECT_FALSE(response.error.empty());
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
}

TEST_F(WebRequestTest, PlainHttpToAnyOtherHostIsRefusedBeforeAnyConnection) {
    const std::string port = std::to_string(RefusingPort().Port());
    const std::string refused[] = {
        "http://evil.invalid/",
        "HTTP://EVIL.INVALID/",  // the scheme in upper case
        // Names that start like a loopback host.
        "http://127.0.0.1.evil.invalid/",
        "http://localhost.evil.invalid/",
        "http://127.0.0.1%2e.evil.invalid/",
        // A loopback name as user info, or after the real host.
        "http://localhost@evil.invalid/",
        "http://127.0.0.1:" + port + "@evil.invalid/",
        "http://evil.invalid#@127.0.0.1/",
        "http://evil.invalid?@127.0.0.1/",
        // Spellings of this machine that are not taken for it.
        "http://localhost./",
        "http://[::ffff:127.0.0.1]:" + port + "/",
        // Schemes other than http and https, even to this machine.
        "ftp://127.0.0.1:" + port + "/",
        "file:///etc/hostname",
    };
    for (const std::string& url : refused) {
        SCOPED_TRACE(url);
        LogCapture log;
        for (const WebResponse& response :
             {WebRequest::Get(url), WebRequest::PostForm(url, {{"a", "b"}})}) {
            EXPECT_TRUE(response.connectionError);
            EXPECT_FALSE(response.Ok());
            EXPECT_EQ(response.statusCode, 0);
            EXPECT_EQ(response.error, kRefused);
        }
        EXPECT_EQ(log.Count(LogLevel::Warning), 2);
    }
}

TEST_F(WebRequestTest, FailureLogNamesOnlyTheHost) {
    RefusingPort port;
    const std::string host = "http://127.0.0.1:" + std::to_string(port.Port());
    LogCapture log;

    WebRequest::Get("http://player:hunter2@127.0.0.1:" + std::to_string(port.Port()) +
                    "/v1/consent?token=SECRET123#frag");
    ASSERT_EQ(log.Entries().size(), 1u);
    const std::string line = log.Entries()[0].text;
    EXPECT_EQ(line.rfind("Web request to " + host + " failed: ", 0), 0u) << line;
    for (const char* secret : {"hunter2", "player", "SECRET123", "consent"})
        EXPECT_EQ(line.find(secret), std::string::npos) << line;
}

// An HTTP server on a loopback address (127.0.0.1 unless told) running on its own thread for
// one test.
class LoopbackServer {
public:
    explicit LoopbackServer(std::string host = "127.0.0.1") : host_(std::move(host)) {
        server_.Get("/hello", [this](const httplib::Request&, httplib::Response& res) {
            ++helloHits;
            res.set_content("hello from the server", "text/plain");
        });
        server_.Get(R"(/status/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
            res.status = std::stoi(req.matches[1]);
            res.set_content("status body", "text/plain");
        });
        server_.Get("/slow", [](const httplib::Request&, httplib::Response& res) {
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            res.set_content("late", "text/plain");
        });
        server_.Get(R"(/fixed/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content(std::string(std::stoul(req.matches[1]), 'f'), "text/plain");
        });
        server_.Get(R"(/chunked/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
            size_t total = std::stoul(req.matches[1]);
            res.set_chunked_content_provider(
                "text/plain", [total, sent = size_t{0}](size_t, httplib::DataSink& sink) mutable {
                    if (sent < total) {
                        std::string chunk(std::min<size_t>(100, total - sent), 'c');
                        sent += chunk.size();
                        return sink.write(chunk.data(), chunk.size());
                    }
                    sink.done();
                    return true;
                });
        });
        server_.Get("/redirect", [](const httplib::Request& req, httplib::Response& res) {
            res.set_redirect(req.get_param_value("to"));
        });
        server_.Post("/form", [](const httplib::Request& req, httplib::Response& res) {
            nlohmann::json echo;
            echo["contentType"] = req.get_header_value("Content-Type");
            echo["fields"] = nlohmann::json::array();
            for (const auto& [name, value] : req.params) echo["fields"].push_back({name, value});
            res.set_content(echo.dump(), "application/json");
        });
        port_ = server_.bind_to_any_port(host_);
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        for (int i = 0; i < 500 && !server_.is_running(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ~LoopbackServer() {
        server_.stop();
        thread_.join();
    }
    bool Running() const { return port_ > 0 && server_.is_running(); }
    std::string Url(const std::string& path) const {
        return "http://" + (host_.find(':') != std::string::npos ? "[" + host_ + "]" : host_) +
               ":" + std::to_string(port_) + path;
    }
    int Port() const { return port_; }

    std::atomic<int> helloHits{0};

private:
    std::string host_;
    httplib::Server server_;
    int port_ = -1;
    std::thread thread_;
};

class WebRequestServerTest : public WebRequestTest {
protected:
    void SetUp() override {
        WebRequestTest::SetUp();
        ASSERT_TRUE(server_.Running());
    }
    LoopbackServer server_;
};

TEST_F(WebRequestServerTest, GetReturnsTheBodyAndLogsNothing) {
    LogCapture log;
    WebResponse response = WebRequest::Get(server_.Url("/hello"));

    EXPECT_TRUE(response.Ok()) << response.error;
    EXPECT_EQ(response.statusCode, 200);
    EXPECT_EQ(response.body, "hello from the server");
    EXPECT_TRUE(response.error.empty());
    EXPECT_TRUE(log.Entries().empty());
}

TEST_F(WebRequestServerTest, ErrorStatusIsAProtocolError) {
    struct Case {
        std::string path;
        long status;
        std::string error;
    };
    const Case cases[] = {
        {"/missing", 404, "HTTP/1.1 404 Not Found"},
        {"/status/403", 403, "HTTP/1.1 403 Forbidden"},
        {"/status/500", 500, "HTTP/1.1 500 Internal Server Error"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        LogCapture log;
        WebResponse response = WebRequest::Get(server_.Url(c.path));
        EXPECT_TRUE(response.protocolError);
        EXPECT_FALSE(response.connectionError);
        EXPECT_FALSE(response.Ok());
        EXPECT_EQ(response.statusCode, c.status);
        EXPECT_EQ(response.error, c.error);
        EXPECT_TRUE(log.HasFragment(LogLevel::Warning, c.error));
    }
    // The server's explanation stays available to the caller.
    EXPECT_EQ(WebRequest::Get(server_.Url("/status/500")).body, "status body");
}

TEST_F(WebRequestServerTest, SlowAnswerTimesOut) {
    WebRequestOptions options;
    options.timeoutSeconds = 0.1;
    WebResponse response = WebRequest::Get(server_.Url("/slow"), options);

    EXPECT_TRUE(response.connectionError);
    EXPECT_NE(response.error.find("timed out"), std::string::npos) << response.error;
    EXPECT_TRUE(response.body.empty());
}

TEST_F(WebRequestServerTest, BodyLargerThanTheCapIsRefused) {
    struct Case {
        std::string path;
        bool tooLarge;
    };
    const Case cases[] = {
        {"/fixed/1000", false},
        {"/fixed/1001", true},
        {"/chunked/1000", false},
        {"/chunked/5000", true},  // no length announced: only the running count can stop it
    };
    WebRequestOptions options;
    options.maxBodyBytes = 1000;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        WebResponse response = WebRequest::Get(server_.Url(c.path), options);
        if (c.tooLarge) {
            EXPECT_TRUE(response.connectionError);
            EXPECT_EQ(response.error, "response body too large");
            EXPECT_TRUE(response.body.empty());
        } else {
            EXPECT_TRUE(response.Ok()) << response.error;
            EXPECT_EQ(response.body.size(), 1000u);
        }
    }
}

TEST_F(WebRequestServerTest, FormFieldsArriveDecoded) {
    const std::vector<std::pair<std::string, std::string>> fields = {
        {"name", "Hana & Yuki = friends"},
        {"greeting", "\xE3\x81\x8A\xE3\x81\xAF\xE3\x82\x88\xE3\x81\x86"},
        {"symbols", "a+b%20c?d#e/f"},
        {"empty", ""},
        {"key with space", "v"},
    };
    WebResponse response = WebRequest::PostForm(server_.Url("/form"), fields);
    ASSERT_TRUE(response.Ok()) << response.error;

    auto echo = nlohmann::json::parse(response.body, nullptr, false);
    ASSERT_TRUE(echo.is_object()) << response.body;
    EXPECT_EQ(echo["contentType"], "application/x-www-form-urlencoded");
    std::multimap<std::string, std::string> received;
    for (const auto& pair : echo["fields"]) received.emplace(pair[0], pair[1]);
    EXPECT_EQ(received, (std::multimap<std::string, std::string>(fields.begin(), fields.end())));
}

TEST_F(WebRequestServerTest, PlainHttpReachesTheServerUnderEachLoopbackName) {
    const std::string port = std::to_string(server_.Port());
    const std::string urls[] = {
        "http://127.0.0.1:" + port + "/hello",
        "http://localhost:" + port + "/hello",
        "HTTP://LocalHost:" + port + "/hello",
        "http://player:secret@127.0.0.1:" + port + "/hello",
    };
    int hits = 0;
    for (const std::string& url : urls) {
        SCOPED_TRACE(url);
        WebResponse response = WebRequest::Get(url);
        EXPECT_TRUE(response.Ok()) << response.error;
        EXPECT_EQ(response.body, "hello from the server");
        EXPECT_EQ(server_.helloHits.load(), ++hits);
    }
    EXPECT_TRUE(WebRequest::PostForm(server_.Url("/form"), {{"a", "b"}}).Ok());

    LoopbackServer ipv6("::1");
    if (!ipv6.Running()) GTEST_SKIP() << "this machine has no IPv6 loopback";
    EXPECT_TRUE(WebRequest::Get(ipv6.Url("/hello")).Ok());
    EXPECT_EQ(ipv6.helloHits.load(), 1);
}

TEST_F(WebRequestServerTest, PlainHttpToThisMachineNeverGoesThroughAProxy) {
    RefusingPort proxy;
    const std::string proxyUrl = "http://127.0.0.1:" + std::to_string(proxy.Port());
    ScopedEnv http("http_proxy", proxyUrl);
    ScopedEnv all("ALL_PROXY", proxyUrl);
    ScopedEnv none("no_proxy", "");

    WebResponse response = WebRequest::Get(server_.Url("/hello"));
    EXPECT_TRUE(response.Ok()) << response.error;
    EXPECT_EQ(server_.helloHits.load(), 1);
}

TEST_F(WebRequestServerTest, RedirectIsReturnedNotFollowed) {
    const std::string port = std::to_string(server_.Port());
    // Wherever it points: this host, another host, another scheme.
    const std::string targets[] = {
        "/hello",
        "http://evil.invalid/hello",
        "https://127.0.0.1:" + port + "/hello",
        "ftp://127.0.0.1:" + port + "/hello",
    };
    for (const std::string& target : targets) {
        SCOPED_TRACE(target);
        LogCapture log;
        WebResponse response =
            WebRequest::Get(server_.Url("/redirect?to=" + WebRequest::EscapeQueryValue(target)));

        EXPECT_EQ(response.statusCode, 302);
        EXPECT_FALSE(response.connectionError);
        EXPECT_FALSE(response.protocolError);
        EXPECT_FALSE(response.Ok());
        EXPECT_NE(response.body, "hello from the server");
        EXPECT_EQ(server_.helloHits.load(), 0);
        EXPECT_TRUE(log.Entries().empty()) << "a redirect is not a failure";
    }
}

}  // namespace
}  // namespace engine
