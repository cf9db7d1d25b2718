// Building a level from its definition. Items stand where the character can reach them: every
// pickable item and placement spot has a trigger volume standing on the floor in front of what
// it rests on, so the detector's 1-unit sphere around her feet finds it while she stands beside
// it.
//
// Index of this file:
//   Volumes and marks
//   Items and spots       the pickable, its spot with the ghost and the finished look
//   Scenery, people, doors, zones, rewarded pickups
//   Cutscenes             the camera track, the pose signals, the seat shot
//   Effects               what zones and spots show, hide and say, wired once all exist
//   BuildLevel
#include "content/scenes/gameplay/LevelBuilder.h"

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "content/prefabs/Looks.h"
#include "content/prefabs/Primitives.h"
#include "content/scenes/gameplay/DrawingBoardStage.h"
#include "content/scenes/gameplay/FlaskPuzzleStage.h"
#include "content/scenes/gameplay/School.h"
#include "engine/anim/Animator.h"
#include "engine/anim/Cutscene.h"
#include "engine/character/Humanoid.h"
#include "engine/character/Outline.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "game/level/GameplayController.h"
#include "game/world/CollissionAndTriggerEnter.h"
#include "game/world/EnableDisableEventHandler.h"
#include "game/world/Pickable.h"
#include "game/world/Placement.h"
#include "game/world/WatchVideoToGetItem.h"

namespace content::gameplay {
namespace {

using namespace engine;
using game::GameplayController;

// ---- Volumes and marks ----

Transform* Marker(Transform* parent, const std::string& name, const LevelMark& mark) {
    Transform* t = &GameObject::Create(name, parent)->GetTransform();
    t->SetPosition(mark.at);
    t->SetRotation(Quaternion::Euler(0, mark.yaw, 0));
    return t;
}

// A trigger volume of `size` standing on `at`.
GameObject* TriggerVolume(Transform* parent, const std::string& name, const char* tag, Vector3 at,
                          Vector3 size) {
    GameObject* go = GameObject::Create(name, parent);
    go->tag = tag;
    go->GetTransform().SetPosition(at);
    auto* box = go->AddComponent<BoxCollider>(size);
    box->center = {0, size.y / 2, 0};
    box->isTrigger = true;
    return go;
}

void BuildLook(const std::string& name, Transform* under) {
    if (const Look* look = FindLook(name)) look->build(under);
}

// An empty object under `parent` at `offset`, turned by `euler`, holding look `look`.
GameObject* Model(Transform* parent, const std::string& name, const std::string& look,
                  Vector3 offset, Vector3 euler) {
    GameObject* model = GameObject::Create(name, parent);
    model->GetTransform().SetLocalPosition(offset);
    model->GetTransform().SetLocalEulerAngles(euler);
    BuildLook(look, &model->GetTransform());
    return model;
}

// ---- Items and spots ----

game::Pickable* AddPickable(Transform* items, const LevelItem& item) {
    GameObject* go = TriggerVolume(items, item.name, "Pickable", item.at, item.volume);
    go->AddComponent<Outline>();
    GameObject* model =
        Model(&go->GetTransform(), item.name + "Model", item.look, item.model, item.modelRotation);
    auto* pickable = go->AddComponent<game::Pickable>();
    pickable->item = item.kind;
    pickable->actualObject = model;
    pickable->targetRotation = item.carriedRotation;
    return pickable;
}

// The spot the item of `pickable` is carried to: hidden until that item is picked up, then a
// pulsing ghost of the item where the finished look will appear.
game::Placement* AddPlacement(Transform* items, game::Pickable* pickable, const LevelItem& item) {
    const LevelSpot& spot = *item.spot;
    GameObject* go = TriggerVolume(items, spot.name, "Placement", spot.at, spot.volume);
    GameObject* ghost =
        Model(&go->GetTransform(), "Indicator", item.look, spot.model, spot.modelRotation);
    ghost->GetTransform().SetLocalScale({1.05f, 1.05f, 1.05f});
    for (MeshRenderer* r : ghost->GetComponentsInChildren<MeshRenderer>(true)) {
        r->material.texture = nullptr;
        r->material.color = Color(0.6f, 1.0f, 0.7f, 0.55f);
        r->material.emission = {0.3f, 0.5f, 0.35f};
    }
    GameObject* done =
        Model(&go->GetTransform(), spot.name + "Done", item.look, spot.model, spot.modelRotation);
    if (!spot.finishedLook.empty()) BuildLook(spot.finishedLook, &done->GetTransform());
    done->SetActive(false);

    auto* placement = go->AddComponent<game::Placement>();
    placement->requiredItem = item.kind;
    placement->actualObject = done;
    placement->indicator = ghost;
    placement->canUpdateObjective = spot.completesLevel;
    placement->canFadeInScript = true;
    placement->targetAlpha = 0.15f;
    placement->fadeDuration = 0.6f;
    go->SetActive(false);
    pickable->havePlacement = true;
    pickable->placement = go;
    return placement;
}

// ---- Scenery, people, doors, zones, rewarded pickups ----

GameObject* BuildPerson(Transform* parent, const LevelPerson& person) {
    GameObject* go = &Marker(parent, person.name, person.mark)->GetGameObject();
    auto* body = go->AddComponent<CapsuleCollider>(0.3f, 1.6f);
    body->center = {0, 0.8f, 0};
    const HumanoidLook* named = FindPersonLook(person.look);
    HumanoidLook look = named != nullptr ? *named : HumanoidLook();
    look.name = person.name + "Body";
    Humanoid::Build(&go->GetTransform(), look);
    return go;
}

GameObject* BuildZone(Transform* items, const LevelZone& zone) {
    GameObject* go = TriggerVolume(items, zone.name, "Untagged", zone.at, zone.volume);
    if (!zone.look.empty()) BuildLook(zone.look, &go->GetTransform());
    auto* relay = go->AddComponent<game::CollissionAndTriggerEnter>();
    relay->comparingTag = "Player";
    relay->isTriggerToBeCalled = true;
    relay->isDestroyAfterTrigger = zone.once;
    return go;
}

GameObject* BuildRewardedPickup(Transform* items, const LevelRewardedPickup& pickup,
                                Button* offerButton) {
    GameObject* go = TriggerVolume(items, pickup.name, "Untagged", pickup.at, pickup.volume);
    if (!pickup.look.empty()) BuildLook(pickup.look, &go->GetTransform());
    auto* video = go->AddComponent<game::WatchVideoToGetItem>();
    video->watchVideoBtn = offerButton;
    video->itemType = pickup.itemType;
    video->itemIndex = pickup.itemIndex;
    return go;
}

// ---- Cutscenes ----

// A cutscene object (hidden until the level controller plays it) with its own camera, which
// the timeline moves through the shots; the character's poses are played on the spawned
// character through the controller when their cue comes (she is made when the level starts),
// a person's poses on that person's animator.
CutscenePlayer* BuildCutscene(Transform* root, const std::string& name,
                              const LevelCutscene& cutscene,
                              const std::map<std::string, GameObject*>& people,
                              Ref<GameplayController> level) {
    GameObject* go = GameObject::Create(name, root);
    GameObject* cameraObject = GameObject::Create("ShotCamera", &go->GetTransform());
    Camera* camera = cameraObject->AddComponent<Camera>();
    camera->depth = 5;
    camera->clearColor = {0.62f, 0.82f, 0.98f, 1.0f};
    if (!cutscene.shots.empty()) {
        cameraObject->GetTransform().SetPosition(cutscene.shots.front().at);
        cameraObject->GetTransform().LookAt(cutscene.shots.front().lookAt);
    }

    auto timeline = std::make_shared<Timeline>();
    timeline->duration = cutscene.duration;
    TransformTrack& track = timeline->AddTransformTrack(&cameraObject->GetTransform());
    for (const LevelShot& shot : cutscene.shots)
        track.AddKey(shot.time, shot.at, Quaternion::LookRotation(shot.lookAt - shot.at));
    for (const LevelPose& pose : cutscene.poses) {
        if (pose.person.empty()) {
            timeline->AddSignal(pose.time, [level, state = pose.state] {
                if (GameplayController* c = level.Get()) c->PlayAnimation(state);
            });
        } else if (auto found = people.find(pose.person); found != people.end()) {
            if (Animator* animator = found->second->GetComponentInChildren<Animator>(true))
                timeline->AddAnimation(animator, pose.state, pose.time, pose.fade);
        }
    }
    auto* player = go->AddComponent<CutscenePlayer>();
    player->timeline = timeline;
    go->SetActive(false);
    return player;
}

// After the seat routine has sat her down, the finish cutscene's camera looks at her seat (the
// cutscene has stopped by then, so its own track no longer moves the camera).
class SeatShot final : public Component {
public:
    Ref<Transform> seat;
    Vector3 from;

    void LateUpdate() override {
        const GameplayController* level = GameplayController::Instance.Get();
        const Transform* s = seat.Get();
        const GameObject* player = level != nullptr ? level->spawnedPlayer.Get() : nullptr;
        if (s == nullptr || player == nullptr) return;
        Vector3 d = player->GetTransform().Position() - s->Position();
        d.y = 0;
        if (d.Magnitude() > 0.3f) return;
        GetTransform().SetPosition(from);
        GetTransform().LookAt(s->Position() + Vector3{0, 0.9f, 0});
    }
};

void AddSeatShot(CutscenePlayer* finish, Transform* seat) {
    Transform* camera = finish->GetTransform().Find("ShotCamera");
    if (camera == nullptr || seat == nullptr) return;
    auto* shot = camera->GetGameObject().AddComponent<SeatShot>();
    shot->seat = seat;
    shot->from = seat->Position() + Vector3{1.6f, 1.5f, 2.2f};
}

// ---- Effects ----

struct EffectTargets {
    std::vector<Ref<GameObject>> show;
    std::vector<Ref<GameObject>> hide;
    std::string toast;
};

EffectTargets Resolve(const LevelEffect& effect, const std::map<std::string, GameObject*>& named,
                      GameObject* env) {
    auto find = [&](const std::string& name) -> GameObject* {
        if (auto found = named.find(name); found != named.end()) return found->second;
        return env != nullptr ? FindDeep(env->GetTransform(), name) : nullptr;
    };
    EffectTargets targets;
    for (const std::string& name : effect.show) targets.show.push_back(find(name));
    for (const std::string& name : effect.hide) targets.hide.push_back(find(name));
    targets.toast = effect.toast;
    return targets;
}

void Apply(const EffectTargets& effect, const Ref<GameplayController>& level) {
    for (const Ref<GameObject>& object : effect.hide)
        if (GameObject* go = object.Get()) go->SetActive(false);
    for (const Ref<GameObject>& object : effect.show)
        if (GameObject* go = object.Get()) go->SetActive(true);
    if (!effect.toast.empty())
        if (GameplayController* c = level.Get()) c->ShowToaster(effect.toast);
}

std::string RootName(const LevelDefinition& level) {
    return (level.mode == game::GameMode::CAREER ? "CareerLevel" : "HighSchoolLevel") +
           std::to_string(level.number);
}

}  // namespace

// ---- BuildLevel ----

game::LevelInfo BuildLevel(const LevelDefinition& level, const LevelScene& scene) {
    game::LevelInfo info;
    GameObject* rootObject = GameObject::Create(RootName(level));
    Transform* root = &rootObject->GetTransform();
    // Authored hidden: the level controller shows the chosen level's root and destroys the rest
    // of its mode's list, so the other mode's levels stay hidden and none of their components
    // ever runs.
    rootObject->SetActive(false);
    GameObject* items = GameObject::Create("LevelItems", root);
    // Items appear when the start cutscene ends; without one they are out from the start.
    items->SetActive(!level.startCutscene);
    info.levelObject = rootObject;
    info.levelItems = items;
    info.isTimeBased = level.isTimeBased;
    info.timeInMinutes = level.timeInMinutes;
    info.coinsReward = level.coinsReward;
    info.gemsReward = level.gemsReward;
    info.levelObjText = level.levelObjText;
    info.showDressChangePanel = level.showDressChangePanel;
    info.dressToEquip = level.dressToEquip;
    info.isHighSchoolLevel = level.isHighSchoolLevel;
    info.startingDress = level.startingDress;

    info.spawnPosition = Marker(root, "SpawnPoint", level.spawnPosition);
    if (level.startCutscenePosition)
        info.startCutscenePosition =
            Marker(root, "StartCutscenePosition", *level.startCutscenePosition);
    info.finishCutscenePosition =
        Marker(root, "FinishCutscenePosition", level.finishCutscenePosition);

    std::map<std::string, GameObject*> named;
    std::map<std::string, GameObject*> people;
    for (const LevelScenery& scenery : level.scenery) {
        GameObject* go = &Marker(root, scenery.name, scenery.mark)->GetGameObject();
        BuildLook(scenery.look, &go->GetTransform());
        named[scenery.name] = go;
    }
    for (const LevelPerson& person : level.people)
        named[person.name] = people[person.name] = BuildPerson(root, person);
    for (const LevelDoor& door : level.doors)
        named[door.name] = BuildDoor(
            root, door.name, door.mark.at, door.mark.yaw,
            door.kind == LevelDoor::Kind::Button ? DoorKind::Button : DoorKind::WalkThrough);
    std::vector<std::pair<game::Placement*, const LevelSpot*>> locks;
    for (const LevelItem& item : level.items) {
        game::Pickable* pickable = AddPickable(&items->GetTransform(), item);
        named[item.name] = &pickable->GetGameObject();
        if (item.spot) {
            game::Placement* placement = AddPlacement(&items->GetTransform(), pickable, item);
            locks.emplace_back(placement, &*item.spot);
        }
    }
    std::vector<std::pair<GameObject*, const LevelZone*>> zones;
    for (const LevelZone& zone : level.zones) {
        GameObject* go = BuildZone(&items->GetTransform(), zone);
        named[zone.name] = go;
        zones.emplace_back(go, &zone);
    }
    for (const LevelRewardedPickup& pickup : level.rewardedPickups)
        named[pickup.name] = BuildRewardedPickup(&items->GetTransform(), pickup, scene.offerButton);

    if (level.activity) {
        const ActivityData& activity = level.activity->data;
        if (const auto* quiz = std::get_if<QuizActivity>(&activity))
            BuildQuizClass(&items->GetTransform(), *quiz, scene.quizPanel, scene.controller,
                           level.finishCutscene.has_value());
        if (const auto* debate = std::get_if<DebateActivity>(&activity))
            BuildDebateClass(root, &items->GetTransform(), *debate, scene.debatePanel, people,
                             scene.controller);
    }

    if (level.startCutscene)
        info.startCutscene =
            BuildCutscene(root, "StartCutscene", *level.startCutscene, people, scene.controller);
    if (level.finishCutscene) {
        CutscenePlayer* finish =
            BuildCutscene(root, "FinishCutscene", *level.finishCutscene, people, scene.controller);
        // The level controller sits her down after this level's finish cutscene.
        if (level.number - 1 == GameplayController::SeatLevelIndex) AddSeatShot(finish, scene.seat);
        info.finishCutscene = finish;
    }
    if (level.alternativeFinishCutscene)
        info.alternativeFinishCutscene =
            BuildCutscene(root, "AlternativeFinishCutscene", *level.alternativeFinishCutscene,
                          people, scene.controller);

    if (level.activity) {
        const ActivityData& activity = level.activity->data;
        if (const auto* flasks = std::get_if<FlaskPuzzleData>(&activity))
            BuildFlaskPuzzle(root, *flasks, scene.controller);
        if (const auto* drawing = std::get_if<DrawingBoardData>(&activity))
            BuildDrawingBoard(root, *drawing, scene.controller);
    }

    // Effects last: they may name anything of the level. A spot's effect runs when its finished
    // look is shown, that is when the item is in place.
    Ref<GameplayController> controller = scene.controller;
    for (const auto& [go, zone] : zones) {
        EffectTargets targets = Resolve(zone->whenEntered, named, scene.env);
        go->GetComponent<game::CollissionAndTriggerEnter>()->TriggerCallBack.AddPersistentListener(
            [targets, controller] { Apply(targets, controller); });
    }
    for (const auto& [placement, spot] : locks) {
        const LevelEffect& effect = spot->whenPlaced;
        if (effect.show.empty() && effect.hide.empty() && effect.toast.empty()) continue;
        EffectTargets targets = Resolve(effect, named, scene.env);
        placement->actualObject->AddComponent<game::EnableDisableEventHandler>()
            ->onEnable.AddPersistentListener([targets, controller] { Apply(targets, controller); });
    }
    // Hidden objects last too, so that everything under them is built (and waits) hidden.
    auto hideIf = [&](const std::string& name, bool hidden) {
        if (hidden) named[name]->SetActive(false);
    };
    for (const LevelScenery& s : level.scenery) hideIf(s.name, s.hidden);
    for (const LevelPerson& p : level.people) hideIf(p.name, p.hidden);
    for (const LevelDoor& d : level.doors) hideIf(d.name, d.hidden);
    for (const LevelItem& i : level.items) hideIf(i.name, i.hidden);
    for (const LevelZone& z : level.zones) hideIf(z.name, z.hidden);
    for (const LevelRewardedPickup& p : level.rewardedPickups) hideIf(p.name, p.hidden);
    return info;
}

}  // namespace content::gameplay
