// The dialogue manager: opens a dialogue from a text asset, shows its lines one by one in the
// dialogue panel, advances them after a delay, on the continue key (Space) or button, or both,
// and closes the panel at the end. Opening raises the on-event and closing the off-event, which
// other components use to hide their prompts while a dialogue is open.
//
// One manager at a time: the newest one made replaces the one before (whose component is
// destroyed). Build the choice component before it and the triggers after it, and keep it off
// the panel's object (hiding the panel would disable it). A dialogue runs on game time: a
// paused game holds its delays.
//
//   idle --EnterDialogueMode--> open (lines advance) --end of story--> closing (secondsToWait)
//        --> idle, off-event raised, panel hidden
//
// Every line shown starts its own automatic advance (Automatic and Both) and cancels the one
// the line before started, so a line advanced by hand still gets its full time; opening a
// dialogue again, or stopping it, cancels what the one before had pending.
#pragma once

#include <functional>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Events.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Graphic.h"
#include "game/Common.h"
#include "game/dialogue/FileTypeUsed.h"
#include "game/dialogue/StoryObject.h"
#include "game/dialogue/TXTReader.h"

namespace game {

enum class DialoguePassingType { Automatic = 0, Manual = 1, Both = 2 };

class DialogueManager : public Component {
public:
    static inline Ref<DialogueManager> instance;

    // The dialogue panel, and the label of the current line.
    Ref<GameObject> DialogueUI;
    Ref<Text> dialogueText;
    // Handed to the choice component when the manager is made.
    Prefab choicePrefab;
    Ref<GameObject> choicesContainer;
    // The reader of TXT stories; may be empty (a TXT story then has no lines).
    std::shared_ptr<TXTReader> tXTReader;
    // Seconds from the end of the story to the panel closing.
    float secondsToWait = 0.3f;
    DialoguePassingType dialoguePassingType = DialoguePassingType::Manual;
    // Seconds a line shows before the next one in automatic advancing.
    float secondsToMoveTonextStory = 3.0f;
    // The running story, or null.
    std::shared_ptr<StoryObject> currentStoryObject;

    // A dialogue is open (from EnterDialogueMode to the end of closing, or StopDialogue).
    bool dialogueIsPlaying() const { return dialogueIsPlaying_; }
    // A manager exists and its dialogue is open: what a level asks before it runs its timer or
    // types its objective, since a player reading the lines expects the clock to wait.
    static bool IsDialogueOpen();

    // Opens a dialogue from `file`: reads the story, raises the on-event, shows the panel and
    // the first line. Opening during a dialogue starts over with the new story. Without a file,
    // or with a file the reader refuses, it logs an error and opens nothing.
    void EnterDialogueMode(std::shared_ptr<const TextAsset> file, FileTypeUsed fileTypeUsed);
    // Shows the next line, or closes the dialogue when the story is over. Without a story it
    // logs an error and does nothing.
    void ContinueStory();
    // For the on-screen continue button and a tap on the panel: continues while a dialogue is
    // open (logs an error without a story).
    void ButtonDownContinueStory();
    // Closes the panel at once, without the off-event.
    void StopDialogue();

    // Listeners of the dialogue opening and of it having closed. Subscribe returns the token
    // Unsubscribe takes; `owner` names the listener's object in the log if it throws.
    int SubscribeToOnEvent(std::function<void()> listener, Object* owner = nullptr);
    void UnsubscribeFromOnEvent(int token);
    int SubscribeToOffEvent(std::function<void()> listener, Object* owner = nullptr);
    void UnsubscribeFromOffEvent(int token);
    void ClearOnEvent();
    void ClearOffEvent();

    void Awake() override;
    void Update() override;
    // Empties both listener lists.
    void OnDisable() override;
    void OnDestroy() override;

private:
    Routine CloseAfterDelay();
    void FinishClosing();
    void ScheduleAutomaticAdvance();
    void CancelPending();
    void ShowPanel(bool shown);
    bool HasStory() const;

    bool dialogueIsPlaying_ = false;
    bool closing_ = false;
    uint64_t pendingAdvance_ = 0;
    Coroutine closingRoutine_;
    CallbackList<> dialogueSystemOnEvent{"dialogueSystemOnEvent"};
    CallbackList<> dialogueSystemOffEvent{"dialogueSystemOffEvent"};
};

}  // namespace game
