// The wardrobe as a scene author builds it, for the scene "PlayerSelection" and for the
// gameplay scene's in-level wardrobe: a small 3D stage (a dressing room with the character on a
// slowly turning turntable, lit and framed by its own camera) and, on the canvas, the three
// screens (dress, hair, glasses) with their tabs, the item buttons (a picture of each item; a
// lock and the price on the locked ones), the buy-with-coins, buy-with-gems and video buttons,
// the coin and gem price tags, the lock mark, the counters, the back button and the two
// shortage panels, all wired to one DressHairSelection. The caller binds the back button and
// the glasses screen's go-on button, which differ between the menu and the level.
//
// Names the tests and the play-through bot look for: "DressTab", "HairTab", "GlassesTab";
// "DressItem<n>", "HairItem<n>", "GlassesItem<n>" (each with "Picture" and, while locked,
// "LockBadge"); on each screen "BuyWithCoinsButton", "BuyWithGemsButton" and its go-on button
// ("NextButton" on the dress and hair screens); "WatchVideoButton", "PriceTag", "GemTag",
// "LockedIndicator", "NotEnoughCoins" and "NotEnoughGems" (each with "CloseButton" and
// "WatchVideoCoinsButton" / "WatchVideoGemsButton"); the stage "WardrobeStage" with its
// "WardrobeCamera" and "Turntable".
#pragma once

#include <string>

#include "content/prefabs/MenuKit.h"
#include "content/wardrobe/WardrobeOffers.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"

namespace game {
class DressHairSelection;
}

namespace content::wardrobe {

struct WardrobeOptions {
    // Where the stage stands in the world (away from anything else the scene has).
    engine::Vector3 stageAt{0, 0, 0};
    // In a level: the stage (its camera and lights) shows only while the wardrobe does.
    bool stageFollowsScreen = false;
    // The stage lights' strength; a level's own lights add to them.
    float lightIntensity = 1;
    // The menu's shared loading screen, which NextScene and BackBtnClick move on behind.
    bool loadingScreen = true;
    // The glasses screen's go-on button.
    std::string finishName = "PlayButton";
    std::string finishText = "Play";
};

struct WardrobeParts {
    game::DressHairSelection* selection = nullptr;
    // The screen's root, which carries the component.
    engine::GameObject* screen = nullptr;
    engine::Button* back = nullptr;
    engine::Button* finish = nullptr;
    engine::GameObject* stage = nullptr;
    engine::Camera* camera = nullptr;
};

// Builds the wardrobe under `parent` (a canvas root or a panel filling it) with the prices and
// flags of `offers`.
WardrobeParts BuildWardrobe(engine::Transform* parent, const WardrobeOffers& offers,
                            const WardrobeOptions& options = {});

}  // namespace content::wardrobe
