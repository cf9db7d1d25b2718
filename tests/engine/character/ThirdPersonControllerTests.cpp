// The character controller and the follow camera on a real engine with physics and animation,
// driven through the keys a player presses: walking relative to the camera, stopping, falling
// and landing, jumping, walls, run and super-speed states with their gating and events,
// footstep timing, inputs driven from code, the cutscene flag, the Animator's locomotion
// states; and the camera's follow position, wall pull-in, yaw following, orbit drag and its
// hold during cutscenes.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSource.h"
#include "engine/character/FollowCamera.h"
#include "engine/character/Humanoid.h"
#include "engine/character/ThirdPersonController.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "support/EngineFixture.h"

namespace engine {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
// Where her origin rests on the floor: the capsule's bottom a skin width above it.
constexpr float kStandingY = 0.01f;

// A clip of `seconds` of sound (1,000 frames a second keeps lengths exact).
std::shared_ptr<AudioClip> Clip(const std::string& name, double seconds) {
    return AudioClip::Create(name, 1, 1000,
                             std::vector<float>(static_cast<size_t>(seconds * 1000), 0.5f));
}

Vector3 Flat(Vector3 v) {
    return {v.x, 0, v.z};
}

// A floor whose top is at y = 0, a camera and the character standing on the floor at the
// origin.
class ThirdPersonTest : public testsupport::EngineTest {
protected:
    ThirdPersonTest() {
        Physics::Install(Frames());
        Animation::Install(Frames());
        AudioDevice::Select(AudioBackend::Silent);
        GameObject* floor = GameObject::Create("Floor");
        floor->GetTransform().SetPosition({0, -0.5f, 0});
        floor->AddComponent<BoxCollider>(Vector3{60, 1, 60});
        cameraObject = GameObject::Create("Camera");
        cameraObject->AddComponent<Camera>();
        PlaceCamera(0);
        hero = GameObject::Create("Hero");
        controller = hero->AddComponent<ThirdPersonController>();
        controller->cameraTransform = &cameraObject->GetTransform();
        Run(2);  // settles on the floor
        AudioDevice::Current().ClearJournal();
    }

    // Behind the origin at that yaw, looking slightly down towards it.
    void PlaceCamera(float yaw) {
        const Quaternion turn = Quaternion::Euler(0, yaw, 0);
        cameraObject->GetTransform().SetPosition(turn * Vector3{0, 2, -5});
        cameraObject->GetTransform().SetRotation(turn * Quaternion::Euler(15, 0, 0));
    }
    static void Key(KeyCode key, bool down) { Input::FeedKey(key, down); }
    // Runs frames with the key held, then releases it.
    void Hold(KeyCode key, int frames) {
        Key(key, true);
        Run(frames);
        Key(key, false);
    }
    Vector3 Position() const { return hero->GetTransform().Position(); }

    GameObject* cameraObject = nullptr;
    GameObject* hero = nullptr;
    ThirdPersonController* controller = nullptr;
};

TEST_F(ThirdPersonTest, AwakeGivesTheCharacterABodyCapsuleAndAFootstepChannel) {
    CapsuleCollider* capsule = controller->Capsule();
    ASSERT_NE(capsule, nullptr);
    EXPECT_EQ(capsule, hero->GetComponent<CapsuleCollider>());
    EXPECT_TRUE(capsule->isBody);
    EXPECT_EQ(controller->footstepSource.Get(), hero->GetComponent<AudioSource>());
    EXPECT_TRUE(controller->IsGrounded());
    EXPECT_NEAR(Position().y, kStandingY, 2e-3f);
}

// Holding W for one second walks her about walkSpeed along the camera's flattened forward
// (less the short run-up of the acceleration), turns her to face it, and releasing the key
// stops her within a few frames.
TEST_F(ThirdPersonTest, WalksAlongTheCameraForwardAtWalkSpeedAndStopsOnRelease) {
    for (const float yaw : {0.0f, 90.0f, -135.0f}) {
        SCOPED_TRACE(yaw);
        hero->GetTransform().SetPosition({0, kStandingY, 0});
        PlaceCamera(yaw);
        Run(5);
        const Vector3 start = Position();
        Hold(KeyCode::W, 60);
        const Vector3 moved = Flat(Position() - start);
        const Vector3 forward = Flat(cameraObject->GetTransform().Forward()).Normalized();
        const float runUp =
            controller->walkSpeed * controller->walkSpeed / (2 * controller->acceleration);
        EXPECT_NEAR(moved.Magnitude(), controller->walkSpeed * 1.0f - runUp, 0.05f);
        EXPECT_GT(Vector3::Dot(moved.Normalized(), forward), 0.999f);
        EXPECT_NEAR(controller->HorizontalSpeed(), controller->walkSpeed, 0.01f);
        EXPECT_TRUE(controller->IsWalking());
        EXPECT_GT(Vector3::Dot(hero->GetTransform().Forward(), forward), 0.999f);
        EXPECT_NEAR(Position().y, kStandingY, 2e-3f);

        Run(10);
        EXPECT_FLOAT_EQ(controller->HorizontalSpeed(), 0.0f);
        EXPECT_FALSE(controller->IsWalking());
        const Vector3 stopped = Position();
        Run(30);
        EXPECT_EQ(Position(), stopped);
    }
}

TEST_F(ThirdPersonTest, StrafesAndBacksUpRelativeToTheCamera) {
    struct Case {
        KeyCode key;
        Vector3 direction;  // for a camera at yaw 0
    };
    for (const Case& c : {Case{KeyCode::D, {1, 0, 0}}, Case{KeyCode::LeftArrow, {-1, 0, 0}},
                          Case{KeyCode::S, {0, 0, -1}}}) {
        const Vector3 start = Position();
        Hold(c.key, 30);
        Run(10);
        const Vector3 moved = Flat(Position() - start).Normalized();
        EXPECT_GT(Vector3::Dot(moved, c.direction), 0.999f) << static_cast<int>(c.key);
    }
}

// In a cutscene the keys do nothing (not even run state), but she still falls.
TEST_F(ThirdPersonTest, CutsceneIgnoresInputButGravityStillApplies) {
    hero->GetTransform().SetPosition({1, 2, 1});
    controller->IsInCutscene = true;
    Key(KeyCode::LeftShift, true);
    Hold(KeyCode::W, 60);
    Key(KeyCode::LeftShift, false);
    EXPECT_FLOAT_EQ(Position().x, 1.0f);
    EXPECT_FLOAT_EQ(Position().z, 1.0f);
    EXPECT_NEAR(Position().y, kStandingY, 2e-3f);
    EXPECT_TRUE(controller->IsGrounded());
    EXPECT_FALSE(controller->isRunning);
    EXPECT_EQ(controller->movementInput, Vector2{});

    // Once it is over the same key walks her again.
    controller->IsInCutscene = false;
    Hold(KeyCode::W, 30);
    EXPECT_GT(Position().z, 1.5f);
}

// Dropped from a height she is airborne on the way down, lands standing on the floor with no
// vertical speed left, and stays there.
TEST_F(ThirdPersonTest, FallsFromAHeightAndLandsOnTheFloor) {
    hero->GetTransform().SetPosition({0, 4, 0});
    Run(5);
    EXPECT_FALSE(controller->IsGrounded());
    EXPECT_LT(controller->Velocity().y, 0.0f);
    EXPECT_LT(Position().y, 4.0f);
    Run(60);  // a 4-unit fall under 20 units/s² takes about 0.63 s
    EXPECT_TRUE(controller->IsGrounded());
    EXPECT_NEAR(Position().y, kStandingY, 2e-3f);
    EXPECT_NEAR(controller->Velocity().y, 0.0f, 1e-3f);
    Run(120);
    EXPECT_NEAR(Position().y, kStandingY, 2e-3f);
    EXPECT_TRUE(controller->IsGrounded());
}

// Space on the ground jumps about jumpHeight high; Space in the air does nothing more; she
// lands back on the floor.
TEST_F(ThirdPersonTest, JumpRisesToItsHeightOnceAndLandsAgain) {
    Key(KeyCode::Space, true);
    Run();
    Key(KeyCode::Space, false);
    EXPECT_FALSE(controller->IsGrounded());
    float highest = Position().y;
    bool pressedInAir = false;
    for (int i = 0; i < 60; ++i) {
        if (!pressedInAir && Position().y > 0.5f) {
            Key(KeyCode::Space, true);  // a second press mid-air
            pressedInAir = true;
        } else {
            Key(KeyCode::Space, false);
        }
        Run();
        highest = std::max(highest, Position().y);
    }
    EXPECT_TRUE(pressedInAir);
    EXPECT_NEAR(highest - kStandingY, controller->jumpHeight, 0.02f);
    EXPECT_TRUE(controller->IsGrounded());
    EXPECT_NEAR(Position().y, kStandingY, 2e-3f);
}

TEST_F(ThirdPersonTest, HoldingJumpDoesNotBounceAndJumpWaitsForTheGround) {
    Key(KeyCode::Space, true);
    Run(90);  // held the whole time: one jump, then standing
    Key(KeyCode::Space, false);
    EXPECT_TRUE(controller->IsGrounded());
    EXPECT_NEAR(Position().y, kStandingY, 2e-3f);
    EXPECT_FALSE(controller->jumpInput);
}

TEST_F(ThirdPersonTest, AWallStopsHer) {
    GameObject* wall = GameObject::Create("Wall");
    wall->GetTransform().SetPosition({0, 1.5f, 3});  // its face at z = 2.5
    wall->AddComponent<BoxCollider>(Vector3{10, 3, 1});
    Hold(KeyCode::W, 120);
    const float radius = controller->Capsule()->radius;
    EXPECT_NEAR(Position().z, 2.5f - radius - 0.01f, 5e-3f);
    EXPECT_LT(controller->HorizontalSpeed(), 0.1f);
    EXPECT_TRUE(controller->IsGrounded());
}

// The run states: which key, whether gating allows it, and the speed and events that follow.
struct RunCase {
    const char* name;
    KeyCode key;
    bool allowed;
    float maxHorizontalSpeed;
    float expectedSpeed;  // 0: use the field named by the flags
    bool running;
    bool super;
};

void PrintTo(const RunCase& c, std::ostream* os) {
    *os << c.name;
}

class ThirdPersonRunTest : public ThirdPersonTest, public ::testing::WithParamInterface<RunCase> {};

TEST_P(ThirdPersonRunTest, EntersTheStateOnlyWhenAllowedAndReportsEachChangeOnce) {
    const RunCase& c = GetParam();
    controller->canRun = [&c] { return c.key != KeyCode::LeftShift || c.allowed; };
    controller->canSuperSpeed = [&c] { return c.key != KeyCode::E || c.allowed; };
    controller->maxHorizontalSpeed = c.maxHorizontalSpeed;
    std::vector<bool> runEvents, superEvents;
    controller->onRunChanged.AddListener([&](bool on) { runEvents.push_back(on); });
    controller->onSuperSpeedChanged.AddListener([&](bool on) { superEvents.push_back(on); });

    Key(KeyCode::W, true);
    Key(c.key, true);
    Run(60);
    EXPECT_EQ(controller->isRunning, c.running);
    EXPECT_EQ(controller->isSuperSpeed, c.super);
    EXPECT_EQ(controller->IsWalking(), !c.running && !c.super);
    EXPECT_NEAR(controller->HorizontalSpeed(), c.expectedSpeed, 0.01f);
    EXPECT_EQ(runEvents, c.running ? std::vector<bool>{true} : std::vector<bool>{});
    EXPECT_EQ(superEvents, c.super ? std::vector<bool>{true} : std::vector<bool>{});

    // Letting go of the run key falls back to walking and reports the end once.
    Key(c.key, false);
    Run(30);
    Key(KeyCode::W, false);
    EXPECT_FALSE(controller->isRunning);
    EXPECT_FALSE(controller->isSuperSpeed);
    EXPECT_NEAR(controller->HorizontalSpeed(),
                std::min(controller->walkSpeed, c.maxHorizontalSpeed), 0.01f);
    EXPECT_EQ(runEvents, c.running ? std::vector<bool>({true, false}) : std::vector<bool>{});
    EXPECT_EQ(superEvents, c.super ? std::vector<bool>({true, false}) : std::vector<bool>{});
}

INSTANTIATE_TEST_SUITE_P(
    States, ThirdPersonRunTest,
    ::testing::Values(RunCase{"Run", KeyCode::LeftShift, true, 12, 6, true, false},
                      RunCase{"RunGatedOff", KeyCode::LeftShift, false, 12, 3, false, false},
                      RunCase{"Super", KeyCode::E, true, 12, 12, false, true},
                      RunCase{"SuperGatedOff", KeyCode::E, false, 12, 3, false, false},
                      RunCase{"SuperCapped", KeyCode::E, true, 8, 8, false, true},
                      RunCase{"RunCappedBelowWalk", KeyCode::LeftShift, true, 2, 2, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ThirdPersonTest, RunWithoutMovingIsNoRunState) {
    int events = 0;
    controller->onRunChanged.AddListener([&](bool) { ++events; });
    Hold(KeyCode::LeftShift, 20);
    EXPECT_FALSE(controller->isRunning);
    EXPECT_EQ(events, 0);
}

// Footsteps: the frames (counted from the first frame the key is held, 0) on which a step is
// heard, for each state and clip length. A clip still sounding when the timer runs out skips
// that step (and the timer starts again).
struct StepCase {
    const char* name;
    KeyCode runKey;  // None: walking
    double clipSeconds;
    std::vector<int> stepFrames;
    const char* clip;
};

void PrintTo(const StepCase& c, std::ostream* os) {
    *os << c.name;
}

class ThirdPersonFootstepTest : public ThirdPersonTest,
                                public ::testing::WithParamInterface<StepCase> {};

TEST_P(ThirdPersonFootstepTest, StepsComeAtOnceThenEveryIntervalAndAreCounted) {
    const StepCase& c = GetParam();
    controller->walkStepInterval = 0.25f;  // 15 frames
    controller->runStepInterval = 0.2f;    // 12 frames; 6 at super speed
    controller->walkFootsteps = {Clip("walk", c.clipSeconds)};
    controller->runFootsteps = {Clip("run", c.clipSeconds)};
    std::vector<int> heard;
    int frame = 0;
    controller->onFootstep.AddListener([&] { heard.push_back(frame); });

    Key(KeyCode::W, true);
    if (c.runKey != KeyCode::None) Key(c.runKey, true);
    for (frame = 0; frame <= 30; ++frame) Run();
    Key(KeyCode::W, false);
    if (c.runKey != KeyCode::None) Key(c.runKey, false);
    EXPECT_EQ(heard, c.stepFrames);

    // Every step counted was heard on the character's channel, with the state's clip.
    std::vector<std::string> played;
    for (const AudioPlayRecord& r : AudioDevice::Current().Journal())
        if (r.source == "Hero") played.push_back(r.clip);
    EXPECT_EQ(played, std::vector<std::string>(c.stepFrames.size(), c.clip));
}

INSTANTIATE_TEST_SUITE_P(
    Timing, ThirdPersonFootstepTest,
    ::testing::Values(StepCase{"Walk", KeyCode::None, 0.05, {0, 15, 30}, "walk"},
                      StepCase{"Run", KeyCode::LeftShift, 0.05, {0, 12, 24}, "run"},
                      StepCase{"Super", KeyCode::E, 0.05, {0, 6, 12, 18, 24, 30}, "run"},
                      StepCase{"ChannelStillPlaying", KeyCode::None, 0.4, {0, 30}, "walk"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ThirdPersonTest, StoppingOrLeavingTheGroundResetsTheStepTimer) {
    controller->walkStepInterval = 0.5f;
    controller->walkFootsteps = {Clip("walk", 0.05)};
    int steps = 0;
    controller->onFootstep.AddListener([&] { ++steps; });

    Hold(KeyCode::W, 10);
    EXPECT_EQ(steps, 1);
    EXPECT_GT(controller->StepTimer(), 0.0f);
    Run(15);  // stopped: the timer is cleared
    EXPECT_FLOAT_EQ(controller->StepTimer(), 0.0f);
    Hold(KeyCode::W, 1);  // walking again: a step at once
    EXPECT_EQ(steps, 2);

    Key(KeyCode::W, true);
    Key(KeyCode::Space, true);
    Run(1);
    Key(KeyCode::Space, false);
    Run(5);
    EXPECT_FALSE(controller->IsGrounded());
    EXPECT_FLOAT_EQ(controller->StepTimer(), 0.0f);
    EXPECT_EQ(steps, 2);  // no steps in the air
    Run(60);
    Key(KeyCode::W, false);
    EXPECT_TRUE(controller->IsGrounded());
    EXPECT_GE(steps, 3);  // the landing walk stepped again at once
}

TEST_F(ThirdPersonTest, NoClipsOrNoChannelMeansNoStepsCounted) {
    int steps = 0;
    controller->onFootstep.AddListener([&] { ++steps; });
    Hold(KeyCode::W, 40);  // no clips set
    EXPECT_EQ(steps, 0);
    controller->walkFootsteps = {Clip("walk", 0.05)};
    controller->footstepSource = nullptr;
    Hold(KeyCode::W, 40);
    EXPECT_EQ(steps, 0);
}

// Code can drive the inputs instead of the keys; zeroing them stops her.
TEST_F(ThirdPersonTest, InputsDrivenFromCodeAndZeroedInputsStopHer) {
    controller->readInput = false;
    controller->movementInput = {0, 1};
    controller->runInput = true;
    Run(60);
    EXPECT_TRUE(controller->isRunning);
    EXPECT_NEAR(controller->HorizontalSpeed(), controller->runSpeed, 0.01f);

    controller->ZeroInputs();
    EXPECT_EQ(controller->movementInput, Vector2{});
    EXPECT_FALSE(controller->runInput);
    Run(15);
    EXPECT_FALSE(controller->isRunning);
    EXPECT_FLOAT_EQ(controller->HorizontalSpeed(), 0.0f);
    const Vector3 stopped = Position();
    Run(20);
    EXPECT_EQ(Position(), stopped);

    controller->jumpInput = true;
    Run();
    EXPECT_FALSE(controller->IsGrounded());
    EXPECT_FALSE(controller->jumpInput);  // used up by the frame that saw it

    // With the keys read, zeroing between frames is overwritten by the next frame's keys.
    Run(60);
    controller->readInput = true;
    Key(KeyCode::W, true);
    Run(10);
    controller->ZeroInputs();
    Run(1);
    Key(KeyCode::W, false);
    EXPECT_EQ(controller->movementInput, (Vector2{0, 1}));
}

TEST_F(ThirdPersonTest, PausedGameTimeFreezesHer) {
    Key(KeyCode::W, true);
    Run(10);
    Time::SetTimeScale(0);
    const Vector3 at = Position();
    Run(20);
    Time::SetTimeScale(1);
    Key(KeyCode::W, false);
    EXPECT_EQ(Position(), at);
}

// The Animator's states follow what she does, cross-fading only when the wanted state changes,
// so a state played by the game while she stands is left alone.
TEST_F(ThirdPersonTest, DrivesTheLocomotionStatesOfHerAnimator) {
    Humanoid::Build(&hero->GetTransform(), HumanoidLook{.name = "Body"});
    // A fresh controller on a character with a body, so Awake finds the body's Animator.
    Destroy(controller);
    Run();
    controller = hero->AddComponent<ThirdPersonController>();
    controller->cameraTransform = &cameraObject->GetTransform();
    Animator* animator = hero->GetComponentInChildren<Animator>();
    ASSERT_NE(animator, nullptr);
    EXPECT_EQ(controller->animator.Get(), animator);
    Run(3);
    EXPECT_EQ(animator->CurrentStateName(), "Idle");

    Key(KeyCode::W, true);
    Run(20);
    EXPECT_EQ(animator->CurrentStateName(), "Walk");
    const float walkRate = animator->speed;
    Key(KeyCode::LeftShift, true);
    Run(20);
    EXPECT_EQ(animator->CurrentStateName(), "Run");
    Key(KeyCode::LeftShift, false);
    Key(KeyCode::E, true);
    Run(30);
    EXPECT_EQ(animator->CurrentStateName(), "Run");
    EXPECT_GT(animator->speed, walkRate);
    Key(KeyCode::E, false);
    Key(KeyCode::W, false);
    Run(20);
    EXPECT_EQ(animator->CurrentStateName(), "Idle");
    EXPECT_FLOAT_EQ(animator->speed, 1.0f);

    Key(KeyCode::Space, true);
    Run(3);
    Key(KeyCode::Space, false);
    EXPECT_EQ(animator->CurrentStateName(), "Jump");
    Run(20);  // past the top of the jump
    EXPECT_EQ(animator->CurrentStateName(), "Fall");
    Run(30);
    EXPECT_EQ(animator->CurrentStateName(), "Idle");

    animator->CrossFade("Talking", 0.1f);
    Run(30);
    EXPECT_EQ(animator->CurrentStateName(), "Talking");
    Hold(KeyCode::W, 10);
    EXPECT_EQ(animator->CurrentStateName(), "Walk");
}

// A state the game plays on her before her first frame (a class activity starting with her)
// stays while she stands: her first frame is no change of the wanted state. Without one she
// goes into her idle state, whatever the rig started in.
TEST_F(ThirdPersonTest, AStatePlayedBeforeHerFirstFrameStaysWhileSheStands) {
    for (const char* played : {"Sitting", ""}) {
        SCOPED_TRACE(*played ? played : "nothing played");
        GameObject* girl = GameObject::Create("Girl");
        girl->GetTransform().SetPosition({3, 0, 0});
        Humanoid::Build(&girl->GetTransform(), HumanoidLook{.name = "Body"});
        // Set after she woke, as the game's character template does.
        girl->AddComponent<ThirdPersonController>()->idleState = "idle 1";
        Animator* animator = girl->GetComponentInChildren<Animator>();
        ASSERT_NE(animator, nullptr);
        if (*played) animator->Play(played);
        Run(30);
        EXPECT_EQ(animator->CurrentStateName(), *played ? played : "idle 1");
        Destroy(girl);
        Run();
    }
}

// The follow camera behind a character (with a controller) at the origin.
class FollowCameraTest : public ThirdPersonTest {
protected:
    FollowCameraTest() {
        follow = cameraObject->AddComponent<FollowCamera>();
        follow->target = &hero->GetTransform();
    }
    Vector3 CameraPosition() const { return cameraObject->GetTransform().Position(); }
    // Where the camera sits for that yaw with nothing in the way.
    Vector3 Expected(float yaw) const {
        return Position() + Vector3{0, follow->height, 0} +
               Quaternion::Euler(0, yaw, 0) * Vector3{0, 0, -follow->distance};
    }
    FollowCamera* follow = nullptr;
};

TEST_F(FollowCameraTest, SitsBehindAndAboveHerFacingAndLooksAtHer) {
    hero->GetTransform().SetRotation(Quaternion::Euler(0, 90, 0));
    FollowCamera* fresh = cameraObject->GetComponent<FollowCamera>();
    Destroy(fresh);
    Run();
    follow = cameraObject->AddComponent<FollowCamera>();
    follow->target = &hero->GetTransform();
    Run(2);
    EXPECT_NEAR(follow->Yaw(), 90.0f, 1e-3f);
    const Vector3 expected = Expected(90);
    EXPECT_NEAR((CameraPosition() - expected).Magnitude(), 0.0f, 1e-3f);
    const Vector3 toPivot =
        (Position() + Vector3{0, follow->lookHeight, 0} - CameraPosition()).Normalized();
    EXPECT_GT(Vector3::Dot(cameraObject->GetTransform().Forward(), toPivot), 0.9999f);
}

// Something behind her (a wall with a collider, or a prop that is only drawn) pulls the camera
// in front of it, on the line from her to where it wants to be, a margin short of it.
TEST_F(FollowCameraTest, AWallOrADrawnPropBehindHerPullsTheCameraInFrontOfIt) {
    for (const bool drawnOnly : {false, true}) {
        SCOPED_TRACE(drawnOnly ? "a drawn door leaf" : "a wall");
        GameObject* wall = GameObject::Create("Wall");
        if (drawnOnly) {  // a thin leaf, seen but without a collider
            wall->GetTransform().SetPosition({0, 1.2f, -3.24f});
            wall->GetTransform().SetLocalScale({1.1f, 2.4f, 0.08f});
            wall->AddComponent<MeshRenderer>(PrimitiveType::Box);
        } else {
            wall->GetTransform().SetPosition({0, 1.5f, -3.7f});
            wall->AddComponent<BoxCollider>(Vector3{10, 3, 1});
        }
        Run(2);
        // Its face towards her is at z = -3.2.
        const Vector3 pivot = Position() + Vector3{0, follow->lookHeight, 0};
        EXPECT_GT(CameraPosition().z, -3.2f);
        const Vector3 wanted = (Expected(0) - pivot).Normalized();
        EXPECT_GT(Vector3::Dot((CameraPosition() - pivot).Normalized(), wanted), 0.9999f);
        // The margin is kept on the line of sight and on the lines past the lens's edges, so
        // the lens stops a little shorter than the line of sight alone would.
        const float toWall = 3.2f / -wanted.z;
        const float away = (CameraPosition() - pivot).Magnitude();
        EXPECT_LE(away, toWall - follow->wallMargin + 1e-3f);
        EXPECT_GT(away, toWall - follow->wallMargin - follow->lensRadius);

        // Without it the camera backs out smoothly to its full distance.
        Destroy(wall);
        Run(2);
        const float nearAfterOne = (CameraPosition() - pivot).Magnitude();
        EXPECT_LT(nearAfterOne, (Expected(0) - pivot).Magnitude() - 0.1f);
        Run(120);
        EXPECT_NEAR((CameraPosition() - Expected(0)).Magnitude(), 0.0f, 0.01f);
    }
}

// A wall right behind her would put the camera at her shoulder: it rises over her instead,
// keeping its distance, and comes down again once the wall is gone.
TEST_F(FollowCameraTest, AWallRightBehindHerRaisesTheCameraInsteadOfBringingItClose) {
    GameObject* wall = GameObject::Create("Wall");
    wall->GetTransform().SetPosition({0, 1.5f, -1.0f});  // its face towards her at z = -0.5
    wall->AddComponent<BoxCollider>(Vector3{10, 3, 1});
    Run(60);
    const Vector3 pivot = Position() + Vector3{0, follow->lookHeight, 0};
    EXPECT_GE((CameraPosition() - pivot).Magnitude(), follow->minDistance - 0.01f);
    EXPECT_GT(CameraPosition().y, Expected(0).y + 0.5f);
    // Nothing between her and the camera.
    const Vector3 toCamera = CameraPosition() - pivot;
    RaycastHit hit;
    EXPECT_FALSE(Physics::Raycast({pivot, toCamera.Normalized()}, toCamera.Magnitude(), hit,
                                  Physics::AllLayers, false))
        << hit.collider->GetGameObject().name;
    const Vector3 toPivot = (pivot - CameraPosition()).Normalized();
    EXPECT_GT(Vector3::Dot(cameraObject->GetTransform().Forward(), toPivot), 0.9999f);

    Destroy(wall);
    Run(180);
    EXPECT_NEAR((CameraPosition() - Expected(0)).Magnitude(), 0.0f, 0.01f);
}

// Boxed in so tightly that no raise is clear, the camera comes close and she fades, so the
// picture shows through her; out of the box she is as she was.
TEST_F(FollowCameraTest, WhenNoPlaceIsFarEnoughSheFadesUntilThereIsOne) {
    auto* body = GameObject::Create("Body", &hero->GetTransform())
                     ->AddComponent<MeshRenderer>(PrimitiveType::Capsule, Color(1, 0.5f, 0.5f, 1));
    body->GetTransform().SetLocalPosition({0, 0.8f, 0});
    // Walls 0.7 from her on every side and a ceiling 2.3 above the floor.
    GameObject* box = GameObject::Create("Box");
    struct Side {
        Vector3 at, size;
    };
    for (const Side& side :
         {Side{{0, 1.5f, -0.9f}, {3, 3, 0.4f}}, Side{{0, 1.5f, 0.9f}, {3, 3, 0.4f}},
          Side{{-0.9f, 1.5f, 0}, {0.4f, 3, 3}}, Side{{0.9f, 1.5f, 0}, {0.4f, 3, 3}},
          Side{{0, 2.4f, 0}, {3, 0.2f, 3}}}) {
        GameObject* wall = GameObject::Create("Side", &box->GetTransform());
        wall->GetTransform().SetPosition(side.at);
        wall->AddComponent<BoxCollider>(side.size);
    }
    Run(30);
    EXPECT_LT(body->material.color.a, 0.99f);
    EXPECT_GE(body->material.color.a, follow->closeFadeAlpha - 1e-4f);

    Destroy(box);
    Run(120);
    EXPECT_FLOAT_EQ(body->material.color.a, 1.0f);
}

// The yaw turns after her facing only for the part of her motion that leads away from it.
TEST_F(FollowCameraTest, YawFollowsHerWhenSheWalksAwayNotWhenSheWalksAcross) {
    struct Case {
        Vector2 input;
        bool turns;
    };
    for (const Case& c : {Case{{1, 0}, false}, Case{{0, -1}, false}, Case{{0.7f, 0.7f}, true}}) {
        follow->SetYaw(0);
        hero->GetTransform().SetRotation(Quaternion::Identity());
        controller->readInput = false;
        controller->movementInput = c.input;
        Run(60);
        controller->ZeroInputs();
        Run(10);
        if (c.turns)
            EXPECT_GT(follow->Yaw(), 10.0f) << c.input.x << "," << c.input.y;
        else
            EXPECT_NEAR(follow->Yaw(), 0.0f, 1e-3f) << c.input.x << "," << c.input.y;
    }
}

TEST_F(FollowCameraTest, DraggingOnTheScreenOrbitsItAndHoldsTheFollowForAWhile) {
    Run(2);
    Input::FeedPointer({300, 600}, true);
    Run();
    Input::FeedPointer({400, 560}, true);  // 100 px right, 40 px up
    Run();
    Input::FeedPointer({400, 560}, false);
    Run();
    EXPECT_NEAR(follow->Yaw(), 100 * follow->orbitDegreesPerPixel, 1e-3f);
    EXPECT_NEAR(follow->height, 2.4f - 40 * follow->orbitHeightPerPixel, 1e-4f);
    EXPECT_NEAR((CameraPosition() - Expected(follow->Yaw())).Magnitude(), 0.0f, 1e-3f);

    // Walking away at an angle does not turn the yaw while the hold lasts; after it, it does.
    controller->readInput = false;
    controller->movementInput = {0.7f, 0.7f};
    Run(60);
    EXPECT_NEAR(follow->Yaw(), 30.0f, 1e-3f);
    Run(static_cast<int>(follow->orbitHoldSeconds / kFrame));
    EXPECT_GT(follow->Yaw(), 35.0f);
}

TEST_F(FollowCameraTest, LeavesTheCameraToACutsceneAndGlidesBackAfterIt) {
    Run(2);
    controller->IsInCutscene = true;
    const Vector3 shot{5, 3, 5};
    cameraObject->GetTransform().SetPosition(shot);
    Run(30);
    EXPECT_EQ(CameraPosition(), shot);

    controller->IsInCutscene = false;
    Run(1);
    const Vector3 firstFrame = CameraPosition();
    EXPECT_LT((firstFrame - shot).Magnitude(), 0.2f);  // no jump cut
    Run(static_cast<int>(std::ceil(follow->returnSeconds / kFrame)));
    EXPECT_NEAR((CameraPosition() - Expected(0)).Magnitude(), 0.0f, 1e-3f);
}

}  // namespace
}  // namespace engine
