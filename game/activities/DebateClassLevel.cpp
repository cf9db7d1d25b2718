#include "game/activities/DebateClassLevel.h"

#include "engine/character/ThirdPersonController.h"
#include "engine/core/Log.h"
#include "game/level/GameplayController.h"
#include "game/level/LevelServices.h"

namespace game {
namespace {

void PlayOn(const Ref<Animator>& animator, const char* state) {
    if (Animator* a = animator.Get()) a->Play(state);
}

}  // namespace

void DebateClassLevel::Start() {
    autoTypeMessage = GetComponent<AutoTypeMessage>();
    if (Button* button = nextBtn.Get()) {
        Ref<DebateClassLevel> self = this;
        button->onClick.AddListener([self] {
            if (DebateClassLevel* debate = self.Get()) debate->Next();
        });
    }
    HoldCharacter();
    // ShowDialogue indexes the list without a check of its own, so an empty list has to end the
    // exchange here.
    if (debateList.empty()) {
        Log::Error("DebateClassLevel on " + GetGameObject().name + ": no lines to show");
        Finish();
        return;
    }
    if (!introduction) {
        ShowDialogue();
        return;
    }
    PlayOn(teacherAnimator, "Talkingg_H");
    // Also without a teacher to animate: an introduction never skips its first line.
    ShowDialogue();
    GameplayController* level = GameplayController::Instance.Get();
    GameObject* player = level != nullptr ? level->spawnedPlayer.Get() : nullptr;
    Transform* at = playerPos.Get();
    if (player == nullptr || at == nullptr) return;
    Transform& t = player->GetTransform();
    t.SetParent(at, false);
    t.SetLocalPosition(Vector3::Zero());
    t.SetLocalRotation(Quaternion::Identity());
    if (t.ChildCount() > 0) t.GetChild(0)->GetGameObject().SetActive(true);
}

void DebateClassLevel::HoldCharacter() {
    GameplayController* level = GameplayController::Instance.Get();
    if (level == nullptr) return;
    if (GameObject* player = level->spawnedPlayer.Get())
        if (auto* controller = player->GetComponentInChildren<ThirdPersonController>(true))
            controller->IsInCutscene = true;
    // A name before `::` is looked up among namespaces and types only, so this is the namespace
    // `level`, not the local pointer.
    level::SetShown(level->movementPanel, false);
    // The crosshair aims her interactions, which an exchange has none of.
    if (Image* crossHair = level->crossHair.Get()) crossHair->GetGameObject().SetActive(false);
}

void DebateClassLevel::ShowDialogue() {
    const DebateInfo& line = debateList[static_cast<size_t>(currentIndex)];
    if (AutoTypeMessage* typer = autoTypeMessage.Get()) typer->ShowTypingEffect(line.debateDialog);
    GameplayController* level = GameplayController::Instance.Get();
    if (line.isPlayer) {
        level::SetShown(playerCamera, true);
        level::SetShown(opponentCamera, false);
        PlayOn(opponentAnimator, "Sitting");
        // Without a level controller only the character's own animation is lost; the cameras and
        // the opponent have been set by now.
        if (level == nullptr) return;
        if (!introduction)
            level->PlayAnimation("Sitting");
        else if (currentIndex != 0)
            level->PlayAnimation("Talkingg");
    } else {
        level::SetShown(playerCamera, false);
        level::SetShown(opponentCamera, true);
        PlayOn(opponentAnimator, "Talking");
    }
}

void DebateClassLevel::Next() {
    if (finished_) return;
    // With three lines, clicks take the index to 1, then 2, then 3, which equals the size and ends
    // the exchange. The index stays at the size afterwards, so it no longer names a line.
    ++currentIndex;
    if (currentIndex < static_cast<int>(debateList.size()))
        ShowDialogue();
    else
        Finish();
}

void DebateClassLevel::Finish() {
    // Set before the event is invoked, so a listener that calls Next returns at once instead of
    // finishing a second time.
    finished_ = true;
    // The last line may still be typing into the same label.
    if (AutoTypeMessage* typer = autoTypeMessage.Get()) typer->StopTyping();
    if (Text* label = questionText.Get())
        label->text = introduction ? IntroductionCompleteMessage : DebateCompleteMessage;
    onDebateComplete.Invoke();
    if (Button* button = nextBtn.Get()) button->interactable = false;
}

}  // namespace game
