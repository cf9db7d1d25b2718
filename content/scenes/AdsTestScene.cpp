// "AdsTest": the ad test scene. It holds the shared services, the ZentariAds controller, the
// MAX manager with SolarEngine reporting and the ad-loading notice, every ad stand-in set to
// fill every load, and two consoles: one for ZentariAds (placement index, show mechanism, a
// button per operation and one that pushes its configuration to the ad-configuration server) and
// one for the MAX manager. "Rewarded For Coins" is a screen's caller
// side of a rewarded video: it toasts the reward only when the video was watched to the end,
// and toasts that no video is available when MAX has none ready.
#include "content/BuildList.h"
#include "content/prefabs/AdServices.h"
#include "content/prefabs/SharedServices.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiFactory.h"
#include "game/ads/AdLoadingNotifier.h"
#include "game/ads/Demo.h"
#include "game/ads/MaxMediationDemo.h"
#include "game/ads/MaxMediationManager.h"
#include "game/ads/ZentariAds.h"
#include "game/services/Toaster.h"

namespace content {
namespace {

using namespace engine;
using game::ZentariStudio::ZentariAds;

const Color kZentariColour{0.6f, 0.78f, 0.98f};
const Color kMaxColour{0.98f, 0.72f, 0.55f};
const Color kCallerColour{0.6f, 0.9f, 0.6f};

Button* AddButton(Transform* root, const std::string& name, const std::string& label, Color colour,
                  float x, float y, std::function<void()> onClick) {
    Button* button = UiFactory::CreateButton(root, name, label, colour);
    UiFactory::RectOf(*button).Place({0.5f, 1.0f}, {x, y}, {330, 60});
    button->onClick.AddPersistentListener(std::move(onClick));
    return button;
}

// Every stand-in fills every load; rewarded videos run 5 s and may be closed early (no reward).
void BuildAdsTestServices() {
    using namespace game::ZentariStudio;
    ZentariAds* ads = BuildMediationController();
    ads->useTestAds = true;
    ads->placements = {Placement{.name = PlacementName::Gameplay,
                                 .bannerAd = BannerAdNetwork::Admob,
                                 .bannerAdPosition = AdPosition::Bottom,
                                 .interstitialAdSequence = {InterstitialAdNetwork::Admob},
                                 .rewardedVideoAdSequence = {RewardedVideoAdNetwork::Admob},
                                 .mrecAd = MRECAdNetwork::Admob,
                                 .mrecAdPosition = AdPosition::Bottom}};

    BuildMaxMediation("ads-test-");
}

void BuildConsoles() {
    Canvas* canvas = UiFactory::CreateCanvas("Ads Console Canvas", 0, {720, 1280}, 0.5f);
    Transform* root = &canvas->GetTransform();

    Text* title = UiFactory::CreateText(root, "Title", "<b>Ads test</b>", 44);
    title->color = Color(0.15f, 0.1f, 0.3f);
    UiFactory::RectOf(*title).Place({0.5f, 1.0f}, {0, -50}, {680, 70});

    // ZentariAds console, left column.
    const float left = -178, right = 178;
    Text* zentariHeader = UiFactory::CreateText(root, "Zentari Header", "ZentariAds", 30);
    zentariHeader->color = Color(0.1f, 0.25f, 0.5f);
    UiFactory::RectOf(*zentariHeader).Place({0.5f, 1.0f}, {left, -110}, {330, 50});
    InputField* index = UiFactory::CreateInputField(root, "Placement Index", "placement index");
    index->text = "0";
    UiFactory::RectOf(*index).Place({0.5f, 1.0f}, {left, -170}, {330, 60});
    Dropdown* mechanism =
        UiFactory::CreateDropdown(root, "Show Mechanism", {"Priority", "RoundRobin"});
    UiFactory::RectOf(*mechanism).Place({0.5f, 1.0f}, {left, -240}, {330, 60});

    auto* demo = GameObject::Create("Demo")->AddComponent<game::ZentariStudio::Demo>();
    demo->sceneIndexInput = index;
    demo->adShowMechanismDropdown = mechanism;
    Ref<game::ZentariStudio::Demo> demoRef = demo;
    using DemoOp = void (game::ZentariStudio::Demo::*)();
    const std::pair<const char*, DemoOp> zentariButtons[] = {
        {"Show Banner", &game::ZentariStudio::Demo::ShowBanner},
        {"Hide Banner", &game::ZentariStudio::Demo::HideBanner},
        {"Destroy Banner", &game::ZentariStudio::Demo::DestroyBanner},
        {"Show Interstitial", &game::ZentariStudio::Demo::ShowInterstitial},
        {"Load Rewarded", &game::ZentariStudio::Demo::LoadRewarded},
        {"Show Rewarded", &game::ZentariStudio::Demo::ShowRewarded},
        {"Show App Open", &game::ZentariStudio::Demo::ShowAppOpen},
        {"Show MREC", &game::ZentariStudio::Demo::ShowMREC},
        {"Hide MREC", &game::ZentariStudio::Demo::HideMREC},
        {"Destroy MREC", &game::ZentariStudio::Demo::DestroyMREC},
        {"Load Scene", &game::ZentariStudio::Demo::LoadScene},
        {"Sync App", &game::ZentariStudio::Demo::SyncApp},
    };
    float y = -310;
    for (const auto& [label, op] : zentariButtons) {
        AddButton(root, std::string("Zentari ") + label, label, kZentariColour, left, y,
                  [demoRef, op = op] {
                      if (auto* d = demoRef.Get()) (d->*op)();
                  });
        y -= 72;
    }

    // MAX console, right column.
    Text* maxHeader = UiFactory::CreateText(root, "Max Header", "MAX", 30);
    maxHeader->color = Color(0.5f, 0.25f, 0.1f);
    UiFactory::RectOf(*maxHeader).Place({0.5f, 1.0f}, {right, -110}, {330, 50});
    auto* console = GameObject::Create("MaxMediationDemo")->AddComponent<game::MaxMediationDemo>();
    Ref<game::MaxMediationDemo> consoleRef = console;
    using MaxOp = void (game::MaxMediationDemo::*)();
    const std::pair<const char*, MaxOp> maxButtons[] = {
        {"Show Banner", &game::MaxMediationDemo::ShowBanner},
        {"Hide Banner", &game::MaxMediationDemo::HideBanner},
        {"Destroy Banner", &game::MaxMediationDemo::DestroyBanner},
        {"Show App Open", &game::MaxMediationDemo::ShowAppOpen},
        {"Show Interstitial", &game::MaxMediationDemo::ShowInterstitial},
        {"Show Rewarded", &game::MaxMediationDemo::ShowRewarded},
        {"Show MREC", &game::MaxMediationDemo::ShowMrec},
        {"Destroy MREC", &game::MaxMediationDemo::DestroyMrec},
    };
    y = -170;
    for (const auto& [label, op] : maxButtons) {
        AddButton(root, std::string("Max ") + label, label, kMaxColour, right, y,
                  [consoleRef, op = op] {
                      if (auto* c = consoleRef.Get()) (c->*op)();
                  });
        y -= 72;
    }

    // A screen's side of the two full-screen flows.
    AddButton(root, "Rewarded For Coins", "Watch for 10 coins", kCallerColour, right, y - 30, [] {
        game::MaxMediationManager& max = game::MaxMediationManager::Instance();
        game::Toaster* toaster = game::Toaster::Instance.Get();
        if (!max.IsRewardedVideoLoaded()) {
            if (toaster)
                toaster->ShowToast(game::Toaster::ToastType::WARNING,
                                   "No video is available right now. Try again later!", 1.5f);
            return;
        }
        max.ShowRewardedVideo([] {
            if (auto* t = game::Toaster::Instance.Get())
                t->ShowToast(game::Toaster::ToastType::SUCCESS, "Reward granted: 10 coins!", 1.5f);
        });
    });
    AddButton(root, "Interstitial With Notice", "Interstitial + notice", kCallerColour, right,
              y - 102,
              [] { game::AdLoadingNotifier::Instance().ShowAdLoadingPanelWithAd(1.0f, true); });
}

}  // namespace

void BuildAdsTestScene() {
    BuildSharedServices();
    // How the test ads fill is the run's choice (the ad settings file, --ad-fill, --ad-fail).
    GameObject* cameraObject = GameObject::Create("Main Camera");
    cameraObject->AddComponent<Camera>()->clearColor = Color(0.93f, 0.9f, 0.97f, 1.0f);

    BuildAdsTestServices();
    BuildAdLoadingNotice(1000);
    BuildConsoles();
}

}  // namespace content
