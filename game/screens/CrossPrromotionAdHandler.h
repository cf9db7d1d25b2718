// A tile advertising the maker's other apps: it shows one entry's name and icon and its button
// opens that entry's address. It can cycle through the entries periodically, in order of
// choice or at random.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Texture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "game/Common.h"

namespace game {

// One promoted app, authored in the scene.
struct CrossPromotionAd {
    std::string appName;
    std::shared_ptr<Texture> icon;
    // The address the tile opens.
    std::string url;
};

class CrossPrromotionAdHandler : public Component {
public:
    std::vector<CrossPromotionAd> ads;
    // The shown entry.
    int adIndexToShow = 0;
    // Pick the shown entry at random on each display.
    bool randomShow = true;
    // Redisplay every shuffleIntervalInSec seconds (game time) while the tile lives.
    bool shuffleAds = true;
    float shuffleIntervalInSec = 3;
    // Each optional.
    Ref<Text> appNameText;
    Ref<Image> iconHolder;
    Ref<Button> urlOpenerBtn;

    void Start() override;

    // Picks the entry (at random when randomShow), writes its name and icon, and re-wires the
    // button to open the shown entry's address.
    void DisplayAd();
    // Opens the url of the entry shown now (what the button does).
    void OpenShownAd();
};

}  // namespace game
