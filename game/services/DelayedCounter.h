// Counts a number up on a label in about fifty visible steps, with a blink on each step and a
// looping tick sound, as the level-complete screen does with the coin reward. Runs on real time, so
// it also counts while the game is paused; the last value shown is always exactly the end value.
#pragma once

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/routine/Routine.h"
#include "engine/ui/Graphic.h"
#include "game/Common.h"

namespace game {

class DelayedCounter : public Component {
public:
    // Seconds of real time between steps.
    float countingDelay = 0.01f;
    // Taken from the same object when the component starts.
    Ref<Text> textUi;
    // Optional: plays its "BLINK" state on every step.
    Ref<Animator> animator;
    Ref<AudioSource> audioSfx;

    void Start() override;
    // Ends a count in progress on this counter and counts from `start` to `end`.
    void StartCounting(int start, int end);

private:
    void TakeParts();
    Routine Count(int start, int end);

    bool partsTaken_ = false;
    Coroutine running_;
};

}  // namespace game
