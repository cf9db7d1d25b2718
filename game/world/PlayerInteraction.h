// Conversations with the level's characters, from the player character's side. While she stands
// in a character's trigger volume (tagged "NPC", with an NPC component) the level controller's
// interact button shows; its chat button plays a rewarded video, and when the video completes a
// conversation starts: her controls are hidden and she stops taking input, the dialogue camera
// turns to the character's head, the character turns to her, and the character's lines are
// shown one at a time in the dialogue panel, whose bubble alternates between hers and the
// character's. The next-line button steps on; after the last line the conversation ends behind
// a short screen fade that brings the follow camera back.
//
// Sits on the player character, whose collision volume takes part in trigger overlaps.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Texture.h"
#include "engine/ui/Graphic.h"
#include "game/Common.h"
#include "game/world/NPC.h"

namespace game {

class PlayerInteraction : public Component {
public:
    // The dialogue camera looks at a character's position raised by this much (its head).
    static constexpr float LookHeight = 1.5f;
    static constexpr float CameraTurnSeconds = 0.5f;
    static constexpr float CameraReturnSeconds = 0.3f;
    // How far in front of a wall, a door leaf or any other drawn thing behind her the dialogue
    // camera stops when its authored place lies beyond it.
    static constexpr float WallMargin = 0.25f;

    // Taken from the level controller when the component starts: its interectBtn (the object),
    // dialoguePanel (its Image shows the bubble), dialogueText and chatBubbles (element 0 her
    // bubble, element 1 the character's).
    Ref<GameObject> interactButton;
    Ref<GameObject> dialoguePanel;
    Ref<Text> dialogueText;
    std::vector<std::shared_ptr<Texture>> chatBubbles;
    // The dialogue camera; hidden outside conversations.
    Ref<Camera> cam;
    // Run-time: she stands in the trigger volume of `currentNPC`.
    bool canInteract = false;
    Ref<NPC> currentNPC;
    // Whose bubble the next line shown uses. Never reset, so the alternation carries on from one
    // conversation into the next.
    bool isPlayerTalking = true;
    // Run-time: the running conversation's lines, the one shown, and whether one runs.
    std::vector<std::string> currentLines;
    int currentLineIndex = 0;
    bool isDialogueActive = false;
    // Run-time: the dialogue camera's authored local position, taken when the component starts.
    Vector3 camRest;

    void Start() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

    // The chat button: a rewarded video, whose completion starts the conversation while she is
    // still in the character's volume; without a video, the warning toast.
    void OnInteractButtonPressed();
    // The next-line button: the next line, or the end after the last one; ignored while no
    // conversation runs.
    void OnNextLinePressed();

private:
    // Puts the dialogue camera at its authored place, or pulled in towards her head as far as
    // keeps the lens in front of whatever stands between (a camera behind a door shows the door).
    void PlaceCameraClear(Camera& camera);
    void StartConversation();
    void ShowCurrentLine();
    void EndConversation();
};

}  // namespace game
