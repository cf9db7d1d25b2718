// The client of the ad-configuration server: a blocking fetch of the configuration document for
// one bundle identifier and platform, and a blocking push of the controller's whole
// configuration. Both block the calling thread (the main thread at start-up): the fetch for at
// most SERVER_REQUEST_TIME_OUT seconds. Failures are log lines and empty answers, never
// exceptions. The server's base address comes from the ad settings file (AdSettings) unless a
// test overrides it; production addresses are https (the web layer speaks plain http to this
// machine only: the developer's ad-configuration server on loopback).
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "game/Common.h"

namespace game::ZentariStudio {

class ServerCommunicator {
public:
    // Both the request's own time-out and the wait for it.
    static constexpr double SERVER_REQUEST_TIME_OUT = 4.0;
    // Replies larger than this are refused: a configuration is a few kilobytes.
    static constexpr size_t MAX_REPLY_BYTES = size_t{1} << 20;
    // How much of a reply goes to the log; a longer one is logged cut (Log::Excerpt).
    static constexpr size_t LOGGED_REPLY_BYTES = 2048;

    // The base address, always ending in a slash; empty when none is configured.
    static std::string LinkBase();
    // Replaces the base address from the settings (tests); nullopt returns to the settings.
    static void SetLinkBaseOverride(std::optional<std::string> linkBase);

    // LinkBase + "api/fetch-app-data.php?b_id=" + bundleId + "&platform=" + platform, both
    // values escaped as query values.
    static std::string FetchAddress(std::string_view bundleId, std::string_view platform);

    // The fetched document's text, or empty text when nothing usable came back (no address
    // configured, unreachable, error status, empty body, time-out, reply over the size cap).
    // A success logs the text (its first LOGGED_REPLY_BYTES); a failure logs "ERROR: Couldn't
    // download the json. " followed by the reason, preceded by "========== TIME OUT FETCHING JSON
    // ==========" when the wait ran out.
    static std::string GetNetworkIdsJson(const std::string& bundleId, const std::string& platform);

    // Posts the document as form field "data" to LinkBase + "api/push-app-data.php". Returns
    // the server's reply (logged, cut as above), or empty text on any failure.
    static std::string SyncAppWithServer(const std::string& appDataJson);
};

}  // namespace game::ZentariStudio
