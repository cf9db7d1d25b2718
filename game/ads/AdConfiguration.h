// The mediation controller's configuration values and the two documents of the server exchange:
// reading the fetched document (snake-case keys) into the configuration, and writing the whole
// configuration as the pushed document (the record field names). The controller holds one
// AdConfiguration and hands it to these functions, so the reading and writing rules live here
// and can be tested without the controller.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "game/Common.h"
#include "game/ads/AdTypes.h"

namespace game::ZentariStudio {

// What the controller is configured with (scene-authored, then possibly replaced by the server).
struct AdConfiguration {
    std::string appName;
    std::string bundleIdentifier;
    std::string appleId;
    Platform platform = Platform::Google;
    AdShowMechanism adShowMechanism = AdShowMechanism::Priority;
    // While set, banners, interstitials, app-open ads and MRECs are not shown; rewarded videos,
    // hiding, destroying, loading and the is-loaded queries keep working.
    bool stopShowingAds = false;
    bool useTestAds = true;
    AppOpenAdNetwork appOpenAd = AppOpenAdNetwork::None;
    // Position in this array is the placement index ("scene index" in log lines).
    std::vector<Placement> placements;
    Settings settings;
    AdIds adIds;

    bool operator==(const AdConfiguration&) const = default;
};

// Reads a fetched document into `config`. Each key that is present (exists and is not null)
// replaces what it governs: "hide_ads" with "serving_affected_version" decide stopShowingAds
// for `appVersion`; "ad_show_mechanism", "app_open_ad", "app_open_after_inter_status";
// "scenes" replaces the whole placements array (also when empty); "ids" replaces the ids of
// each network member present. Enumeration texts in any letter case or as numbers; a text or
// number that names no value gives the key's default. A value of the wrong JSON type for a
// top-level key (or a "hide_ads" pair that cannot be read as an integer and a decimal version)
// leaves that part of `config` as it was and logs a warning naming the key. Text that is not a
// JSON object (any error of the JSON reader included, such as a number beyond its range)
// changes nothing and logs an error. Returns true when the text was applied.
bool ApplyServerDocument(AdConfiguration& config, std::string_view documentText,
                         std::string_view appVersion);

// The ad switch rule: `hideAds` applies to the version named by `servingVersionText` (whose
// decimal value is `servingVersion`), or to every version when that is 0 or less; every other
// version gets the opposite.
bool StopShowingAdsFor(long long hideAds, double servingVersion,
                       std::string_view servingVersionText, std::string_view appVersion);

// Fetches the document for config.bundleIdentifier and the platform's name and applies it for
// the running application's version. An empty answer leaves `config` untouched. Blocks for at
// most ServerCommunicator::SERVER_REQUEST_TIME_OUT seconds. Returns true when a document was
// applied.
bool LoadIdsFromServer(AdConfiguration& config);

// The pushed document: one JSON object indented by two spaces, members "appName",
// "bundleIdentifier", "appleId", "platform", "adShowMechanism", "stopShowingAds", "useTestAds",
// "appOpenAd", "placements", "settings", "adIds" in that order, enumerations as their names.
std::string GenerateAppDataJson(const AdConfiguration& config);

}  // namespace game::ZentariStudio
