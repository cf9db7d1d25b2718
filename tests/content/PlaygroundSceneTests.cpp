// The playground scene, played headless with the keys a person presses: the intro holds the
// character still and then hands her over, the door opens as she walks up to it and closes
// when she walks away, and the box's outline shows while she is near it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "content/BuildList.h"
#include "engine/anim/Animator.h"
#include "engine/anim/Cutscene.h"
#include "engine/character/FollowCamera.h"
#include "engine/character/Outline.h"
#include "engine/character/ThirdPersonController.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/platform/DataFolder.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList2D.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiSystem.h"
#include "game/state/GameDataManager.h"
#include "support/EngineFixture.h"

using namespace engine;

// Runs the scene the game ships under its build name and steers it with key events alone. SetUp
// points saved data at a temporary folder, installs physics, animation and UI, loads the scene and
// keeps its controller. The tests then step frames, 60 to the second, and read positions and
// component state back. The intro is still running when a test body starts, so a test that needs
// to walk calls SkipIntro first.
class PlaygroundSceneTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        // The process id in the name keeps test processes that run at the same time out of each
        // other's folder.
        folder_ =
            std::filesystem::temp_directory_path() / ("playground-" + std::to_string(::getpid()));
        // The override comes before the data manager is reset and the scene is loaded, so neither
        // starts out against the real data folder.
        DataFolder::SetOverride(folder_);
        game::GameDataManager::ResetForTests();
        Physics::Install(Frames());
        Animation::Install(Frames());
        UiSystem::Install();
        content::RegisterBuildList();
        SceneManager::LoadScene("Playground");
        Run(2);
        controller = FindObjectOfType<ThirdPersonController>();
        // A fatal failure in SetUp makes gtest skip the test body, so the tests use controller
        // without checking it again.
        ASSERT_NE(controller, nullptr);
    }
    void TearDown() override {
        EngineTest::TearDown();
        Overlay2D::SetProvider(nullptr);
        // The data manager is reset while the override still stands; the folder is deleted last,
        // once nothing points at it.
        game::GameDataManager::ResetForTests();
        DataFolder::SetOverride({});
        std::filesystem::remove_all(folder_);
    }
    // Runs until the intro has handed control back (at most 5 s).
    void SkipIntro() {
        for (int i = 0; i < 300 && controller->IsInCutscene; ++i) Run();
        // ASSERT leaves only this helper; the failure is recorded and the calling test runs on.
        ASSERT_FALSE(controller->IsInCutscene);
    }
    // Holds the key until `done` holds or `seconds` have passed; true when it held.
    template <class Done>
    bool HoldUntil(KeyCode key, float seconds, Done done) {
        Input::FeedKey(key, true);
        bool reached = false;
        // The condition is checked after each frame, so the key has been down for at least one
        // frame before it can hold. Six seconds come to 360 tries.
        for (int i = 0; i < static_cast<int>(seconds * 60) && !reached; ++i) {
            Run();
            reached = done();
        }
        // The key is released on a timeout too, and one more frame lets the game see that. The
        // result is the one from before that extra frame.
        Input::FeedKey(key, false);
        Run();
        return reached;
    }
    Vector3 Position() const { return controller->GetTransform().Position(); }

    std::filesystem::path folder_;
    ThirdPersonController* controller = nullptr;
};

TEST_F(PlaygroundSceneTest, BuildsTheRoomTheCharacterTheCameraAndTheControls) {
    for (const char* name : {"Player", "Body", "Floor", "Door", "LeftLeaf", "RightLeaf",
                             "DoorTrigger", "BookBox", "TouchControls", "Hint"})
        EXPECT_NE(GameObject::Find(name), nullptr) << name;
    Camera* camera = Camera::Main();
    ASSERT_NE(camera, nullptr);
    auto* follow = camera->GetGameObject().GetComponent<FollowCamera>();
    ASSERT_NE(follow, nullptr);
    // Compares addresses: the camera has to follow this very transform, not one at the same place.
    EXPECT_EQ(follow->target.Get(), &controller->GetTransform());
    EXPECT_NE(controller->animator.Get(), nullptr);
    EXPECT_FALSE(controller->walkFootsteps.empty());
    EXPECT_EQ(GameObject::Find("Hint")->GetComponent<Text>()->text,
              "WASD / arrows to walk, Shift to run, Space to jump");
    EXPECT_TRUE(controller->IsGrounded());
}

TEST_F(PlaygroundSceneTest, IntroHoldsControlWhileTheCameraSweepsThenHandsItBack) {
    auto* intro = FindObjectOfType<CutscenePlayer>();
    ASSERT_NE(intro, nullptr);
    EXPECT_TRUE(intro->IsPlaying());
    EXPECT_TRUE(controller->IsInCutscene);

    const Vector3 start = Position();
    const Vector3 cameraStart = Camera::Main()->GetTransform().Position();
    // The key goes down during the intro and stays down until after the handover, so the later
    // walk needs no new key press.
    Input::FeedKey(KeyCode::W, true);
    Run(90);
    EXPECT_TRUE(controller->IsInCutscene);
    // Only x and z are compared; a change in height would not count as walking.
    EXPECT_FLOAT_EQ(Position().x, start.x);
    EXPECT_FLOAT_EQ(Position().z, start.z);
    EXPECT_GT((Camera::Main()->GetTransform().Position() - cameraStart).Magnitude(), 1.0f);

    // With the 2 frames of SetUp and the 90 above this makes 192, past the 180 of a 3 s sweep.
    Run(100);  // past the 3 s sweep
    EXPECT_FALSE(intro->IsPlaying());
    EXPECT_FALSE(controller->IsInCutscene);
    Run(30);  // the held key now walks her away from the camera
    Input::FeedKey(KeyCode::W, false);
    EXPECT_GT(Position().z, start.z + 1.0f);
    EXPECT_NEAR(Position().x, start.x, 0.05f);
}

TEST_F(PlaygroundSceneTest, WalkingUpToTheDoorOpensItAndWalkingAwayClosesIt) {
    SkipIntro();
    Animator* door = GameObject::Find("Door")->GetComponent<Animator>();
    ASSERT_NE(door, nullptr);
    EXPECT_NE(door->CurrentStateName(), "DoorDouble_Open");

    ASSERT_TRUE(HoldUntil(KeyCode::W, 6, [&] { return door->IsInState("DoorDouble_Open"); }));
    EXPECT_GT(Position().z, 4.5f);  // it opened as she came near, not before
    Run(60);
    const Transform* leaf = &GameObject::Find("LeftLeaf")->GetTransform();
    // DeltaAngle gives the signed shortest turn, so a leaf at 270 degrees reads as -90, and fabs
    // accepts either swing direction. The second of frames before it lets the swing finish.
    EXPECT_NEAR(std::fabs(Mathf::DeltaAngle(0, leaf->LocalEulerAngles().y)), 90.0f, 1.0f);

    ASSERT_TRUE(HoldUntil(KeyCode::S, 6, [&] { return door->IsInState("DoorDouble_Close"); }));
    EXPECT_LT(Position().z, 6.0f);
    Run(60);
    // A leaf resting at 359.5 degrees reads as -0.5 here and passes, where the raw angle would
    // not.
    EXPECT_NEAR(Mathf::DeltaAngle(0, leaf->LocalEulerAngles().y), 0.0f, 1.0f);
}

TEST_F(PlaygroundSceneTest, TheBoxOutlineShowsOnlyWhileSheIsNearIt) {
    GameObject* box = GameObject::Find("BookBox");
    Outline* outline = box->GetComponent<Outline>();
    ASSERT_NE(outline, nullptr);
    EXPECT_TRUE(outline->IsShown());  // she starts beside it

    SkipIntro();
    ASSERT_TRUE(HoldUntil(KeyCode::W, 3, [&] { return !outline->IsShown(); }));
    Vector3 d = Position() - box->GetTransform().Position();
    // The distance is measured along the floor, so the differing heights of her origin and the
    // box's do not add to it.
    d.y = 0;
    EXPECT_GT(d.Magnitude(), 2.0f);

    // She is put 1.2 units to the box's side, well within the 2 units she had to exceed above,
    // which tests the return without steering her back.
    controller->GetTransform().SetPosition(box->GetTransform().Position() + Vector3{-1.2f, 0, 0});
    Run(2);
    EXPECT_TRUE(outline->IsShown());
}
