// The configuration fetch and push on engine::WebRequest. The fetch's wait is bounded by the
// request's own time-out; the steady clock tells a wait that ran out from other failures.
#include "game/ads/ServerCommunicator.h"

#include <chrono>
#include <mutex>

#include "engine/core/Log.h"
#include "engine/platform/WebRequest.h"
#include "game/ads/AdSettings.h"

namespace game::ZentariStudio {
namespace {

std::mutex overrideMutex;
std::optional<std::string> linkBaseOverride;

// The push has no time limit of its own in the exchange; this one only keeps a dead server
// from holding the caller forever.
constexpr double kPushTimeOutSeconds = 30.0;

// Replaces every invalid UTF-8 sequence by U+FFFD, so the reply is always valid text.
std::string AsUtf8(const std::string& bytes) {
    std::string text;
    text.reserve(bytes.size());
    size_t i = 0;
    while (i < bytes.size()) {
        const auto lead = static_cast<unsigned char>(bytes[i]);
        size_t length = lead < 0x80           ? 1
                        : (lead >> 5) == 0x6  ? 2
                        : (lead >> 4) == 0xE  ? 3
                        : (lead >> 3) == 0x1E ? 4
                                              : 0;
        bool valid = length > 0 && i + length <= bytes.size();
        for (size_t k = 1; valid && k < length; ++k)
            valid = (static_cast<unsigned char>(bytes[i + k]) & 0xC0) == 0x80;
        if (valid && length > 1) {
            // Reject overlong forms, surrogates and values beyond U+10FFFF.
            uint32_t code = lead & (0x7F >> length);
            for (size_t k = 1; k < length; ++k)
                code = (code << 6) | (static_cast<unsigned char>(bytes[i + k]) & 0x3F);
            static constexpr uint32_t kMinimum[] = {0, 0, 0x80, 0x800, 0x10000};
            valid =
                code >= kMinimum[length] && code <= 0x10FFFF && (code < 0xD800 || code > 0xDFFF);
        }
        if (valid) {
            text.append(bytes, i, length);
            i += length;
        } else {
            text += "\xEF\xBF\xBD";
            ++i;
        }
    }
    return text;
}

}  // namespace

std::string ServerCommunicator::LinkBase() {
    std::string base;
    {
        std::lock_guard lock(overrideMutex);
        base = linkBaseOverride ? *linkBaseOverride : AdSettings::Current().linkBase;
    }
    if (!base.empty() && base.back() != '/') base += '/';
    return base;
}

void ServerCommunicator::SetLinkBaseOverride(std::optional<std::string> linkBase) {
    std::lock_guard lock(overrideMutex);
    linkBaseOverride = std::move(linkBase);
}

std::string ServerCommunicator::FetchAddress(std::string_view bundleId, std::string_view platform) {
    return LinkBase() + "api/fetch-app-data.php?b_id=" + WebRequest::EscapeQueryValue(bundleId) +
           "&platform=" + WebRequest::EscapeQueryValue(platform);
}

std::string ServerCommunicator::GetNetworkIdsJson(const std::string& bundleId,
                                                  const std::string& platform) {
    static constexpr std::string_view kFailure = "ERROR: Couldn't download the json. ";
    if (LinkBase().empty()) {
        Log::Error(std::string(kFailure) + "No ad-configuration server address is configured");
        return {};
    }

    WebRequestOptions options;
    options.timeoutSeconds = SERVER_REQUEST_TIME_OUT;
    options.maxBodyBytes = MAX_REPLY_BYTES;
    const auto start = std::chrono::steady_clock::now();
    WebResponse response = WebRequest::Get(FetchAddress(bundleId, platform), options);
    const std::chrono::duration<double> waited = std::chrono::steady_clock::now() - start;

    if (response.Ok() && !response.body.empty()) {
        // Only the start: a reply may be up to MAX_REPLY_BYTES of anything.
        Log::Info(Log::Excerpt(response.body, LOGGED_REPLY_BYTES));
        return std::move(response.body);
    }
    // The request's time-out and the wait's limit are the same 4 seconds: a failure that took
    // that long is the wait running out (a small margin absorbs timer granularity).
    if (!response.Ok() && waited.count() >= SERVER_REQUEST_TIME_OUT - 0.05)
        Log::Error("========== TIME OUT FETCHING JSON ==========");
    std::string reason = response.error;
    if (reason.empty())
        reason = response.Ok() ? "The reply is empty"
                               : "HTTP " + std::to_string(response.statusCode) + " not followed";
    Log::Error(std::string(kFailure) + reason);
    return {};
}

std::string ServerCommunicator::SyncAppWithServer(const std::string& appDataJson) {
    const std::string base = LinkBase();
    if (base.empty()) return {};
    WebRequestOptions options;
    options.timeoutSeconds = kPushTimeOutSeconds;
    options.maxBodyBytes = MAX_REPLY_BYTES;
    WebResponse response =
        WebRequest::PostForm(base + "api/push-app-data.php", {{"data", appDataJson}}, options);
    if (!response.Ok()) return {};
    std::string reply = AsUtf8(response.body);
    Log::Info(Log::Excerpt(reply, LOGGED_REPLY_BYTES));
    return reply;
}

}  // namespace game::ZentariStudio
