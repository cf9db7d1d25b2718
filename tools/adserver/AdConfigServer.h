// A developer's ad-configuration server: serves the configuration document the game fetches at
// start-up and keeps what the game's maintenance push sends, one document per bundle
// identifier and platform in a folder:
// - GET api/fetch-app-data.php?b_id=B&platform=P serves <folder>/B/P.json;
// - POST api/push-app-data.php with form field "data" (the pushed document) stores it as
//   <folder>/B/P.pushed.json, B and P being its "bundleIdentifier" and "platform" members.
// Bundle identifiers and platforms become file names percent-encoded (WebRequest's query-value
// escaping), so any value maps to one file inside the folder; ".", ".." and empty values are
// refused. Plain HTTP: meant for loopback use by developers and tests. Runs in the background
// (Start/Stop) or on the calling thread (Listen).
#pragma once

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace httplib {
class Server;
}

namespace tools {

class AdConfigServer {
public:
    // What the last fetch asked for, decoded.
    struct FetchQuery {
        std::string bundleId;
        std::string platform;
    };

    explicit AdConfigServer(std::filesystem::path folder);
    ~AdConfigServer();
    AdConfigServer(const AdConfigServer&) = delete;
    AdConfigServer& operator=(const AdConfigServer&) = delete;

    // Binds to host:port (port 0: the system picks one) and serves on a background thread.
    // Returns the bound port, or -1 when binding failed.
    int Start(const std::string& host = "127.0.0.1", int port = 0);
    // Ends a background server; a fetch waiting out its answer delay is cut short. Safe to call
    // twice or without Start.
    void Stop();
    // Binds and serves on the calling thread until Stop is called from elsewhere.
    bool Listen(const std::string& host, int port);

    int Port() const { return port_; }
    // "http://<host>:<port>/", the base address the game's ServerCommunicator takes.
    std::string BaseUrl() const;

    // Holds every fetch answer back this long (a server too slow for the game's time-out).
    void SetFetchDelay(std::chrono::milliseconds delay);

    std::optional<FetchQuery> LastFetch() const;

    // Where the served and the pushed documents of one bundle id and platform live; nullopt
    // for a value that cannot name a file.
    std::optional<std::filesystem::path> DocumentPath(const std::string& bundleId,
                                                      const std::string& platform) const;
    std::optional<std::filesystem::path> PushedPath(const std::string& bundleId,
                                                    const std::string& platform) const;

    // Largest request body accepted (a pushed document is a few kilobytes).
    static constexpr size_t kMaxRequestBytes = size_t{1} << 20;

private:
    void InstallHandlers();
    bool WaitFetchDelay();

    std::filesystem::path folder_;
    std::unique_ptr<httplib::Server> server_;
    std::thread thread_;
    std::string host_ = "127.0.0.1";
    int port_ = -1;

    mutable std::mutex mutex_;
    std::condition_variable stopping_;
    bool stopRequested_ = false;
    std::chrono::milliseconds fetchDelay_{0};
    std::optional<FetchQuery> lastFetch_;
};

}  // namespace tools
