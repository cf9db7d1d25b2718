// The ad services a level needs to offer rewarded videos and interstitials: the MAX manager that
// serves them (with SolarEngine, which it starts) and the ad-loading notice's panel. The
// mediation controller (ZentariAds) is left to the start-up screens: it fetches the ad
// configuration from a server, which a build without one reports as an error. Each is a
// persistent singleton: the first copies survive scene loads and later copies remove themselves.
#pragma once

namespace content {

void BuildAdServices();

}  // namespace content
