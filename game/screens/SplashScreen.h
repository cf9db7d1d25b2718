// The splash: fills its loading bar over `startingDelay` seconds with the rounded percentage,
// then starts the first ads (the menu banner, then the second banner, a second apart) and goes
// on to `nextSceneName`, asking for the app-open ad on the way and telling the MAX manager to
// skip its own next app-open request. The mediation controller itself starts up in this scene
// (its configuration fetch included), before any menu, and never during a level.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/routine/Routine.h"
#include "engine/ui/Graphic.h"
#include "game/Common.h"

namespace game {

class SplashScreen : public Component {
public:
    std::string nextSceneName = "MainMenu";
    // Seconds of the bar's fill and of the first wait.
    float startingDelay = 2.0f;
    Ref<Image> loadingBar;
    Ref<Text> loadingPercentage;

    void Start() override;

    // The label for a fill of `percent` hundredths: rounded to the nearest whole number, halves
    // to the even neighbour ("0%" for 0.5, "2%" for 2.5), followed by "%".
    static std::string RoundedPercent(float percent);

private:
    Routine Boot();
};

}  // namespace game
