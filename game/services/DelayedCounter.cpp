/*
 * Runs each count as a coroutine that shows a number, blinks and waits until the end is reached; a
 * new count stops the running one first, so two never write to the label in turn.
 */
#include "game/services/DelayedCounter.h"

#include <string>

#include "engine/core/Log.h"

namespace game {

void DelayedCounter::Start() {
    TakeParts();
}

void DelayedCounter::TakeParts() {
    partsTaken_ = true;
    textUi = GetComponent<Text>();
    animator = GetComponent<Animator>();
    audioSfx = GetComponent<AudioSource>();
}

void DelayedCounter::StartCounting(int start, int end) {
    // A count can be asked for before Start has run.
    if (!partsTaken_) TakeParts();
    if (running_) StopCoroutine(running_);
    running_ = StartCoroutine(Count(start, end));
}

Routine DelayedCounter::Count(int start, int end) {
    Log::Info("start " + std::to_string(start) + " end" + std::to_string(end));
    if (AudioSource* sfx = audioSfx.Get()) {
        sfx->loop = true;
        sfx->Play();
    }
    // From 0 to 175 the step is 3, so the loop stops at 174 and the write after it shows 175.
    // Below 50 the division gives 0, and the floor of 1 keeps the loop moving.
    int step = end / 50;
    Log::Info("loopIncrement" + std::to_string(step));
    if (step < 1) step = 1;
    // Counted in 64 bits so an end near the top of the int range cannot wrap around.
    for (long long i = start; i <= end; i += step) {
        if (Text* label = textUi.Get()) label->text = std::to_string(i);
        if (Animator* blink = animator.Get()) blink->Play("BLINK");
        co_await WaitForSecondsRealtime(countingDelay);
    }
    if (Text* label = textUi.Get()) label->text = std::to_string(end);
    if (AudioSource* sfx = audioSfx.Get()) sfx->Stop();
}

}  // namespace game
