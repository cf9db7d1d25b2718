// The splash's timed bar and its ad start-up sequence.
#include "game/screens/SplashScreen.h"

#include <cmath>

#include "engine/core/Scene.h"
#include "engine/time/Time.h"
#include "engine/tween/TweenManager.h"
#include "game/ads/ExtraBannerAd.h"
#include "game/ads/MaxMediationManager.h"
#include "game/ads/ZentariAds.h"
#include "game/level/LevelServices.h"

namespace game {

using ZentariStudio::ExtraBannerAd;
using ZentariStudio::PlacementName;
using ZentariStudio::ZentariAds;

// Start launches one coroutine, Boot, that holds the whole start-up sequence. The bar's tween and
// the first wait both last `startingDelay`, so they run side by side, and the ads and the scene
// change follow on timed waits alone. The tween's callbacks turn the fill into the label through
// RoundedPercent.
std::string SplashScreen::RoundedPercent(float percent) {
    // lrint rounds in the floating-point rounding mode, which the game never changes from its
    // default: to the nearest, halves to the even neighbour.
    return std::to_string(std::lrint(percent)) + "%";
}

void SplashScreen::Start() {
    StartCoroutine(Boot());
}

Routine SplashScreen::Boot() {
    Time::SetTimeScale(1);
    Time::SetTargetFrameRate(60);
    if (Image* bar = loadingBar.Get()) {
        Ref<Image> fill = bar;
        Ref<Text> label = loadingPercentage;
        TweenManager::FillTo(bar, 1.0f, startingDelay)
            .SetEase(Ease::Linear)
            .OnUpdate([fill, label] {
                // A fill of 0.426 becomes 42.6 and shows "43%". Both references are tested because
                // either object may be gone by the time the tween calls back.
                if (fill && label) label->text = RoundedPercent(fill->fillAmount * 100.0f);
            })
            .OnComplete([label] {
                if (label) label->text = "100%";
            });
    }
    co_await WaitForSeconds(startingDelay);
    // Each service is looked up when it is needed, not held across a wait; an absent one is
    // skipped without changing the timing.
    if (ZentariAds* ads = level::ExistingService<ZentariAds>())
        ads->ShowBanner(PlacementName::MainMenu);
    co_await WaitForSeconds(1.0f);
    if (ExtraBannerAd* banner = level::ExistingService<ExtraBannerAd>()) banner->ShowBanner();
    co_await WaitForSeconds(1.0f);
    SceneManager::LoadScene(nextSceneName);
    // There is no wait after LoadScene, so these calls follow it directly.
    if (ZentariAds* ads = level::ExistingService<ZentariAds>()) ads->ShowAppOpenAd();
    if (MaxMediationManager* max = level::ExistingService<MaxMediationManager>())
        max->SkipNextAppOpenAdShowCall();
}

}  // namespace game
