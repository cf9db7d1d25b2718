// What the ad SDK stand-ins put on screen, built with the engine's UI toolkit so the same
// objects exist with and without a window: the full-screen test ad (interstitial, app-open and
// rewarded, the last with a real-time countdown, a seconds label and a progress bar) on a canvas
// that sorts above the game's, and the labelled banner / MREC boxes at the nine anchor points.
// The SDKs turn the screens' events into their own notifications; tests click the buttons with
// engine::Input::FeedPointer or use the hooks (Close, ClickAd, FinishCountdown).
#pragma once

#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"

namespace sdk::common {

// Sorting orders above any game canvas: full-screen ads cover banners, banners cover the game.
inline constexpr int kFullScreenAdSortingOrder = 32000;
inline constexpr int kAdBoxSortingOrder = 31000;

enum class FullScreenKind { Interstitial, AppOpen, Rewarded };

class TestAdScreen final : public engine::Component {
public:
    struct Options {
        FullScreenKind kind = FullScreenKind::Interstitial;
        std::string network;     // "AdMob", "AppLovin" ...
        std::string formatName;  // "Interstitial", "Rewarded" ...
        float rewardSeconds = 5.0f;
        bool canSkip = true;
    };

    // Called once each; onClosed gets whether the reward was granted before closing.
    std::function<void()> onClicked;
    std::function<void()> onRewarded;
    std::function<void(bool rewarded)> onClosed;

    // Opens the screen on its own canvas. Only one is open at a time (Showing()).
    static TestAdScreen* Open(const Options& options);
    // The open screen, or null.
    static TestAdScreen* Showing();

    // Closes the screen (as the close button does): onClosed, then the canvas goes away.
    void Close();
    // A tap on the ad's body (as tapping it does): onClicked.
    void ClickAd();
    // Runs the rewarded countdown out at once (grants the reward).
    void FinishCountdown();

    bool IsCountingDown() const;
    bool Rewarded() const { return rewarded_; }
    float SecondsLeft() const { return secondsLeft_; }
    const Options& GetOptions() const { return options_; }
    engine::Button* CloseButton() const { return closeButton_.Get(); }
    engine::Button* Body() const { return body_.Get(); }
    engine::Text* Title() const { return title_.Get(); }
    // Rewarded only (null otherwise).
    engine::Text* SecondsLabel() const { return secondsLabel_.Get(); }
    engine::Image* ProgressBar() const { return progress_.Get(); }

    void Update() override;
    void OnDestroy() override;

private:
    void Refresh();
    Options options_;
    float secondsLeft_ = 0;
    bool rewarded_ = false;
    bool closed_ = false;
    engine::Ref<engine::Button> closeButton_;
    engine::Ref<engine::Button> body_;
    engine::Ref<engine::Text> title_;
    engine::Ref<engine::Text> secondsLabel_;
    engine::Ref<engine::Image> progress_;
};

// Where a banner or MREC box sits on the screen.
enum class BoxAnchor {
    TopLeft,
    TopCenter,
    TopRight,
    CenterLeft,
    Center,
    CenterRight,
    BottomLeft,
    BottomCenter,
    BottomRight
};

// A banner or MREC: a labelled box of width x height density-independent units (one unit is
// 1/360 of the screen's shorter side, as on a phone in either orientation), "Test banner
// 320x50". A width of 0 spans the
// screen. Tapping it calls onClicked.
class TestAdBox final : public engine::Component {
public:
    std::function<void()> onClicked;

    static TestAdBox* Open(const std::string& label, int width, int height, BoxAnchor anchor);
    void SetVisible(bool visible);
    bool IsVisible() const;
    // Removes the box (at the end of the frame, like every destruction).
    void Close();
    void ClickAd();
    engine::Button* Body() const { return body_.Get(); }
    engine::Text* Label() const { return label_.Get(); }
    BoxAnchor Anchor() const { return anchor_; }

private:
    engine::Ref<engine::Button> body_;
    engine::Ref<engine::Text> label_;
    BoxAnchor anchor_ = BoxAnchor::TopCenter;
};

}  // namespace sdk::common
