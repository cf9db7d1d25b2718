// Builds the store page addresses from the configured hosts.
#include "game/screens/StorePages.h"

#include "engine/core/Log.h"
#include "engine/platform/Application.h"

namespace game {

StoreHosts& StorePageHosts() {
    // Built on the first call and shared by all later ones; the reference is mutable, so a host
    // changed through it shows in each address built afterwards.
    static StoreHosts hosts;
    return hosts;
}

std::string AndroidDetailsPageUrl(std::string_view bundleId) {
    return "https://" + StorePageHosts().androidHost +
           "/store/apps/details?id=" + std::string(bundleId);
}

std::string AndroidDetailsPageUrl() {
    return AndroidDetailsPageUrl(Application::BundleIdentifier());
}

std::string IosReviewPageUrl(std::string_view appleId) {
    if (appleId.empty()) {
        Log::Error("StorePages: no iOS app id is set; the review page cannot be opened.");
        return {};
    }
    // Only the bare id belongs in appleId, since the id prefix is added here: 123 becomes id123.
    return "https://" + StorePageHosts().iosHost + "/us/app/appName/id" + std::string(appleId) +
           "?mt=8&action=write-review";
}

}  // namespace game
