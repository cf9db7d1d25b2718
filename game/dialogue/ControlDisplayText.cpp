/*
 * Ties one object's visibility to the dialogue manager's on and off events, subscribing in Listen
 * and unsubscribing in OnDisable.
 */
#include "game/dialogue/ControlDisplayText.h"

#include "game/dialogue/DialogueManager.h"

namespace game {

void ControlDisplayText::Start() {
    started_ = true;
    Listen();
}

void ControlDisplayText::OnEnable() {
    if (started_) Listen();
}

void ControlDisplayText::Listen() {
    DialogueManager* manager = DialogueManager::instance.Get();
    // A nonzero token means it is already listening, which prevents a double subscription.
    if (manager == nullptr || onToken_ != 0) return;
    manager_ = manager;
    onToken_ = manager->SubscribeToOnEvent([this] { SetShown(false); }, this);
    offToken_ = manager->SubscribeToOffEvent([this] { SetShown(true); }, this);
    if (manager->dialogueIsPlaying()) SetShown(false);
}

void ControlDisplayText::OnDisable() {
    // The remembered manager is used, not the current instance: tokens belong to the manager that
    // issued them, and a newer one may have taken its place.
    if (auto* manager = static_cast<DialogueManager*>(manager_.Get())) {
        manager->UnsubscribeFromOnEvent(onToken_);
        manager->UnsubscribeFromOffEvent(offToken_);
    }
    manager_.Reset();
    onToken_ = offToken_ = 0;
}

void ControlDisplayText::SetShown(bool shown) {
    if (GameObject* shownObject = DisplayText.Get()) shownObject->SetActive(shown);
}

}  // namespace game
