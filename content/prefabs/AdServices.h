// The ad services: the mediation controller (ZentariAds), which the boot starts first, the MAX
// manager that serves the screens' rewarded videos and interstitials (with SolarEngine, which it
// starts) and the ad-loading notice's panel. Each is a persistent singleton: the first copies
// survive scene loads and later copies remove themselves.
#pragma once

#include <string>

namespace game::ZentariStudio {
class ZentariAds;
}

namespace content {

// The mediation controller as this build ships it: app name, bundle identifier, store id,
// platform and network ids from the ad settings (which also hold the server address it fetches
// its configuration from), AdMob for app-open ads and for the interstitials and rewarded videos
// of placement Gameplay, the placement the MAX manager falls back to. It starts up (configuration
// fetch, blocking for up to 4 s, then its adapters) on its first frame; the boot calls this
// before anything else asks for ads. Returns the new component, which removes itself when a
// controller already exists.
game::ZentariStudio::ZentariAds* BuildMediationController();

// SolarEngine and the MAX manager, with the units of the build's ad settings; a format the
// settings name no unit for gets the test unit "<testUnitPrefix>banner" (… "interstitial",
// "rewarded", "mrec"), so every format has a unit of its own.
void BuildMaxMediation(const std::string& testUnitPrefix = "test-");
// The full-screen "Loading ad..." panel ("Ad Loading Panel"), hidden until used, on a canvas of
// that sorting order that carries the AdLoadingNotifier.
void BuildAdLoadingNotice(int sortingOrder = 950);
// All three, as a level wants them; a scene played on its own (--scene) thus still has a
// configured controller.
void BuildAdServices();

}  // namespace content
