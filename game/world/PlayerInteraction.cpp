// The conversation, step by step: the button shown in a character's volume, the video before the
// talk, the dialogue view, line after line, and the way back to play.
#include "game/world/PlayerInteraction.h"

#include <algorithm>

#include "engine/character/ThirdPersonController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/RenderScene.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Button.h"
#include "game/level/GameplayController.h"
#include "game/level/LevelServices.h"
#include "game/services/ScreenFader.h"

namespace game {
namespace {

// Runs a talk between the player character and the character whose volume she stands in. Trigger
// overlaps set currentNPC and canInteract; the chat button plays a video, and its completion calls
// StartConversation, which copies the lines and sets isDialogueActive. Each press of the next
// button then moves currentLineIndex on until EndConversation hands control back. The panel, text
// and buttons come from the GameplayController singleton in Start, so that controller must exist
// by then for the buttons to be bound.
constexpr const char* kNpcTag = "NPC";

// The spawned character's controller, which takes no input while in its cutscene state.
ThirdPersonController* SpawnedController(const GameplayController& level) {
    // Looked up afresh at every call, so nothing here holds on to a controller whose character has
    // been replaced; the result is null while no character is spawned.
    GameObject* player = level.spawnedPlayer.Get();
    return player != nullptr ? player->GetComponentInChildren<ThirdPersonController>(true)
                             : nullptr;
}

void ShowCamera(const Ref<Camera>& camera, bool shown) {
    if (Camera* c = camera.Get()) c->GetGameObject().SetActive(shown);
}

}  // namespace

void PlayerInteraction::Start() {
    // Recorded before any talk can pull the lens in, and ahead of the level check, so it is set
    // even without a level controller. PlaceCameraClear starts from this value each time.
    if (Camera* camera = cam.Get()) camRest = camera->GetTransform().LocalPosition();
    GameplayController* level = GameplayController::Instance.Get();
    if (level == nullptr) return;
    if (Button* button = level->interectBtn.Get()) interactButton = &button->GetGameObject();
    dialoguePanel = level->dialoguePanel;
    dialogueText = level->dialogueText;
    chatBubbles = level->chatBubbles;
    level::SetShown(interactButton, false);
    level::SetShown(dialoguePanel, false);

    Ref<PlayerInteraction> self = this;
    if (Button* chat = level->chatBtn.Get()) {
        // Earlier listeners are dropped first, so one press starts one video however often the
        // button was bound before. The listener holds a Ref and tests it, because the button can
        // outlive this component.
        chat->onClick.RemoveAllListeners();
        chat->onClick.AddListener([self] {
            if (PlayerInteraction* p = self.Get()) p->OnInteractButtonPressed();
        });
    }
    if (Button* next = level->nextdialogueBtn.Get()) {
        next->onClick.RemoveAllListeners();
        next->onClick.AddListener([self] {
            if (PlayerInteraction* p = self.Get()) p->OnNextLinePressed();
        });
    }
}

void PlayerInteraction::OnTriggerEnter(Collider& other) {
    if (!other.GetGameObject().CompareTag(kNpcTag)) return;
    currentNPC = other.GetGameObject().GetComponent<NPC>();
    level::SetShown(interactButton, true);
    canInteract = true;
}

void PlayerInteraction::OnTriggerExit(Collider& other) {
    if (!other.GetGameObject().CompareTag(kNpcTag)) return;
    level::SetShown(interactButton, false);
    // A running talk survives this reset: it reads its own copy in currentLines, not currentNPC.
    currentNPC.Reset();
    canInteract = false;
}

void PlayerInteraction::OnInteractButtonPressed() {
    // She may walk out of the volume while the video plays: then the talk does not start.
    Ref<PlayerInteraction> self = this;
    level::OfferRewardedVideo([self] {
        PlayerInteraction* p = self.Get();
        // Checked when the video completes, not when it was asked for, since both the component
        // and her position may have changed meanwhile. The follow camera goes off only after this
        // test, so a cancelled talk leaves the view alone.
        if (p == nullptr || !p->canInteract) return;
        if (GameplayController* level = GameplayController::Instance.Get())
            if (Camera* follow = level->playerCamera.Get())
                follow->GetGameObject().SetActive(false);
        p->StartConversation();
    });
}

// The order matters: she turns, then the camera is placed from her new rotation, then it is aimed,
// and only then does the first line appear. The local variable named level does not hide the
// namespace in level::SetShown, because a name before :: is looked up among namespaces and types
// only.
void PlayerInteraction::StartConversation() {
    GameplayController* level = GameplayController::Instance.Get();
    if (level != nullptr) {
        level::SetShown(interactButton, false);
        level::SetShown(level->interectionPanel, false);
        level::SetShown(level->movementPanel, false);
        // Nothing is aimed at while talking: the crosshair would sit on the other's face.
        if (Image* crosshair = level->crossHair.Get()) crosshair->GetGameObject().SetActive(false);
        if (ThirdPersonController* controller = SpawnedController(*level))
            controller->IsInCutscene = true;
    }
    level::SetShown(dialoguePanel, true);

    NPC* npc = currentNPC.Get();
    if (npc != nullptr) {
        // She turns to the character first, so the camera behind her shoulder sees its face
        // whichever way she stood when she asked.
        Vector3 towards = npc->GetTransform().Position() - GetTransform().Position();
        // The height difference is dropped so she turns about the vertical axis and does not tilt.
        // The squared length must exceed 1e-6, a distance of 0.001, because a direction of nearly
        // zero length cannot be normalised into a rotation.
        towards.y = 0;
        if (towards.SqrMagnitude() > 1e-6f)
            GetTransform().SetRotation(Quaternion::LookRotation(towards.Normalized()));
    }
    ShowCamera(cam, true);
    if (Camera* camera = cam.Get()) {
        PlaceCameraClear(*camera);
        if (npc != nullptr)
            TweenManager::LookAt(&camera->GetTransform(),
                                 npc->GetTransform().Position() + Vector3{0, LookHeight, 0},
                                 CameraTurnSeconds);
        else
            camera->GetTransform().SetRotation(Quaternion::Identity());
    }
    if (npc == nullptr) return;

    // The lines are copied, so the talk can finish even after currentNPC is cleared. The index and
    // the active flag are set before ShowCurrentLine reads them.
    currentLines = npc->dialogueLines;
    currentLineIndex = 0;
    isDialogueActive = true;
    npc->FacePLayer();
    ShowCurrentLine();
}

void PlayerInteraction::PlaceCameraClear(Camera& camera) {
    Transform& lens = camera.GetTransform();
    // The last talk may have left the lens pulled in, so it returns to the authored place before
    // the world position is read.
    lens.SetLocalPosition(camRest);
    // From her head (at the lens's height) out to the authored place.
    const Vector3 wanted = lens.Position();
    Vector3 head = GetTransform().Position();
    head.y = wanted.y;
    const Vector3 out = wanted - head;
    const float length = out.Magnitude();
    // Below this length there is no usable direction, and the division on the next line would blow
    // up.
    if (length < 1e-4f) return;
    const Ray ray{head, out / length};
    float nearest = length + WallMargin;
    for (const RaycastHit& hit : Physics::RaycastAll(ray, nearest, Physics::AllLayers, false)) {
        // Her own colliders lie around the start of the ray and must not count as walls.
        if (hit.transform != nullptr && hit.transform->IsChildOf(&GetTransform())) continue;
        nearest = std::min(nearest, hit.distance);
        break;
    }
    const DrawnMeshes meshes(head, length + WallMargin, &GetTransform());
    MeshHit seen;
    if (meshes.Raycast(ray, nearest, seen)) nearest = seen.distance;
    // The clamp to zero keeps the lens from going behind her head: a hit at 0.1 would otherwise
    // give -0.15.
    if (nearest < length + WallMargin)
        lens.SetPosition(head + ray.direction * std::max(0.0f, nearest - WallMargin));
}

void PlayerInteraction::ShowCurrentLine() {
    if (currentLines.empty()) return;
    if (currentLineIndex >= static_cast<int>(currentLines.size())) {
        EndConversation();
        return;
    }
    // The speaker flips after each line shown: three lines from a fresh start use bubbles 0, 1, 0,
    // and the next talk opens with bubble 1. When the list is too short for the index, the
    // previous sprite stays.
    const size_t bubble = isPlayerTalking ? 0 : 1;
    if (GameObject* panel = dialoguePanel.Get())
        if (auto* image = panel->GetComponent<Image>();
            image != nullptr && bubble < chatBubbles.size())
            image->sprite = chatBubbles[bubble];
    if (Text* text = dialogueText.Get()) text->text = currentLines[currentLineIndex];
    isPlayerTalking = !isPlayerTalking;
}

void PlayerInteraction::OnNextLinePressed() {
    if (!isDialogueActive) return;
    // With three lines the presses give index 1, then 2, then 3, which equals the size and ends
    // the talk.
    ++currentLineIndex;
    if (currentLineIndex < static_cast<int>(currentLines.size()))
        ShowCurrentLine();
    else
        EndConversation();
}

void PlayerInteraction::EndConversation() {
    isDialogueActive = false;
    level::SetShown(dialoguePanel, false);
    GameplayController* level = GameplayController::Instance.Get();
    if (level != nullptr) {
        level::SetShown(level->movementPanel, true);
        if (Image* crosshair = level->crossHair.Get()) crosshair->GetGameObject().SetActive(true);
        if (ThirdPersonController* controller = SpawnedController(*level))
            controller->IsInCutscene = false;
    }
    if (Camera* camera = cam.Get())
        TweenManager::LocalRotateTo(&camera->GetTransform(), Vector3::Zero(), CameraReturnSeconds);
    // Held in a local because the callbacks below run later, when currentNPC may already be empty
    // or name another character.
    Ref<NPC> npc = currentNPC;
    if (NPC* talked = npc.Get()) talked->ResetRot();

    // The dialogue camera stays on until the screen is dark and the follow camera is back, so no
    // other view flashes up while the screen darkens.
    Ref<Camera> dialogueCamera = cam;
    auto backToPlay = [dialogueCamera] {
        if (GameplayController* c = GameplayController::Instance.Get())
            if (Camera* follow = c->playerCamera.Get()) follow->GetGameObject().SetActive(true);
        ShowCamera(dialogueCamera, false);
    };
    auto ended = [npc] {
        if (NPC* talked = npc.Get()) talked->onConversationEnded.Invoke();
    };
    if (ScreenFader* fader = ScreenFader::Instance.Get()) {
        fader->FadeInOut(1.0f, 0.1f, backToPlay, ended);
        return;
    }
    // Without a fader both steps run at once in the same order, so listeners of
    // onConversationEnded find the follow camera already on.
    backToPlay();
    ended();
}

}  // namespace game
