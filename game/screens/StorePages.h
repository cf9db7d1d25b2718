// Addresses of the app's pages on the two app stores: the Android store's details page and the
// iOS store's review page. The store hosts live here as process-wide settings, so every screen
// that sends the player to a store page (the rate-us dialog, the level controller's rate
// button) opens the same address.
#pragma once

#include <string>
#include <string_view>

#include "game/Common.h"

namespace game {

struct StoreHosts {
    // Host of the Android store's details pages.
    std::string androidHost = "play.google.com";
    // Host of the iOS store's app pages.
    std::string iosHost = "apps.apple.com";
};

// The hosts in use; change them at start-up (or in tests) to point the pages elsewhere.
StoreHosts& StorePageHosts();

// "https://<androidHost>/store/apps/details?id=<bundleId>".
std::string AndroidDetailsPageUrl(std::string_view bundleId);
// The details page of this app (engine::Application's bundle identifier).
std::string AndroidDetailsPageUrl();
// "https://<iosHost>/us/app/appName/id<appleId>?mt=8&action=write-review"; an empty appleId
// logs an error and gives an empty address.
std::string IosReviewPageUrl(std::string_view appleId);

}  // namespace game
