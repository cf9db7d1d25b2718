// Demo: the ZentariAds console's button operations and the typed placement index check.
#include "game/ads/Demo.h"

#include <charconv>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "game/ads/ZentariAds.h"

namespace game::ZentariStudio {

// Turns each console button press into a call on the ZentariAds instance. The per-placement
// operations first pass the typed text through TypedPlacementIndex, and an empty optional ends
// them there; loading a rewarded video, the app-open ad, scene loading and the configuration push
// skip that check. The mechanism picked in the drop-down is written straight to the controller, so
// the console keeps no copy.
void Demo::Start() {
    Dropdown* dropdown = adShowMechanismDropdown.Get();
    if (!dropdown) return;
    dropdown->onValueChanged.AddListener([](int option) {
        ZentariAds& ads = ZentariAds::Instance();
        ads.adShowMechanism = static_cast<AdShowMechanism>(option);
        Log::Info(ToString(ads.adShowMechanism));
    });
}

std::string Demo::InputText() const {
    // A missing input field reads as an empty string, which TypedPlacementIndex then refuses like
    // any other bad text.
    const InputField* input = sceneIndexInput.Get();
    return input ? input->text : std::string();
}

std::optional<int> Demo::TypedPlacementIndex() const {
    const std::string text = InputText();
    const int count = static_cast<int>(ZentariAds::Instance().placements.size());
    int index = -1;
    const char* end = text.data() + text.size();
    // from_chars skips no blanks and takes no plus sign, so " 3" and "+3" fail. For "12a" it
    // parses 12 but stops at the "a", which the comparison of last with end catches; a number too
    // big for int comes back as an error.
    const auto [last, error] = std::from_chars(text.data(), end, index);
    // With three placements "2" passes and "3" is refused; with none, every number is refused.
    if (text.empty() || error != std::errc() || last != end || index < 0 || index >= count) {
        Log::Error("Demo: \"" + text + "\" is not a placement index" +
                   (count > 0 ? " (0 to " + std::to_string(count - 1) + ")"
                              : " (there are no placements)"));
        return std::nullopt;
    }
    return index;
}

void Demo::ShowBanner() {
    if (auto index = TypedPlacementIndex()) ZentariAds::Instance().ShowBanner(*index);
}
void Demo::HideBanner() {
    if (auto index = TypedPlacementIndex()) ZentariAds::Instance().HideBanner(*index);
}
void Demo::DestroyBanner() {
    if (auto index = TypedPlacementIndex()) ZentariAds::Instance().DestroyBanner(*index);
}
void Demo::ShowInterstitial() {
    if (auto index = TypedPlacementIndex()) ZentariAds::Instance().ShowInterstitial(*index);
}
void Demo::LoadRewarded() {
    ZentariAds::Instance().LoadRewardedVideo();
}
void Demo::ShowRewarded() {
    if (auto index = TypedPlacementIndex())
        ZentariAds::Instance().ShowRewardedVideo(
            *index, [] { Log::Info("Rewarded Video Completed! Here is the Reward!"); });
}
void Demo::ShowAppOpen() {
    ZentariAds::Instance().ShowAppOpenAd();
}
void Demo::ShowMREC() {
    if (auto index = TypedPlacementIndex()) ZentariAds::Instance().ShowMREC(*index);
}
void Demo::HideMREC() {
    if (auto index = TypedPlacementIndex()) ZentariAds::Instance().HideMREC(*index);
}
void Demo::DestroyMREC() {
    if (auto index = TypedPlacementIndex()) ZentariAds::Instance().DestroyMREC(*index);
}
void Demo::LoadScene() {
    SceneManager::LoadScene(InputText());
}
void Demo::SyncApp() {
    if (ZentariAds::Instance().SyncApp().empty())
        Log::Error("Demo: the configuration push got no answer from the ad-configuration server");
}

}  // namespace game::ZentariStudio
