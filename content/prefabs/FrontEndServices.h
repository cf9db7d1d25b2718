// The run-wide pieces the front end builds before the menus: analytics with the stall watchdog,
// the connectivity watcher with its no-network panel, and the second banner. Each survives scene
// loads; building one again while it exists adds nothing.
#pragma once

namespace content {

// Firebase analytics and the stall watchdog ("Analytics"), unless they already exist.
void BuildAnalytics();
// The connectivity watcher on a canvas of its own ("CheckInternetConnection"), holding the
// hidden no-network panel ("NoNetworkPanel") with "RetryButton" and "QuitButton". A copy built
// while one exists removes itself.
void BuildConnectivityWatcher();
// The second banner, at the top (the menu banner is at the bottom); its ad unit is the build's
// AdMob banner unit from the ad settings. A copy built while one exists removes itself.
void BuildExtraBanner();

}  // namespace content
