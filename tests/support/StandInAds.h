// Puts the ad and analytics SDK stand-ins into a quick, repeatable state for one test, and back
// to their defaults when it ends, so no delivery, MAX state or ad-server override leaks from one
// test into the next; and starts a MAX manager with a rewarded video ready, for the screens that
// offer one.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Application.h"
#include "game/ads/FakeAdNetwork.h"
#include "game/ads/MaxMediationManager.h"
#include "game/ads/ServerCommunicator.h"
#include "game/ads/ZentariAds.h"
#include "sdk/common/AdSimulator.h"
#include "sdk/common/TestAdScreens.h"
#include "sdk/max/MaxSdk.h"
#include "sdk/mintegral/Mintegral.h"
#include "sdk/solarengine/SolarEngine.h"

namespace testsupport::standinads {

// Ads that answer on the next frame and rewarded videos that count down for half a second.
inline sdk::common::AdSimulation Quick() {
    sdk::common::AdSimulation quick;
    quick.latencyFrames = 1;
    quick.rewardedSeconds = 0.5f;
    return quick;
}

// Nothing in delivery; MAX, Mintegral and SolarEngine as after a launch; no adapters
// registered with the mediation controller.
inline void ResetSdks() {
    sdk::common::AdDelivery::CancelAll();
    sdk::max::MaxSdk::ResetForTests();
    sdk::mintegral::ResetForTests();
    sdk::solarengine::SolarEngine::ResetForTests();
    game::ZentariStudio::ZentariAds::ClearAdapterRegistrations();
}

// The stand-ins reset and answering as `simulation` says, the network reachable and no
// ad-configuration server, so ZentariAds keeps the configuration the test authored.
inline void Prepare(const sdk::common::AdSimulation& simulation) {
    ResetSdks();
    sdk::common::AdSimulation::Configure(simulation);
    engine::Application::SetReachabilityOverride(
        engine::NetworkReachability::ReachableViaLocalAreaNetwork);
    game::ZentariStudio::ServerCommunicator::SetLinkBaseOverride(std::string());
}

// Undoes Prepare: the stand-ins reset, the default simulation, the real reachability and the
// configured server address. Call it after the test's engine is gone.
inline void Restore() {
    ResetSdks();
    sdk::common::AdSimulation::Configure(sdk::common::AdSimulation{});
    game::ZentariStudio::ServerCommunicator::SetLinkBaseOverride(std::nullopt);
    engine::Application::SetReachabilityOverride(std::nullopt);
}

// A MAX manager with a rewarded video loaded (and ZentariAds behind it, its AdMob network the
// fake adapter), run past its three-second start-up, on stand-ins prepared as Quick(): a reward
// comes after 0.5 s of countdown. Undo with Restore() after the engine is gone.
inline game::MaxMediationManager& StartMaxWithRewardedVideo(engine::Engine& frames) {
    using namespace game::ZentariStudio;
    Prepare(Quick());
    sdk::max::MaxSdk::Configure(Quick());
    ZentariAds::RegisterAdapter<FakeAdNetwork>("Admob");
    auto* ads = engine::GameObject::Create("Ads")->AddComponent<ZentariAds>();
    ads->placements = {Placement{.name = PlacementName::Gameplay,
                                 .rewardedVideoAdSequence = {RewardedVideoAdNetwork::Admob}}};
    auto* max = engine::GameObject::Create("Max")->AddComponent<game::MaxMediationManager>();
    max->RewardedAdUnitId = "rewarded-unit";
    max->InterstitialAdUnitId = "inter-unit";
    frames.RunSeconds(3.1);
    EXPECT_TRUE(max->IsRewardedVideoLoaded());
    return *max;
}

// Watches the rewarded video on screen to its end and closes it.
inline void WatchShowingVideo(engine::Engine& frames) {
    sdk::common::TestAdScreen* screen = sdk::common::TestAdScreen::Showing();
    ASSERT_NE(screen, nullptr) << "no video on screen";
    screen->FinishCountdown();
    frames.RunFrames(2);
    if (sdk::common::TestAdScreen* still = sdk::common::TestAdScreen::Showing()) still->Close();
    frames.RunFrames(2);
}

}  // namespace testsupport::standinads
