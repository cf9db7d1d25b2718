// A small level for the world-interaction tests: a level controller on a hidden object (so its
// own level start never runs) registered as the live controller, with a crosshair and the three
// action buttons; a spawned player at the origin carrying a DetectionManager, a carry marker and
// an Animator; physics and animation phases installed; sounds on the silent device with a
// fresh save folder, so a test can add the sound controller and count what it played.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioDevice.h"
#include "engine/character/Outline.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/platform/DataFolder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiFactory.h"
#include "game/level/GameplayController.h"
#include "game/services/SoundController.h"
#include "game/state/GameDataManager.h"
#include "game/state/GameManager.h"
#include "game/world/DetectionManager.h"
#include "support/EngineFixture.h"
#include "support/TestFolder.h"

namespace worldtest {

using namespace engine;
using game::DetectionManager;
using game::GameplayController;

class WorldTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        DataFolder::SetOverride(folder_.Path());
        game::GameDataManager::ResetForTests();
        game::GameManager::ResetForNewSession();
        AudioDevice::Select(AudioBackend::Silent);
        Physics::Install(*engine_);
        Animation::Install(*engine_);

        GameObject* holder = GameObject::Create("Level");
        holder->SetActive(false);
        controller = holder->AddComponent<GameplayController>();
        GameplayController::Instance = controller;

        Canvas* canvas = UiFactory::CreateCanvas("GameplayCanvas");
        Transform* ui = &canvas->GetTransform();
        controller->crossHair = UiFactory::CreateImage(ui, "CrossHair");
        controller->doorOpenBtn = UiFactory::CreateButton(ui, "DoorBtn", "Open");
        controller->pickupBtn = UiFactory::CreateButton(ui, "PickupBtn", "Pick");
        controller->placementBtn = UiFactory::CreateButton(ui, "PlaceBtn", "Place");

        player = GameObject::Create("Player");
        playerAnim = player->AddComponent<Animator>();
        playerAnim->AddState("Idle", AnimationClip{"Idle", 1, true, {}});
        playerAnim->AddState("Place", AnimationClip{"Place", 1, false, {}});
        playerAnim->Play("Idle");
        GameObject* carryRoot = GameObject::Create("CarryRoot", &player->GetTransform());
        carryRoot->GetTransform().SetLocalPosition({0, 1, 0});
        GameObject* marker = GameObject::Create("CarryMarker", &carryRoot->GetTransform());
        marker->GetTransform().SetLocalPosition({0, 0.2f, 0.4f});
        detector = player->AddComponent<DetectionManager>();
        detector->placementTransform = &marker->GetTransform();
        detector->maxDistance = 1;
        detector->defaultCrosshairSize = 20;
        detector->doorCrosshairSize = 50;
        detector->itemCrosshairSize = 40;
        detector->defaultCrosshairSprite = defaultSprite;
        detector->doorCrosshairSprite = doorSprite;
        detector->pickableCrosshairSprite = pickSprite;
        detector->placementCrosshairSprite = placeSprite;
        controller->spawnedPlayer = player;
        controller->playerAnim = playerAnim;
    }

    void TearDown() override {
        testsupport::EngineTest::TearDown();
        GameplayController::Instance.Reset();
        game::GameManager::ResetForNewSession();
        game::GameDataManager::ResetForTests();
        DataFolder::SetOverride({});
    }

    // A collidable object with `tag`, its unit box made at `position`.
    static GameObject* Tagged(const std::string& name, const std::string& tag, Vector3 position) {
        GameObject* go = GameObject::Create(name);
        go->tag = tag;
        go->GetTransform().SetPosition(position);
        go->AddComponent<BoxCollider>(Vector3{0.5f, 0.5f, 0.5f});
        return go;
    }

    // A mesh with an outline highlight, under `parent`.
    static Outline* OutlinedMesh(GameObject* parent) {
        GameObject* mesh = GameObject::Create(parent->name + "Mesh", &parent->GetTransform());
        mesh->AddComponent<MeshRenderer>(PrimitiveType::Box);
        return mesh->AddComponent<Outline>();
    }

    static bool Shown(const Ref<Button>& button) { return button->GetGameObject().ActiveSelf(); }
    // Names of the shown action buttons, in door, pick-up, place order.
    std::vector<std::string> ShownButtons() const {
        std::vector<std::string> shown;
        for (const Ref<Button>& b :
             {controller->doorOpenBtn, controller->pickupBtn, controller->placementBtn})
            if (Shown(b)) shown.push_back(b->GetGameObject().name);
        return shown;
    }
    Vector2 CrosshairSize() const { return UiFactory::RectOf(*controller->crossHair).sizeDelta; }

    // Plays of `clip` in the silent device's journal.
    static int Plays(const std::shared_ptr<AudioClip>& clip) {
        int plays = 0;
        for (const AudioPlayRecord& r : AudioDevice::Current().Journal())
            if (clip && r.clip == clip->Name()) ++plays;
        return plays;
    }

    const std::shared_ptr<Texture> defaultSprite = Texture::Create(1, 1);
    const std::shared_ptr<Texture> doorSprite = Texture::Create(1, 1);
    const std::shared_ptr<Texture> pickSprite = Texture::Create(1, 1);
    const std::shared_ptr<Texture> placeSprite = Texture::Create(1, 1);
    GameplayController* controller = nullptr;
    GameObject* player = nullptr;
    Animator* playerAnim = nullptr;
    DetectionManager* detector = nullptr;

private:
    testsupport::TestFolder folder_{"world"};
};

}  // namespace worldtest
