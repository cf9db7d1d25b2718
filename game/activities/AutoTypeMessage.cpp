/*
 * Types one message at a time into a label, keeping the running tween in `typing_` so that a new
 * line or StopTyping can cut it off, and switches the level's typing sound on and off along with
 * it.
 */
#include "game/activities/AutoTypeMessage.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/tween/TweenManager.h"
#include "game/level/GameplayController.h"

namespace game {
namespace {

void TypingSound(bool on) {
    GameplayController* level = GameplayController::Instance.Get();
    AudioSource* sfx = level != nullptr ? level->typingSfx.Get() : nullptr;
    if (sfx == nullptr) return;
    if (on)
        sfx->Play();
    else
        sfx->Stop();
}

}  // namespace

void AutoTypeMessage::ShowTypingEffect(const std::string& message) {
    // Killed without completing, so the cut-off line does not stop the sound of this one.
    typing_.Kill();
    Text* label = uiText.Get();
    if (label == nullptr) {
        // The kill above skips OnComplete, so a sound still running for the previous line has to
        // be stopped here.
        TypingSound(false);
        Log::Error("AutoTypeMessage on " + GetGameObject().name + ": no label to type into");
        return;
    }
    TypingSound(true);
    label->text.clear();
    typing_ = TweenManager::TypeText(label, message, TypingSeconds, true)
                  .SetEase(Ease::Linear)
                  .OnComplete([] { TypingSound(false); });
}

void AutoTypeMessage::StopTyping() {
    if (!typing_.IsActive()) return;
    typing_.Kill();
    TypingSound(false);
}

}  // namespace game
