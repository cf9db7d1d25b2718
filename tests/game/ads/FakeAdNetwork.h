// An ad-network adapter for the mediation controller's tests: it reports whatever loaded state a
// test sets, records every call it receives (with the game time of Init), can be told to throw
// from any group of operations, and lets a test play the reward of the video it was shown with.
// SecondFakeAdNetwork is a distinct adapter class for tests that need two networks.
#pragma once

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/time/Time.h"
#include "game/ads/AdNetworkBase.h"

namespace game::ZentariStudio {

class FakeAdNetwork : public AdNetworkBase {
public:
    bool interstitialLoaded = false;
    bool rewardedLoaded = false;
    bool appOpenLoaded = false;
    bool throwOnInit = false;
    bool throwOnShow = false;
    bool throwOnLoad = false;
    bool throwOnQuery = false;
    bool throwOnHide = false;

    std::vector<std::string> calls;
    double initTime = -1;
    // What the controller assigned (through the registration's id hook).
    std::string bannerId, interstitialId, rewardedId, appOpenId, mrecId;
    bool testMode = false;

    std::string FullTypeName() const override { return "ZentariStudio.FakeAdNetwork"; }

    void Init() override {
        calls.push_back("Init");
        initTime = engine::Time::GameTimeAsDouble();
        if (throwOnInit) throw std::runtime_error("init failed");
    }
    void ShowBanner(int id) override { Record("ShowBanner " + std::to_string(id)); }
    void ShowBanner(int id, BannerAdSize size, AdPosition position, bool collapsible) override {
        Record("ShowBanner " + std::to_string(id) + " " + ToString(size) + " " +
                   ToString(position) + (collapsible ? " collapsible" : ""),
               throwOnShow);
    }
    void HideBanner(int id) override { Record("HideBanner " + std::to_string(id), throwOnHide); }
    void DestroyBanner(int id) override {
        Record("DestroyBanner " + std::to_string(id), throwOnHide);
    }
    void LoadInterstitial() override { Record("LoadInterstitial", throwOnLoad); }
    void ShowInterstitial() override { Record("ShowInterstitial", throwOnShow); }
    bool IsInterstitialLoaded() override { return Query(interstitialLoaded); }
    void LoadRewardedVideo() override { Record("LoadRewardedVideo", throwOnLoad); }
    void ShowRewardedVideo() override { Record("ShowRewardedVideo", throwOnShow); }
    void ShowRewardedVideo(std::function<void()> onVideoComplete) override {
        Record(onVideoComplete ? "ShowRewardedVideo callback" : "ShowRewardedVideo no-callback",
               throwOnShow);
        OnRewarded = std::move(onVideoComplete);
    }
    bool IsRewardedVideoLoaded() override { return Query(rewardedLoaded); }
    bool IsAppOpenAdLoaded() override { return Query(appOpenLoaded); }
    void ShowAppOpenAd() override { Record("ShowAppOpenAd", throwOnShow); }
    void ShowMREC(AdPosition position) override {
        Record("ShowMREC " + ToString(position), throwOnShow);
    }
    void HideMREC() override { Record("HideMREC", throwOnHide); }
    void DestroyMREC() override { Record("DestroyMREC", throwOnHide); }

    // The user earned the reward of the video being shown.
    void Reward() {
        if (OnRewarded) OnRewarded();
    }

private:
    void Record(std::string call, bool fail = false) {
        calls.push_back(std::move(call));
        if (fail) throw std::runtime_error("adapter failed");
    }
    bool Query(bool answer) {
        if (throwOnQuery) throw std::runtime_error("query failed");
        return answer;
    }
};

class SecondFakeAdNetwork : public FakeAdNetwork {
public:
    std::string FullTypeName() const override { return "ZentariStudio.SecondFakeAdNetwork"; }
};

}  // namespace game::ZentariStudio
