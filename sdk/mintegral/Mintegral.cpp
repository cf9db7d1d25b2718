// Mintegral stand-in: the data-bridge and revenue journals, with masked log lines.
#include "sdk/mintegral/Mintegral.h"

#include <cstdio>
#include <utility>

#include "engine/core/Log.h"

namespace sdk::mintegral {
namespace {

// Both managers work on one process-wide state that holds two journals. InitSDK fills the first,
// and being initialised means no more than that this journal is not empty. A revenue entity
// gathers its values before Track checks them, copies the entity into the second journal and logs
// it. Track does not ask whether InitSDK ran, so the two need no order.
struct SdkState {
    std::vector<MBridgeSDKManager::InitRecord> inits;
    std::vector<MBridgeRevenueParamsEntity> revenues;
};

SdkState& State() {
    static SdkState state;
    return state;
}

}  // namespace

void MBridgeSDKManager::InitSDK(const std::string& appId, const std::string& appKey) {
    State().inits.push_back({appId, appKey});
    engine::Log::Info("Mintegral: data bridge initialised for app " + common::Mask(appId) +
                      " with key " + common::Mask(appKey));
}

bool MBridgeSDKManager::IsInitialized() {
    return !State().inits.empty();
}

const std::vector<MBridgeSDKManager::InitRecord>& MBridgeSDKManager::InitJournal() {
    return State().inits;
}

MBridgeRevenueParamsEntity::MBridgeRevenueParamsEntity(std::string attributionPlatformName,
                                                       std::string attributionUserId)
    : platformName_(std::move(attributionPlatformName)), userId_(std::move(attributionUserId)) {}

void MBridgeRevenueParamsEntity::SetMaxAdInfo(const max::AdInfo& adInfo) {
    adInfo_ = adInfo;
}

bool MBridgeRevenueManager::Track(const MBridgeRevenueParamsEntity& params) {
    // An entity on which SetMaxAdInfo was not called holds an empty optional and stops here, which
    // keeps the dereference below valid.
    if (params.AttributionPlatformName().empty() || params.AttributionUserId().empty() ||
        !params.MaxAdInfo()) {
        engine::Log::Warning(
            "Mintegral: revenue report dropped, it needs an attribution platform, a user id and "
            "the ad information");
        return false;
    }
    State().revenues.push_back(params);
    const max::AdInfo& info = *params.MaxAdInfo();
    char revenue[32];
    // Six decimals keep the small revenue of a single impression visible: 0.00123 is logged as
    // 0.001230.
    std::snprintf(revenue, sizeof revenue, "%.6f", info.revenue);
    engine::Log::Info("Mintegral: revenue " + std::string(revenue) + " USD tracked for " +
                      info.adFormat + " from " + info.networkName + " (ad unit " +
                      common::Mask(info.adUnitIdentifier) + ", " +
                      params.AttributionPlatformName() + " user " +
                      common::Mask(params.AttributionUserId()) + ")");
    return true;
}

const std::vector<MBridgeRevenueParamsEntity>& MBridgeRevenueManager::Journal() {
    return State().revenues;
}

void ResetForTests() {
    // The journals are emptied in place: references got from InitJournal or Journal stay valid,
    // but references to their elements do not.
    State() = SdkState{};
}

}  // namespace sdk::mintegral
