// A fixture for the front-end screens' tests: a fresh data folder, save record and session (and
// the record as its file holds it), the game-time scale at 1, silent sound (and the clicks
// heard), the shared services (sound controller, fader, toaster) as the scenes build them, and
// on demand a mediation controller whose AdMob network is a fake adapter recording every call
// (placements MainMenu and Gameplay, network reachable, no configuration server). Tests reach
// the fake through Ads().
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>

#include "content/prefabs/SharedServices.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/platform/Application.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/render/DrawList2D.h"
#include "engine/time/Time.h"
#include "engine/ui/UiSystem.h"
#include "game/ads/FakeAdNetwork.h"
#include "game/ads/ServerCommunicator.h"
#include "game/ads/ZentariAds.h"
#include "game/state/GameDataManager.h"
#include "game/state/GameManager.h"
#include "support/EngineFixture.h"

namespace testsupport {

class ScreenTest : public EngineTest {
protected:
    ScreenTest() {
        std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        for (char& ch : test)
            if (ch == '/') ch = '_';
        folder_ = std::filesystem::temp_directory_path() /
                  ("schoolday-screens-" + std::to_string(::getpid()) + "-" + test);
        std::filesystem::remove_all(folder_);
        engine::DataFolder::SetOverride(folder_);
        engine::PlayerPrefs::SetPath({});
        game::GameDataManager::ResetForTests();
        game::GameManager::ResetForNewSession();
        engine::AudioDevice::Select(engine::AudioBackend::Silent);
        engine::Time::SetTimeScale(1);
        engine::Input::Reset();
        engine::UiSystem::Install();
        wasHeadless_ = engine::Application::Headless();
        engine::Application::SetHeadless(true);
    }
    void TearDown() override {
        EngineTest::TearDown();
        engine::Overlay2D::SetProvider(nullptr);
        game::ZentariStudio::ZentariAds::ClearAdapterRegistrations();
        game::ZentariStudio::ServerCommunicator::SetLinkBaseOverride(std::nullopt);
        engine::Application::SetReachabilityOverride(std::nullopt);
        engine::Application::SetHeadless(wasHeadless_);
        engine::Input::Reset();
        engine::Time::SetTimeScale(1);
        game::GameDataManager::ResetForTests();
        game::GameManager::ResetForNewSession();
        engine::DataFolder::SetOverride({});
        engine::PlayerPrefs::SetPath({});
        std::filesystem::remove_all(folder_);
    }

    static game::GameData& Saved() { return game::GameDataManager::Instance().gameData; }
    // The record as the save file holds it; the live record stays as it is.
    static game::GameData FromFile() {
        const game::GameData live = Saved();
        game::GameDataManager::ResetForTests();
        const game::GameData file = Saved();
        Saved() = live;
        return file;
    }
    // How often the button click was heard since the journal was last cleared.
    static int Clicks() {
        int n = 0;
        for (const engine::AudioPlayRecord& r : engine::AudioDevice::Current().Journal())
            n += r.clip == "button_click";
        return n;
    }
    void RunSeconds(double seconds) { Run(static_cast<int>(seconds * 60.0 + 0.5)); }
    static const std::string& ActiveScene() {
        return engine::SceneManager::GetActiveScene().Name();
    }

    // The sound controller, fader and toaster, once the frame they wake in has run.
    void BuildServices() {
        content::BuildSharedServices();
        Run(1);
    }

    // A started mediation controller whose AdMob network is a fake adapter.
    game::ZentariStudio::FakeAdNetwork& StartFakeAds() {
        using namespace game::ZentariStudio;
        engine::Application::SetReachabilityOverride(
            engine::NetworkReachability::ReachableViaLocalAreaNetwork);
        ServerCommunicator::SetLinkBaseOverride(std::string());
        ZentariAds::ClearAdapterRegistrations();
        ZentariAds::RegisterAdapter<FakeAdNetwork>("Admob");
        auto* ads = engine::GameObject::Create("ZentariAds")->AddComponent<ZentariAds>();
        auto menu = Placement{.name = PlacementName::MainMenu,
                              .bannerAd = BannerAdNetwork::Admob,
                              .bannerAdPosition = AdPosition::Bottom,
                              .mrecAd = MRECAdNetwork::Admob,
                              .mrecAdPosition = AdPosition::Top};
        ads->placements = {menu, Placement{.name = PlacementName::Gameplay}};
        ads->appOpenAd = AppOpenAdNetwork::Admob;
        Run(1);
        return Ads();
    }
    static game::ZentariStudio::FakeAdNetwork& Ads() {
        auto* fake = game::ZentariStudio::ZentariAds::Instance()
                         .FindAdnetworkFromNetworksList<game::ZentariStudio::FakeAdNetwork>();
        EXPECT_NE(fake, nullptr);
        return *fake;
    }
    // Plays of `clip` heard so far (the silent device's journal), on the channel object named
    // `channel` when one is given ("PlayerAudioSource", "ShortAudioSource" ...).
    static int Plays(const std::shared_ptr<engine::AudioClip>& clip,
                     const std::string& channel = {}) {
        int plays = 0;
        for (const engine::AudioPlayRecord& r : engine::AudioDevice::Current().Journal())
            if (clip && r.clip == clip->Name() && (channel.empty() || r.source == channel)) ++plays;
        return plays;
    }
    static int Calls(const std::string& call) {
        int n = 0;
        for (const std::string& c : Ads().calls) n += c == call;
        return n;
    }

    std::filesystem::path folder_;

private:
    bool wasHeadless_ = false;
};

}  // namespace testsupport
