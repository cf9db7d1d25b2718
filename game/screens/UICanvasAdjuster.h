// Picks the UI scaling for phones and tablets once, when its canvas starts: the canvas's UI
// scaler (on the same object) gets the tablet or the phone match weight, by the rule of the
// game's orientation. Later changes of the screen size are not followed.
#pragma once

#include "engine/core/Component.h"
#include "engine/ui/Canvas.h"
#include "game/Common.h"

namespace game {

class UICanvasAdjuster : public Component {
public:
    enum class GameOrientation { Landscape = 0, Portrait = 1 };

    GameOrientation gameOrientation = GameOrientation::Portrait;
    // The UI scaler on the same object; looked up when the component starts.
    Ref<CanvasScaler> canvasScaler;
    // Width/height match weights (0 fits the reference width, 1 the height) for tablets and
    // for phones.
    float matchWidthHieght_Pad = 0.0f;
    float matchWidthHieght_Phone = 1.0f;

    // Writes the weight for the current screen into the scaler.
    void Start() override;

    // Whether a screen of that many pixels counts as a tablet: in landscape when the width
    // divided by the height (whole numbers) is 1 or less, in portrait when it is more than
    // 1500 pixels wide.
    bool IsTablet(int width, int height) const;
    // The match weight a screen of that size gets.
    float MatchFor(int width, int height) const;
};

}  // namespace game
