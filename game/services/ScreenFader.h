// Darkens and clears the whole screen with one full-screen image whose alpha tweens, and hides
// changes inside a level behind a fade to dark and back (teleports, outfit swaps, cutscene
// starts). While the image is shown it blocks every touch beneath it; while it is disabled it
// is invisible and blocks nothing. One fader exists: the first one made keeps its screen layer
// alive across scene loads, later copies remove theirs.
#pragma once

#include <functional>

#include "engine/core/GameObject.h"
#include "engine/routine/Routine.h"
#include "engine/ui/Graphic.h"
#include "game/Common.h"

namespace game {

class ScreenFader : public Component {
public:
    using Callback = std::function<void()>;

    // The live fader, or empty.
    static inline Ref<ScreenFader> Instance;

    // The fader's own full-screen image, taken when the component is created.
    Ref<Image> _image;
    // The fader's screen layer (its parent object) survives scene loads.
    bool isPersistant = true;

    void Awake() override;

    // Shows the image at alpha `from` and tweens the alpha to `to` over `duration` seconds of
    // game time; at the end disables the image if `disableFaderOnEnd`, then calls `onEnd`.
    void DoFade(float from, float to, float duration, Callback onEnd = nullptr,
                bool disableFaderOnEnd = true);
    // Clear to dark.
    void FadeIn(float duration, Callback onEnd = nullptr, bool disableFaderOnEnd = true);
    // Dark to clear.
    void FadeOut(float duration, Callback onEnd = nullptr, bool disableFaderOnEnd = true);
    // Fades to dark over half of `duration`, runs `inBwAction` once fully dark, and fades back
    // `inBwDelay` seconds later; `onEnd` runs when the screen is clear again. With 1 s and 0.1 s
    // the action runs at 0.5 s and the end at 1.1 s.
    void FadeInOut(float duration, float inBwDelay, Callback inBwAction, Callback onEnd);
    Routine FadeInOutCoroutine(float duration, float inBwDelay, Callback inBwAction,
                               Callback onEnd);
};

}  // namespace game
