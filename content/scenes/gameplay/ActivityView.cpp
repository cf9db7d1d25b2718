/*
 * Builds an activity's root and camera, and ties the activity's end to the level's completion. The
 * two functions share no state: the first hands its objects back, the second only adds a listener
 * to the caller's event. The hold on the player comes later, from a component on the root that
 * finds the level in its Start.
 */
#include "content/scenes/gameplay/ActivityView.h"

#include "engine/character/ThirdPersonController.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "game/level/GameplayController.h"

namespace content::gameplay {
namespace {

using namespace engine;

// Keeps her still for the activity from its first frame: the level has spawned her by then.
class HoldForActivity final : public Component {
public:
    // Without a level this changes nothing; a missing player, control panel or crosshair is
    // skipped on its own.
    void Start() override {
        game::GameplayController* level = game::GameplayController::Instance.Get();
        if (level == nullptr) return;
        if (GameObject* player = level->spawnedPlayer.Get())
            if (auto* controller = player->GetComponentInChildren<ThirdPersonController>(true))
                controller->IsInCutscene = true;
        if (GameObject* controls = level->movementPanel.Get()) controls->SetActive(false);
        // The crosshair aims the follow camera's pick-ups; here a finger aims.
        if (Image* crosshair = level->crossHair.Get()) crosshair->GetGameObject().SetActive(false);
    }
};

}  // namespace

ActivityStageObjects BuildActivityStage(Transform* levelRoot, const std::string& name,
                                        const ActivityStage& stage) {
    ActivityStageObjects objects;
    GameObject* root = GameObject::Create(name, levelRoot);
    objects.root = &root->GetTransform();
    objects.root->SetPosition(stage.at);
    objects.root->SetRotation(Quaternion::Euler(0, stage.yaw, 0));
    root->AddComponent<HoldForActivity>();

    GameObject* eye = GameObject::Create(name + "Camera", objects.root);
    eye->GetTransform().SetLocalPosition(stage.viewAt);
    // The stage gives this point in the root's space, so the root must be placed and turned first:
    // at {4, 0, 1} with yaw 90, {0, 1, 2} becomes {6, 1, 1} under an unscaled level root.
    eye->GetTransform().LookAt(objects.root->TransformPoint(stage.viewLookAt));
    objects.view = eye->AddComponent<Camera>();
    objects.view->depth = kActivityViewDepth;
    objects.view->fieldOfView = stage.fieldOfView;
    objects.view->clearColor = {0.62f, 0.82f, 0.98f, 1.0f};
    return objects;
}

void CompleteLevelOn(EventList<>& onEnd, Ref<game::GameplayController> level) {
    onEnd.AddPersistentListener([level] {
        // Looked up when the event fires, so a level already gone by then is skipped.
        if (game::GameplayController* c = level.Get()) c->LevelComplete(kActivityCompletionDelay);
    });
}

}  // namespace content::gameplay
