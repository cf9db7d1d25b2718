// The look every menu screen shares, so the screens read as one game: one palette, one set of
// type sizes, and builders for the parts each screen has (a canvas, a backdrop, a title, big
// buttons with a pressed state, a small icon button and the back button, the coin and gem
// counters, a panel on a dim backdrop with its close button, and the loading screen with its
// bar and percentage). A screen builds its canvas with MenuCanvas and places the rest on it:
//
//   Canvas* canvas = menukit::MenuCanvas("MainMenuCanvas");
//   Transform* root = &canvas->GetTransform();
//   menukit::Backdrop(root, menukit::kSkyTop, menukit::kSkyBottom);
//   menukit::BackButton(root);                            // top left, every screen
//   menukit::Counters money = menukit::CurrencyCounters(root);  // top right, every screen
//   menukit::Title(root, "Choose a mode");
//   Button* play = menukit::BigButton(root, "PlayButton", "Play", menukit::kGreen,
//                                     {0.5f, 0.5f}, {0, -120});
//   menukit::PanelParts shop = menukit::Panel(root, "ShopPanel", {640, 820}, "Shop");
//   menukit::LoadingScreen loading = menukit::BuildLoadingScreen(root);
//
// The screen's component derives from game::MenuScreen (game/screens/MenuScreen.h) and gets the
// loading screen's three parts: `menu->loadingScreen = loading.loadingScreen` and so on.
//
// Sizes are canvas units of the 720x1280 portrait layout. A band at the top and one at the
// bottom are left to the banners, so no control is placed under an ad: AdBand(canvas) units,
// which is kAdBand in portrait and more in landscape, where a unit is fewer pixels; controls
// placed from the bottom edge start above it, and the top bar and the title sit under it.
#pragma once

#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/render/Texture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

namespace content::menukit {

// ---- Palette ----
inline constexpr engine::Color kInk{0.27f, 0.14f, 0.38f};      // text on light faces
inline constexpr engine::Color kSoftInk{0.42f, 0.33f, 0.52f};  // secondary text
inline constexpr engine::Color kPanel{0.99f, 0.96f, 1.0f};     // panel and dialog faces
inline constexpr engine::Color kGreen{0.33f, 0.72f, 0.36f};    // go on, play, buy
inline constexpr engine::Color kPink{0.93f, 0.38f, 0.55f};     // close, back out, quit
inline constexpr engine::Color kBlue{0.30f, 0.55f, 0.95f};     // other choices
inline constexpr engine::Color kYellow{0.98f, 0.68f, 0.18f};   // rewards, videos
inline constexpr engine::Color kPurple{0.56f, 0.37f, 0.82f};   // titles, small buttons
inline constexpr engine::Color kCoin{0.99f, 0.78f, 0.22f};
inline constexpr engine::Color kGem{0.35f, 0.82f, 0.98f};
// The default backdrop: a morning sky.
inline constexpr engine::Color kSkyTop{0.55f, 0.72f, 0.98f};
inline constexpr engine::Color kSkyBottom{0.98f, 0.80f, 0.88f};

// ---- Type sizes (canvas units; in landscape a unit is 0.5625 pixels, so kSmall is still
// about 15 pixels high) ----
inline constexpr int kTitleSize = 64;
inline constexpr int kHeadingSize = 44;
inline constexpr int kButtonSize = 40;
inline constexpr int kBodySize = 30;
inline constexpr int kSmallSize = 26;

// ---- Layout ----
// Height of the band at the top and at the bottom that a banner may cover on a portrait phone.
inline constexpr float kAdBand = 110;
inline constexpr engine::Vector2 kBigButtonSize{440, 120};

// The height in `canvas` units of the top and bottom bands a banner (50 density-independent
// units, a unit being 1/360 of the screen's shorter side) may cover on this screen, with a
// small margin: kAdBand on a 720x1280 screen.
float AdBand(const engine::Canvas& canvas);

// A portrait canvas (720x1280 reference) with a UICanvasAdjuster authored for the window it
// opens in: in portrait, phones fit the width and tablets (wider than 1500 pixels) the height;
// in landscape both fit the height, so the whole portrait layout stays on screen.
engine::Canvas* MenuCanvas(std::string name, int sortingOrder = 0);

// A full-screen vertical gradient behind everything else ("Background"); it takes no touches.
engine::Image* Backdrop(engine::Transform* parent, engine::Color top, engine::Color bottom);

// A picture behind everything else ("Background" unless named), kept in its proportions: it
// covers the whole canvas, and what sticks out past the screen's edges is cut off. It takes no
// touches.
engine::Image* PictureBackdrop(engine::Canvas& canvas, engine::Transform* parent,
                               std::shared_ptr<engine::Texture> picture,
                               const std::string& name = "Background");

// A label that takes no touches.
engine::Text* Label(engine::Transform* parent, const std::string& name, const std::string& text,
                    int size, engine::Vector2 anchor, engine::Vector2 position, engine::Vector2 box,
                    engine::Color colour = kInk,
                    engine::TextAnchor alignment = engine::TextAnchor::MiddleCenter);

// The screen's title: bold white text on a purple ribbon under the top bar ("Title", its
// label "TitleText"), the ribbon's top centre `position` away from the parent's top centre;
// without a position, right under the top bar.
engine::Text* Title(engine::Transform* parent, const std::string& text);
engine::Text* Title(engine::Transform* parent, const std::string& text, engine::Vector2 position);

// A rounded button with a bold white label; it darkens while pressed and greys out when not
// interactable (the Button's colour transition).
engine::Button* BigButton(engine::Transform* parent, const std::string& name,
                          const std::string& text, engine::Color colour, engine::Vector2 anchor,
                          engine::Vector2 position, engine::Vector2 size = kBigButtonSize,
                          int fontSize = kButtonSize);

// A round button showing one glyph ("\u2715", "\u2699", "\u25C0"), with the same pressed state.
engine::Button* IconButton(engine::Transform* parent, const std::string& name,
                           const std::string& glyph, engine::Color colour, engine::Vector2 anchor,
                           engine::Vector2 position, float size = 96);

// The back button at the left of the top bar (under the top ad band of the parent's canvas),
// the same on every screen.
engine::Button* BackButton(engine::Transform* parent, const std::string& name = "BackButton");

// The coin and gem counters at the right of the top bar, the same on every screen: boxes
// "CoinsCounter" and "GemsCounter", each with its icon and its number label ("CoinsText",
// "GemsText"), which the screen fills.
struct Counters {
    engine::Text* coins = nullptr;
    engine::Text* gems = nullptr;
};
Counters CurrencyCounters(engine::Transform* parent);

// A hidden panel: a full-screen dim backdrop (it catches every touch, so nothing under it
// reacts) holding a rounded box ("Box") of `size`; with a title, a heading at the box's top
// ("PanelTitle"); with `closeButton`, a round "CloseButton" at its top-right corner that hides
// the panel.
struct PanelParts {
    engine::GameObject* panel = nullptr;
    engine::Transform* box = nullptr;
    engine::Text* title = nullptr;
    engine::Button* close = nullptr;
};
PanelParts Panel(engine::Transform* parent, const std::string& name, engine::Vector2 size,
                 const std::string& title = {}, bool closeButton = true, float dim = 0.6f);
// A hidden panel without a backdrop: a holder filling `parent` (it takes no touches) with a
// rounded box ("Box") of `size` standing `bottom` units above the parent's bottom edge, so the
// screen above it stays in sight and its other controls within reach.
PanelParts BottomPanel(engine::Transform* parent, const std::string& name, engine::Vector2 size,
                       float bottom);

// Moves `panel` (if any) to the last place among its siblings, so it is drawn over everything
// built under its parent before it: the opener builders call it, so an open panel covers its
// own button.
void BringToFront(engine::GameObject* panel);

// The shared loading screen, hidden: an opaque full-screen face ("LoadingScreen") with a
// caption, the bar (`loadingBarFg`, a horizontal fill starting at 0 on its track) and the
// percentage label (`loadingPercentageText`, "0%"). The upper part of the screen is left free
// for the MREC ad that menus show while loading.
struct LoadingScreen {
    engine::GameObject* loadingScreen = nullptr;
    engine::Image* loadingBarFg = nullptr;
    engine::Text* loadingPercentageText = nullptr;
};
LoadingScreen BuildLoadingScreen(engine::Transform* parent,
                                 const std::string& caption = "Loading...",
                                 const std::string& name = "LoadingScreen");

// ---- Pictures drawn in code ----
// A white rounded rectangle of that size (canvas units) with a soft top-to-bottom shade, for a
// face tinted by its image colour. Kept per size, so equal faces share one texture.
std::shared_ptr<engine::Texture> RoundedFace(engine::Vector2 size, float radius);
// Gives `image` that face, drawn sliced from a small picture of its corners and lip wherever the
// face has a straight stretch of edge between them both ways: a panel of any size then costs
// kilobytes of texture instead of up to a megabyte, and its corners stay round however its rect
// is resized. A pill, a circle or a filled image (which its fill cuts) gets the whole picture.
void SetRoundedFace(engine::Image& image, engine::Vector2 size, float radius);
// A gold coin and a blue cut gem, on transparent.
std::shared_ptr<engine::Texture> CoinIcon();
std::shared_ptr<engine::Texture> GemIcon();
// A gold padlock, closed, on transparent: what marks anything locked.
std::shared_ptr<engine::Texture> LockIcon();
// A vertical gradient from `top` to `bottom`.
std::shared_ptr<engine::Texture> GradientTexture(engine::Color top, engine::Color bottom);

}  // namespace content::menukit
