/*
 * Runs a dialogue as a state machine held in dialogueIsPlaying_ and closing_. EnterDialogueMode
 * reads a story and shows its first line through ContinueStory, the same method that the continue
 * key, the button and the timed advance lead to. ContinueStory either shows a line or starts the
 * delayed closing, which ends in FinishClosing. At most one timed advance and one closing routine
 * are pending, and CancelPending drops both wherever the dialogue is replaced, stopped or
 * destroyed.
 */
#include "game/dialogue/DialogueManager.h"

#include "engine/core/Log.h"
#include "engine/routine/Routine.h"
#include "game/dialogue/ChoiceSystem.h"
#include "game/dialogue/InputManagerDialogue.h"
#include "game/dialogue/SingleInstance.h"

namespace game {

bool DialogueManager::IsDialogueOpen() {
    const DialogueManager* manager = instance.Get();
    return manager != nullptr && manager->dialogueIsPlaying_;
}

// ---- Lifecycle ----

void DialogueManager::Awake() {
    TakeInstanceSlot(instance, this);
    if (ChoiceSystem* choices = ChoiceSystem::Instance.Get())
        choices->SetChoiceSystem(choicePrefab, choicesContainer);
    else
        Log::Warning("Dialogue Manager: no ChoiceSystem is present to take the choice template");
    // The idle state is set here rather than on the first frame, so that a dialogue opened as
    // the scene is made (a start trigger) is not closed again when the manager starts.
    dialogueIsPlaying_ = false;
    ShowPanel(false);
}

void DialogueManager::Update() {
    // Automatic mode ignores the key, but ButtonDownContinueStory does not check the mode and
    // still advances.
    if (!dialogueIsPlaying_ || dialoguePassingType == DialoguePassingType::Automatic) return;
    if (InputManagerDialogue::isContinuing()) ContinueStory();
}

void DialogueManager::OnDisable() {
    // Tokens handed out before this no longer have a listener behind them; whoever wants later
    // events must subscribe again.
    ClearOnEvent();
    ClearOffEvent();
}

void DialogueManager::OnDestroy() {
    // The pending advance captures this manager, so it is cancelled before the manager goes away.
    CancelPending();
    LeaveInstanceSlot(instance, this);
}

// ---- Opening, advancing, closing ----

void DialogueManager::EnterDialogueMode(std::shared_ptr<const TextAsset> file,
                                        FileTypeUsed fileTypeUsed) {
    if (file == nullptr) {
        Log::Error("Can't find the necessary file to generate a dialogue");
        return;
    }
    auto story = std::make_shared<StoryObject>(fileTypeUsed, file);
    try {
        // The story is read before any state changes, so a refused file leaves a dialogue that is
        // already open running as it was.
        story->StartStory();
    } catch (const DialogueReadError& error) {
        Log::Error("Dialogue file " + file->name + ", " + error.what() + "; no dialogue is opened");
        return;
    }
    // Besides dropping the old timers this resets closing_; otherwise a dialogue opened while the
    // last one was closing would have its first ContinueStory return at once.
    CancelPending();
    currentStoryObject = std::move(story);
    dialogueIsPlaying_ = true;
    dialogueSystemOnEvent.Invoke();
    ShowPanel(true);
    ContinueStory();
}

bool DialogueManager::HasStory() const {
    if (currentStoryObject != nullptr) return true;
    Log::Error(
        "No StoryObject found. EnterDialogueMode function has probably been bypassed or there "
        "is an error that doesn't allow it to be created");
    return false;
}

void DialogueManager::ContinueStory() {
    // dialogueIsPlaying_ stays true during the closing delay, so key presses still arrive here.
    // The closing_ test keeps them from starting a second closing.
    if (!HasStory() || closing_) return;
    // Held here: a listener of the speaker may open another dialogue while the line is read.
    const std::shared_ptr<StoryObject> story = currentStoryObject;
    if (story->CanContinue()) {
        std::string line = story->NextLine();
        // NextLine may give the end marker even after CanContinue said yes. It is then not shown,
        // and control falls through to the closing below.
        if (line != StoryObject::EndMarker) {
            if (Text* label = dialogueText.Get()) label->text = std::move(line);
            if (dialoguePassingType != DialoguePassingType::Manual) ScheduleAutomaticAdvance();
            return;
        }
    }
    // With the last line's timed advance cancelled, only the closing routine is left pending.
    CancelPending();
    closing_ = true;
    closingRoutine_ = StartCoroutine(CloseAfterDelay());
    // The routine cannot run (the manager's object is hidden): close at once.
    if (!closingRoutine_) FinishClosing();
}

void DialogueManager::ButtonDownContinueStory() {
    if (!HasStory()) return;
    if (dialogueIsPlaying_) ContinueStory();
}

Routine DialogueManager::CloseAfterDelay() {
    co_await WaitForSeconds(secondsToWait);
    // The handle is cleared first because an off-event listener may open a new dialogue, whose
    // CancelPending would otherwise stop this routine while it is still running.
    closingRoutine_ = {};
    FinishClosing();
}

void DialogueManager::FinishClosing() {
    // Both flags drop before the off-event, so a listener that asks IsDialogueOpen is told no.
    closing_ = false;
    dialogueIsPlaying_ = false;
    dialogueSystemOffEvent.Invoke();
    ShowPanel(false);
    if (Text* label = dialogueText.Get()) label->text = " ";
}

void DialogueManager::StopDialogue() {
    // The story object is kept, so HasStory still succeeds afterwards; the button does nothing
    // because dialogueIsPlaying_ is false.
    CancelPending();
    dialogueIsPlaying_ = false;
    ShowPanel(false);
}

void DialogueManager::ScheduleAutomaticAdvance() {
    RoutineScheduler& scheduler = RoutineScheduler::Get();
    // Restarts the clock for the new line: with 3 seconds a line, one advanced by hand at second 2
    // gives way at second 5, not 3.
    if (pendingAdvance_ != 0) scheduler.CancelInvoke(pendingAdvance_);
    pendingAdvance_ = scheduler.Invoke(
        this,
        [this] {
            // This call has already fired, so its id is forgotten before ContinueStory can
            // schedule or cancel anything.
            pendingAdvance_ = 0;
            ContinueStory();
        },
        secondsToMoveTonextStory);
}

void DialogueManager::CancelPending() {
    RoutineScheduler& scheduler = RoutineScheduler::Get();
    if (pendingAdvance_ != 0) scheduler.CancelInvoke(pendingAdvance_);
    pendingAdvance_ = 0;
    // Stopping the routine keeps its FinishClosing from shutting a dialogue opened in the
    // meantime.
    if (closingRoutine_) scheduler.Stop(closingRoutine_);
    closingRoutine_ = {};
    closing_ = false;
}

void DialogueManager::ShowPanel(bool shown) {
    if (GameObject* panel = DialogueUI.Get()) panel->SetActive(shown);
}

// ---- Listeners ----

int DialogueManager::SubscribeToOnEvent(std::function<void()> listener, Object* owner) {
    return dialogueSystemOnEvent.Add(std::move(listener), owner);
}
void DialogueManager::UnsubscribeFromOnEvent(int token) {
    dialogueSystemOnEvent.Remove(token);
}
int DialogueManager::SubscribeToOffEvent(std::function<void()> listener, Object* owner) {
    return dialogueSystemOffEvent.Add(std::move(listener), owner);
}
void DialogueManager::UnsubscribeFromOffEvent(int token) {
    dialogueSystemOffEvent.Remove(token);
}
void DialogueManager::ClearOnEvent() {
    dialogueSystemOnEvent.Clear();
}
void DialogueManager::ClearOffEvent() {
    dialogueSystemOffEvent.Clear();
}

}  // namespace game
