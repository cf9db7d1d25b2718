// Stand-in for the Mintegral SDK pieces the game calls: the data bridge (initialise with an app
// id and an app key) and the revenue SDK (a revenue-parameters record from the attribution
// platform name and user id, with a MAX ad-information record attached, handed to Track). Both
// only record what they were given, in a journal tests and people can read, and log a line with
// every id and key masked. Nothing is returned to the caller; a record without an attribution
// platform, user id or ad information is refused with a warning, as the real SDK drops it.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "sdk/max/MaxSdk.h"

namespace sdk::mintegral {

class MBridgeSDKManager {
public:
    struct InitRecord {
        std::string appId;
        std::string appKey;
    };
    static void InitSDK(const std::string& appId, const std::string& appKey);
    static bool IsInitialized();
    // Every initialisation so far, oldest first.
    static const std::vector<InitRecord>& InitJournal();
};

class MBridgeRevenueParamsEntity {
public:
    MBridgeRevenueParamsEntity(std::string attributionPlatformName, std::string attributionUserId);
    void SetMaxAdInfo(const max::AdInfo& adInfo);

    const std::string& AttributionPlatformName() const { return platformName_; }
    const std::string& AttributionUserId() const { return userId_; }
    const std::optional<max::AdInfo>& MaxAdInfo() const { return adInfo_; }

private:
    std::string platformName_;
    std::string userId_;
    std::optional<max::AdInfo> adInfo_;
};

class MBridgeRevenueManager {
public:
    // Records the report (true), or refuses an incomplete one (warning, false).
    static bool Track(const MBridgeRevenueParamsEntity& params);
    // Every accepted report so far, oldest first.
    static const std::vector<MBridgeRevenueParamsEntity>& Journal();
};

// Forgets both journals and the initialisation.
void ResetForTests();

}  // namespace sdk::mintegral
