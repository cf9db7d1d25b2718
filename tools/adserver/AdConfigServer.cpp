// The ad-configuration server's request handlers on cpp-httplib. Replies are JSON; errors carry
// {"success": false, "message": ...} with a 4xx status. A pushed document is written to a
// temporary file and renamed into place, so a reader never sees half a document.
#include "tools/adserver/AdConfigServer.h"

#include <httplib.h>

#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>

#include "engine/platform/WebRequest.h"

namespace tools {
namespace {

using Json = nlohmann::json;

// Answers two HTTP routes by reading and writing one file per bundle identifier and platform. A
// fetch is recorded, held back for the set delay, mapped to a path and answered with the file's
// bytes; a push is parsed only to find its two names, then stored as sent. Both paths are built
// from names that pass through FileComponent, which refuses the values escaping would leave empty
// or as dot references. Handler threads and the owner share the delay, the last fetch and the stop
// flag under mutex_, and Stop uses that flag to wake waiting fetches before it joins the thread.
std::optional<std::string> FileComponent(const std::string& value) {
    if (value.empty() || value == "." || value == "..") return std::nullopt;
    return engine::WebRequest::EscapeQueryValue(value);
}

void Reply(httplib::Response& res, int status, bool success, const std::string& message) {
    res.status = status;
    res.set_content(Json{{"success", success}, {"message", message}}.dump(), "application/json");
}

// The temporary file sits beside its target, as in Apple.pushed.json.tmp, so the rename stays
// within one file system. Until that rename, an earlier document remains as it was.
bool WriteWhole(const std::filesystem::path& path, const std::string& text) {
    std::error_code error;
    std::filesystem::create_directories(path.parent_path(), error);
    if (error) return false;
    const std::filesystem::path temporary = path.string() + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << text;
        // A failed open or write shows up here, before the rename can replace a good document.
        // Leaving the block closes the file.
        if (!out.flush()) return false;
    }
    std::filesystem::rename(temporary, path, error);
    return !error;
}

}  // namespace

AdConfigServer::AdConfigServer(std::filesystem::path folder)
    : folder_(std::move(folder)), server_(std::make_unique<httplib::Server>()) {
    // The limit is 1 << 20 = 1,048,576 bytes; httplib refuses a larger body itself.
    server_->set_payload_max_length(kMaxRequestBytes);
    InstallHandlers();
}

// Destroying a joinable std::thread ends the process, and the handlers use this object's members,
// so the thread must be joined first.
AdConfigServer::~AdConfigServer() {
    Stop();
}

std::optional<std::filesystem::path> AdConfigServer::DocumentPath(
    const std::string& bundleId, const std::string& platform) const {
    auto bundle = FileComponent(bundleId);
    auto store = FileComponent(platform);
    if (!bundle || !store) return std::nullopt;
    return folder_ / *bundle / (*store + ".json");
}

// The different suffix keeps a push from replacing the document that a fetch for the same platform
// serves.
std::optional<std::filesystem::path> AdConfigServer::PushedPath(const std::string& bundleId,
                                                                const std::string& platform) const {
    auto bundle = FileComponent(bundleId);
    auto store = FileComponent(platform);
    if (!bundle || !store) return std::nullopt;
    return folder_ / *bundle / (*store + ".pushed.json");
}

// A fetch already waiting keeps the delay it started with; later ones use the new value.
void AdConfigServer::SetFetchDelay(std::chrono::milliseconds delay) {
    std::lock_guard lock(mutex_);
    fetchDelay_ = delay;
}

// Empty until the first fetch arrives. Refused fetches count too, since the query is recorded
// before it is checked.
std::optional<AdConfigServer::FetchQuery> AdConfigServer::LastFetch() const {
    std::lock_guard lock(mutex_);
    return lastFetch_;
}

// Waits out the fetch delay; false when the server is stopping meanwhile.
bool AdConfigServer::WaitFetchDelay() {
    std::unique_lock lock(mutex_);
    if (fetchDelay_.count() <= 0) return true;
    // wait_for returns the predicate's value, true once a stop is requested, hence the negation.
    // The mutex is released during the wait, so Stop can set the flag.
    return !stopping_.wait_for(lock, fetchDelay_, [this] { return stopRequested_; });
}

void AdConfigServer::InstallHandlers() {
    server_->Get("/api/fetch-app-data.php", [this](const httplib::Request& req,
                                                   httplib::Response& res) {
        FetchQuery query{req.get_param_value("b_id"), req.get_param_value("platform")};
        {
            // The lock must end with this block: WaitFetchDelay takes the same mutex, which is not
            // recursive.
            std::lock_guard lock(mutex_);
            lastFetch_ = query;
        }
        if (!WaitFetchDelay()) {
            Reply(res, 503, false, "server stopping");
            return;
        }
        // An absent parameter is caught here; one that is present but empty passes and is refused
        // by DocumentPath.
        if (!req.has_param("b_id") || !req.has_param("platform")) {
            Reply(res, 400, false, "b_id and platform are required");
            return;
        }
        auto path = DocumentPath(query.bundleId, query.platform);
        if (!path) {
            Reply(res, 400, false, "b_id or platform cannot name a document");
            return;
        }
        std::ifstream in(*path, std::ios::binary);
        if (!in) {
            Reply(res, 404, false, "no document for this bundle id and platform");
            return;
        }
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        res.set_content(text, "application/json");
    });

    server_->Post(
        "/api/push-app-data.php", [this](const httplib::Request& req, httplib::Response& res) {
            if (!req.has_param("data")) {
                Reply(res, 400, false, "form field \"data\" is required");
                return;
            }
            const std::string data = req.get_param_value("data");
            // With exceptions off, bad text yields a discarded value, which is not an object.
            // Valid JSON such as [1] is refused by the same test.
            const Json document = Json::parse(data, nullptr, false);
            if (!document.is_object()) {
                Reply(res, 400, false, "\"data\" is not a JSON object");
                return;
            }
            auto bundle = document.find("bundleIdentifier");
            auto platform = document.find("platform");
            // Each end() test must come before the is_string() call that dereferences the
            // iterator.
            if (bundle == document.end() || !bundle->is_string() || platform == document.end() ||
                !platform->is_string()) {
                Reply(res, 400, false, "\"data\" needs text members bundleIdentifier and platform");
                return;
            }
            auto path = PushedPath(bundle->get<std::string>(), platform->get<std::string>());
            if (!path) {
                Reply(res, 400, false, "bundleIdentifier or platform cannot name a document");
                return;
            }
            if (!WriteWhole(*path, data)) {
                Reply(res, 500, false, "the document could not be stored");
                return;
            }
            Reply(res, 200, true, "stored");
        });
}

int AdConfigServer::Start(const std::string& host, int port) {
    // While the background thread exists, a second call changes nothing and returns the current
    // port, whatever arguments it gets.
    if (thread_.joinable()) return port_;
    {
        std::lock_guard lock(mutex_);
        // Stop leaves the flag set; without this, delayed fetches after a restart would be
        // answered 503 at once.
        stopRequested_ = false;
    }
    host_ = host;
    port_ = port == 0 ? server_->bind_to_any_port(host)
                      : (server_->bind_to_port(host, port) ? port : -1);
    if (port_ <= 0) {
        port_ = -1;
        return -1;
    }
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    // listen_after_bind sets the running flag on its thread; wait for it so a request made
    // right after Start is served.
    for (int i = 0; i < 500 && !server_->is_running(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return port_;
}

// Blocks the caller and leaves thread_ unused, so Stop has nothing to join here. The port is kept
// as given, not looked up as Start does for 0.
bool AdConfigServer::Listen(const std::string& host, int port) {
    host_ = host;
    if (!server_->bind_to_port(host, port)) return false;
    port_ = port;
    return server_->listen_after_bind();
}

void AdConfigServer::Stop() {
    {
        // Setting the flag under the lock means a fetch about to wait cannot miss it. The
        // notification comes before the join, which would otherwise last until the delay ran out.
        std::lock_guard lock(mutex_);
        stopRequested_ = true;
    }
    stopping_.notify_all();
    server_->stop();
    if (thread_.joinable()) thread_.join();
}

// Usable only after a successful bind; until then the port is -1.
std::string AdConfigServer::BaseUrl() const {
    return "http://" + host_ + ":" + std::to_string(port_) + "/";
}

}  // namespace tools
