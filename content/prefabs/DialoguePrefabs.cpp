#include "content/prefabs/DialoguePrefabs.h"

#include "content/prefabs/MenuKit.h"
#include "engine/physics/Collider.h"
#include "engine/time/Time.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiFactory.h"
#include "game/dialogue/CameraFollow.h"
#include "game/dialogue/ControlDisplayText.h"
#include "game/dialogue/DialogueManager.h"

namespace content {
namespace {

using namespace engine;

// The classmate's side of a conversation, watched every frame. When her own conversation
// opens she turns to the player, and her shot (when she has one) films her from in front, a
// little to one side, until it closes; her prompt comes back when a dialogue closes with the
// player still beside her (opening it hid the prompt through the zone's exit event).
class ClassmateTalk final : public Component {
public:
    Ref<game::DialogueTrigger3D> trigger;
    Ref<GameObject> prompt;
    Ref<game::CameraFollow> shot;
    // The shot's own camera, switched on only during her conversation (null: the shot takes
    // over a camera that is on anyway).
    Ref<Camera> ownView;
    // The shot's camera: this far from her face, this far round from straight in front of her.
    float shotDistance = 2.8f;
    float shotDegrees = 35;
    float shotRise = 0.2f;
    // How fast she turns to the player, degrees a second.
    float turnSpeed = 400;

    void Update() override {
        game::DialogueTrigger3D* zone = trigger.Get();
        const game::DialogueManager* manager = game::DialogueManager::instance.Get();
        if (zone == nullptr || manager == nullptr) return;
        const bool open = manager->dialogueIsPlaying();
        const bool mine = open && manager->currentStoryObject != nullptr &&
                          manager->currentStoryObject->textAsset == zone->TXTFile;
        if (mine && !wasMine_) TurnTo(zone->playerTag);
        if (game::CameraFollow* camera = shot.Get();
            camera != nullptr && camera->Enabled() != mine) {
            // Where she will face once turned.
            const Vector3 front = facing_ * Vector3::Forward();
            camera->offset = Quaternion::Euler(0, shotDegrees, 0) * front * shotDistance +
                             Vector3{0, shotRise, 0};
            if (Camera* view = ownView.Get()) {
                // The shot starts where the camera in use stands and swings round from there.
                const Camera* before = Camera::Main();
                if (mine && before != nullptr && before != view) {
                    view->GetTransform().SetPosition(before->GetTransform().Position());
                    view->GetTransform().SetRotation(before->GetTransform().Rotation());
                }
                view->SetEnabled(mine);
            }
            camera->SetEnabled(mine);
        }
        Transform& me = GetTransform();
        const float angle = Quaternion::Angle(me.Rotation(), facing_);
        if (angle > 0.01f)
            me.SetRotation(
                Quaternion::Slerp(me.Rotation(), facing_, turnSpeed * Time::DeltaTime() / angle));
        if (wasOpen_ && !open && zone->playerInRange)
            if (GameObject* p = prompt.Get()) p->SetActive(true);
        wasOpen_ = open;
        wasMine_ = mine;
    }

    void Awake() override { facing_ = GetTransform().Rotation(); }

private:
    void TurnTo(const std::string& playerTag) {
        const GameObject* player = GameObject::FindWithTag(playerTag);
        if (player == nullptr) return;
        Vector3 toPlayer = player->GetTransform().Position() - GetTransform().Position();
        toPlayer.y = 0;
        if (toPlayer.SqrMagnitude() > 1e-6f) facing_ = Quaternion::LookRotation(toPlayer);
    }

    Quaternion facing_;
    bool wasOpen_ = false;
    bool wasMine_ = false;
};

// Holds the character still (as a cutscene does) while a dialogue is open, and lets her go
// when it has closed; a cutscene that holds her already is left alone.
class StillInDialogue final : public Component {
public:
    void Update() override {
        auto* character = GetComponent<ThirdPersonController>();
        if (character == nullptr) return;
        const bool open = game::DialogueManager::IsDialogueOpen();
        if (open && !holding_ && !character->IsInCutscene) {
            character->IsInCutscene = true;
            holding_ = true;
        } else if (!open && holding_) {
            character->IsInCutscene = false;
            holding_ = false;
        }
    }

private:
    bool holding_ = false;
};

}  // namespace

GameObject* BuildTalkPrompts(Canvas& canvas) {
    return BuildTalkPrompts(canvas.GetTransform());
}

GameObject* BuildTalkPrompts(Transform& parent) {
    RectTransform* group = UiFactory::CreateRect(&parent, "TalkPrompts");
    group->FillParent();
    auto* control =
        GameObject::Create("TalkPromptsControl", &parent)->AddComponent<game::ControlDisplayText>();
    control->DisplayText = &group->GetGameObject();
    return &group->GetGameObject();
}

Button* BuildTalkPrompt(GameObject& prompts, const std::string& name, Vector2 position,
                        Vector2 size) {
    Button* prompt = menukit::BigButton(&prompts.GetTransform(), name, "Press I to talk",
                                        menukit::kPurple, {0.5f, 0}, position, size, 34);
    prompt->GetGameObject().SetActive(false);
    return prompt;
}

TalkingClassmate BuildTalkingClassmate(const ClassmateSetup& setup, GameObject& prompts) {
    GameObject* body = GameObject::Create(setup.name);
    Transform& root = body->GetTransform();
    root.SetPosition(setup.position);
    root.SetRotation(Quaternion::Euler(0, setup.facing, 0));
    body->AddComponent<CapsuleCollider>(0.3f, 1.6f)->center = {0, 0.8f, 0};
    HumanoidLook look = setup.look;
    look.name = "Figure";
    Humanoid::Build(&root, look);

    TalkZoneSetup zone;
    zone.story = setup.story;
    zone.zoneRadius = setup.zoneRadius;
    zone.shotCamera = setup.shotCamera;
    return AddTalkZone(*body, zone, BuildTalkPrompt(prompts, "TalkPrompt" + setup.name, {0, 440}));
}

TalkingClassmate AddTalkZone(GameObject& body, const TalkZoneSetup& setup, Button* prompt) {
    TalkingClassmate made;
    made.body = &body;
    made.prompt = prompt;
    Transform& root = body.GetTransform();
    GameObject* zone = GameObject::Create("TalkZone", &root);
    zone->AddComponent<SphereCollider>(setup.zoneRadius)->isTrigger = true;
    zone->GetTransform().SetLocalPosition({0, 0.8f, 0});
    made.trigger = zone->AddComponent<game::DialogueTrigger3D>();
    made.trigger->TXTFile = setup.story;

    auto* side = body.AddComponent<ClassmateTalk>();
    side->trigger = made.trigger;
    if (prompt != nullptr) {
        Ref<GameObject> shown = &prompt->GetGameObject();
        auto show = [shown](bool on) {
            if (GameObject* p = shown.Get()) p->SetActive(on);
        };
        made.trigger->dialogueEnterEvent.AddPersistentListener([show] { show(true); });
        made.trigger->dialogueExitEvent.AddPersistentListener([show] { show(false); });
        // A prompt shared by several zones talks in the one she stands in.
        Ref<game::DialogueTrigger3D> talk = made.trigger;
        prompt->onClick.AddPersistentListener([talk] {
            if (game::DialogueTrigger3D* t = talk.Get(); t != nullptr && t->playerInRange)
                t->Interact();
        });
        side->prompt = shown;
    }
    if (setup.shotCamera != nullptr) {
        GameObject* face = GameObject::Create("ShotTarget", &root);
        face->GetTransform().SetLocalPosition({0, setup.shot.lookHeight, 0});
        auto* follow = setup.shotCamera->GetGameObject().AddComponent<game::CameraFollow>();
        follow->target = &face->GetTransform();
        follow->smoothSpeed = setup.shot.smoothSpeed;
        follow->SetEnabled(false);
        side->shot = follow;
        side->shotDistance = setup.shot.distance;
        side->shotDegrees = setup.shot.degrees;
        side->shotRise = setup.shot.rise;
        if (setup.shotCameraOwnsView) {
            setup.shotCamera->SetEnabled(false);
            side->ownView = setup.shotCamera;
        }
    }
    return made;
}

game::DialogueStartTrigger* BuildAnnouncement(std::shared_ptr<const game::TextAsset> story) {
    auto* start = GameObject::Create("Announcement")->AddComponent<game::DialogueStartTrigger>();
    start->dialogueFile = std::move(story);
    return start;
}

void HoldStillInDialogues(ThirdPersonController& character) {
    character.GetGameObject().AddComponent<StillInDialogue>();
}

}  // namespace content
