// The ad services a screen needs to offer rewarded videos and interstitials: the MAX manager that
// serves them (with SolarEngine, which it starts) and the ad-loading notice's panel. The
// mediation controller (ZentariAds) is left to the screens that configure it: it fetches the ad
// configuration from a server, which a build without one reports as an error. Each is a
// persistent singleton: the first copies survive scene loads and later copies remove themselves.
#pragma once

#include <string>

namespace content {

// SolarEngine and the MAX manager, with the units of the build's ad settings; a format the
// settings name no unit for gets the test unit "<testUnitPrefix>banner" (… "interstitial",
// "rewarded", "mrec"), so every format has a unit of its own.
void BuildMaxMediation(const std::string& testUnitPrefix = "test-");
// The full-screen "Loading ad..." panel ("Ad Loading Panel"), hidden until used, on a canvas of
// that sorting order that carries the AdLoadingNotifier.
void BuildAdLoadingNotice(int sortingOrder = 950);
// Both, as a level wants them.
void BuildAdServices();

}  // namespace content
