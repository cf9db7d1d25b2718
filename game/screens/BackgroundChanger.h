// A background slideshow: the pictures of `bgSprites` in turn, each staying `changeDelay`
// seconds and cross-fading into the next over `fadeDuration`, on real time (it runs on while
// the game is paused). Two images take turns in front. Disabling it stops the slideshow's own
// routine and tweens only; everything else that tweens (a loading bar's fill) runs on.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Texture.h"
#include "engine/routine/Routine.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Graphic.h"
#include "game/Common.h"

namespace game {

class BackgroundChanger : public Component {
public:
    Ref<Image> currentImage;
    Ref<Image> nextImage;
    std::vector<std::shared_ptr<Texture>> bgSprites;
    float changeDelay = 2.0f;
    float fadeDuration = 0.8f;
    // The picture in front.
    int currentIndex = 0;

    // Starts from picture 0 (opaque in front, the other image clear) and runs the slideshow;
    // with no pictures it does nothing.
    void OnEnable() override;
    void OnDisable() override;

private:
    Routine Slideshow();
    Sequence fade_;
};

}  // namespace game
