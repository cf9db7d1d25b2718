// The full-screen test ad and the banner / MREC boxes, laid out with the engine's UI toolkit.
#include "sdk/common/TestAdScreens.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/time/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiFactory.h"

namespace sdk::common {
namespace {

using engine::Color;
using engine::Vector2;

engine::Ref<TestAdScreen>& ShowingScreen() {
    static engine::Ref<TestAdScreen> screen;
    return screen;
}

// The box units of a banner: 360 across the screen's shorter side.
constexpr float kBoxUnitsAcross = 360.0f;

Vector2 AnchorPoint(BoxAnchor anchor) {
    switch (anchor) {
        case BoxAnchor::TopLeft:
            return {0.0f, 1.0f};
        case BoxAnchor::TopCenter:
            return {0.5f, 1.0f};
        case BoxAnchor::TopRight:
            return {1.0f, 1.0f};
        case BoxAnchor::CenterLeft:
            return {0.0f, 0.5f};
        case BoxAnchor::Center:
            return {0.5f, 0.5f};
        case BoxAnchor::CenterRight:
            return {1.0f, 0.5f};
        case BoxAnchor::BottomLeft:
            return {0.0f, 0.0f};
        case BoxAnchor::BottomCenter:
            return {0.5f, 0.0f};
        case BoxAnchor::BottomRight:
            return {1.0f, 0.0f};
    }
    return {0.5f, 1.0f};
}

// The whole seconds left, rounded up, as the countdown shows them. A countdown longer than nine
// digits (a recording or a setting may ask for up to the largest float, or infinity) shows nine
// nines rather than a number no int can hold.
std::string SecondsLeftCaption(float seconds) {
    constexpr long long kLongestShown = 999'999'999;
    const double shown = std::ceil(static_cast<double>(seconds));
    return std::to_string(shown < kLongestShown ? static_cast<long long>(shown) : kLongestShown) +
           " s";
}

}  // namespace

TestAdScreen* TestAdScreen::Open(const Options& options) {
    engine::Canvas* canvas =
        engine::UiFactory::CreateCanvas("TestAdScreen", kFullScreenAdSortingOrder);
    engine::GameObject& root = canvas->GetGameObject();
    engine::DontDestroyOnLoad(&root);
    auto* screen = root.AddComponent<TestAdScreen>();
    screen->options_ = options;
    screen->secondsLeft_ =
        options.kind == FullScreenKind::Rewarded ? std::max(0.0f, options.rewardSeconds) : 0.0f;
    engine::Transform* parent = &root.GetTransform();

    // The backdrop catches every touch, so the game under the ad cannot be played through it.
    engine::Image* backdrop =
        engine::UiFactory::CreateImage(parent, "Backdrop", Color(0.05f, 0.05f, 0.1f, 1.0f));
    engine::UiFactory::RectOf(*backdrop).FillParent();

    engine::Button* body =
        engine::UiFactory::CreateButton(parent, "AdBody", "", Color(0.2f, 0.35f, 0.6f, 1.0f));
    engine::UiFactory::RectOf(*body).Place({0.5f, 0.5f}, {0, 0}, {600, 900});
    body->onClick.AddListener([screen] { screen->ClickAd(); });
    screen->body_ = body;

    engine::Text* title = engine::UiFactory::CreateText(
        &body->GetTransform(), "Title", "Test Ad\n" + options.network + "\n" + options.formatName,
        56);
    engine::UiFactory::RectOf(*title).FillParent();
    title->color = Color::White();
    title->raycastTarget = false;
    screen->title_ = title;

    if (options.kind == FullScreenKind::Rewarded) {
        // As wide as the space left of the close button, so "Reward granted" stays on one line.
        engine::Text* seconds = engine::UiFactory::CreateText(parent, "Seconds", "", 48,
                                                              engine::TextAnchor::MiddleLeft);
        engine::UiFactory::RectOf(*seconds).Place({0.0f, 1.0f}, {60, -70}, {460, 100});
        seconds->color = Color::White();
        seconds->raycastTarget = false;
        screen->secondsLabel_ = seconds;

        engine::Image* track =
            engine::UiFactory::CreateImage(parent, "ProgressTrack", Color(0.3f, 0.3f, 0.3f, 1.0f));
        engine::UiFactory::RectOf(*track).Place({0.5f, 0.0f}, {0, 80}, {600, 24});
        track->raycastTarget = false;
        engine::Image* fill = engine::UiFactory::CreateImage(&track->GetTransform(), "Fill",
                                                             Color(1.0f, 0.8f, 0.2f, 1.0f));
        engine::UiFactory::RectOf(*fill).FillParent();
        fill->type = engine::Image::Type::Filled;
        fill->fillMethod = engine::Image::FillMethod::Horizontal;
        fill->fillAmount = 0.0f;
        fill->raycastTarget = false;
        screen->progress_ = fill;
    }

    // Last among the children, so it draws over the body and takes the touch first.
    engine::Button* close =
        engine::UiFactory::CreateButton(parent, "CloseButton", "X", Color(0.9f, 0.9f, 0.9f, 1.0f));
    engine::UiFactory::RectOf(*close).Place({1.0f, 1.0f}, {-70, -70}, {100, 100});
    close->onClick.AddListener([screen] { screen->Close(); });
    screen->closeButton_ = close;

    ShowingScreen() = screen;
    screen->Refresh();
    return screen;
}

TestAdScreen* TestAdScreen::Showing() {
    return ShowingScreen().Get();
}

bool TestAdScreen::IsCountingDown() const {
    return options_.kind == FullScreenKind::Rewarded && !rewarded_ && !closed_;
}

void TestAdScreen::Refresh() {
    if (engine::Button* close = closeButton_.Get())
        close->GetGameObject().SetActive(!IsCountingDown() || options_.canSkip);
    if (engine::Text* seconds = secondsLabel_.Get())
        seconds->text = rewarded_ ? "Reward granted" : SecondsLeftCaption(secondsLeft_);
    if (engine::Image* bar = progress_.Get()) {
        const float total = options_.rewardSeconds;
        bar->fillAmount = total > 0 ? std::clamp(1.0f - secondsLeft_ / total, 0.0f, 1.0f) : 1.0f;
    }
}

void TestAdScreen::Update() {
    if (!IsCountingDown()) return;
    // Real time: a game paused with time scale 0 behind the ad does not stop the video.
    secondsLeft_ -= engine::Time::UnscaledDeltaTime();
    if (secondsLeft_ <= 0.0f) {
        FinishCountdown();
        return;
    }
    Refresh();
}

void TestAdScreen::FinishCountdown() {
    if (!IsCountingDown()) return;
    secondsLeft_ = 0.0f;
    rewarded_ = true;
    Refresh();
    if (onRewarded) onRewarded();
}

void TestAdScreen::Close() {
    if (closed_) return;
    closed_ = true;
    if (ShowingScreen().Get() == this) ShowingScreen() = nullptr;
    engine::Destroy(&GetGameObject());
    if (onClosed) onClosed(rewarded_);
}

void TestAdScreen::ClickAd() {
    if (!closed_ && onClicked) onClicked();
}

void TestAdScreen::OnDestroy() {
    if (ShowingScreen().Get() == this) ShowingScreen() = nullptr;
}

TestAdBox* TestAdBox::Open(const std::string& label, int width, int height, BoxAnchor anchor) {
    // A unit is 1/360 of the screen's shorter side, as a phone's density-independent unit
    // stays the same size when the phone is turned: a landscape screen gets banners of the
    // size its portrait twin shows, not ones stretched by its width.
    const bool landscape = engine::Screen::Width() > engine::Screen::Height();
    const Vector2 reference = landscape ? Vector2{kBoxUnitsAcross * 16.0f / 9.0f, kBoxUnitsAcross}
                                        : Vector2{kBoxUnitsAcross, kBoxUnitsAcross * 16.0f / 9.0f};
    engine::Canvas* canvas = engine::UiFactory::CreateCanvas("TestAdBox", kAdBoxSortingOrder,
                                                             reference, landscape ? 1.0f : 0.0f);
    engine::GameObject& root = canvas->GetGameObject();
    engine::DontDestroyOnLoad(&root);
    auto* box = root.AddComponent<TestAdBox>();
    box->anchor_ = anchor;
    const float across = canvas->Size(engine::Screen::Width(), engine::Screen::Height()).x;
    const float w = width > 0 ? static_cast<float>(width) : across;
    engine::Button* body = engine::UiFactory::CreateButton(&root.GetTransform(), "AdBox", "",
                                                           Color(0.85f, 0.85f, 0.85f, 1.0f));
    engine::UiFactory::RectOf(*body).Place(AnchorPoint(anchor), {0, 0},
                                           {w, static_cast<float>(height)});
    body->onClick.AddListener([box] { box->ClickAd(); });
    box->body_ = body;
    engine::Text* text = engine::UiFactory::CreateText(&body->GetTransform(), "Label", label, 14);
    engine::UiFactory::RectOf(*text).FillParent();
    text->color = Color(0.1f, 0.1f, 0.1f, 1.0f);
    text->raycastTarget = false;
    box->label_ = text;
    return box;
}

void TestAdBox::SetVisible(bool visible) {
    GetGameObject().SetActive(visible);
}

bool TestAdBox::IsVisible() const {
    return GetGameObject().ActiveSelf();
}

void TestAdBox::Close() {
    engine::Destroy(&GetGameObject());
}

void TestAdBox::ClickAd() {
    if (onClicked) onClicked();
}

}  // namespace sdk::common
