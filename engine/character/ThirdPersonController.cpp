// The character controller's frame: input, run state, capsule move, turning, footsteps and
// the locomotion states of the Animator.
#include "engine/character/ThirdPersonController.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/TouchControls.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Random.h"
#include "engine/render/Camera.h"
#include "engine/time/Time.h"

namespace engine {
namespace {

// Below this horizontal speed she counts as standing: no footsteps, the idle state.
constexpr float kMovingSpeed = 0.1f;
// Stick deflections below this neither turn her nor enter a run state.
constexpr float kInputDeadZone = 0.01f;
// Airborne this long without a jump (off a ledge) before "Fall" plays, so stepping down a
// small step does not flicker the pose.
constexpr float kFallDelay = 0.2f;
constexpr float kCrossFade = 0.15f;
// Horizontal speeds at which the built-in "Walk" and "Run" cycles match the ground at speed
// 1, and the range the Animator's speed is kept in so the legs never look frantic or frozen.
constexpr float kWalkCycleSpeed = 1.6f;
constexpr float kRunCycleSpeed = 3.0f;
// A step timer this close to 0 has reached it: summed frame deltas fall just short of the
// authored interval.
constexpr float kStepTolerance = 1e-4f;

Vector3 Flat(Vector3 v) {
    return {v.x, 0, v.z};
}

float MoveTowardsAngle(float current, float target, float maxDelta) {
    const float delta = Mathf::DeltaAngle(current, target);
    if (std::fabs(delta) <= maxDelta) return target;
    return current + (delta > 0 ? maxDelta : -maxDelta);
}

}  // namespace

void ThirdPersonController::ZeroInputs() {
    movementInput = {};
    jumpInput = false;
    runInput = false;
    superSpeedInput = false;
}

float ThirdPersonController::HorizontalSpeed() const {
    return Flat(velocity_).Magnitude();
}

bool ThirdPersonController::IsWalking() const {
    return grounded_ && HorizontalSpeed() > kMovingSpeed && !isRunning && !isSuperSpeed;
}

CapsuleCollider* ThirdPersonController::Capsule() const {
    return capsule_.Get();
}

void ThirdPersonController::Awake() {
    GameObject& go = GetGameObject();
    CapsuleCollider* capsule = go.GetComponent<CapsuleCollider>();
    if (capsule == nullptr) {
        capsule = go.AddComponent<CapsuleCollider>(0.3f, 1.6f);
        capsule->center = {0, 0.8f, 0};
    }
    capsule->isBody = true;
    capsule_ = capsule;
    if (!footstepSource) {
        AudioSource* source = go.GetComponent<AudioSource>();
        footstepSource = source != nullptr ? source : go.AddComponent<AudioSource>();
    }
    if (!animator) animator = go.GetComponentInChildren<Animator>(true);
    if (const Animator* anim = animator.Get()) startState_ = anim->CurrentStateName();
}

void ThirdPersonController::Update() {
    const float dt = Time::DeltaTime();
    if (dt <= 0) return;

    if (!IsInCutscene && readInput) ReadInput();
    const Vector2 input = IsInCutscene ? Vector2{} : movementInput;
    const bool jump = jumpInput && !IsInCutscene;
    jumpInput = false;
    const float magnitude = std::min(input.Magnitude(), 1.0f);
    const bool hasMoveInput = magnitude > kInputDeadZone;

    UpdateRunState(hasMoveInput);
    const Vector3 direction = hasMoveInput ? MoveDirection(input / magnitude) : Vector3::Zero();

    if (jump && grounded_) {
        verticalSpeed_ = std::sqrt(2.0f * std::fabs(gravity) * std::max(jumpHeight, 0.0f));
        grounded_ = false;
        jumping_ = true;
    }
    Move(dt, direction, hasMoveInput ? magnitude : 0.0f);
    if (hasMoveInput) Turn(dt, direction);
    UpdateFootsteps(dt);
    UpdateAnimation();
}

void ThirdPersonController::ReadInput() {
    movementInput = TouchControls::Stick();
    jumpInput = jumpInput || TouchControls::PressedThisFrame(TouchButton::Jump);
    runInput = TouchControls::IsHeld(TouchButton::Run);
    superSpeedInput = TouchControls::IsHeld(TouchButton::SuperSpeed);
}

void ThirdPersonController::UpdateRunState(bool hasMoveInput) {
    bool run = false;
    bool super = false;
    if (!IsInCutscene && hasMoveInput) {
        // Run wins over super speed when both are held, so the cheaper sprint is the default.
        if (runInput && (!canRun || canRun()))
            run = true;
        else if (superSpeedInput && (!canSuperSpeed || canSuperSpeed()))
            super = true;
    }
    const bool runChanged = run != isRunning;
    const bool superChanged = super != isSuperSpeed;
    isRunning = run;
    isSuperSpeed = super;
    // Both flags are final before either event, so a listener sees the whole new state.
    if (runChanged) onRunChanged.Invoke(run);
    if (superChanged) onSuperSpeedChanged.Invoke(super);
}

Vector3 ThirdPersonController::MoveDirection(Vector2 input) const {
    Transform* reference = cameraTransform.Get();
    if (reference == nullptr)
        if (Camera* main = Camera::Main()) reference = &main->GetTransform();
    Vector3 forward = Vector3::Forward();
    if (reference != nullptr) {
        forward = Flat(reference->Forward());
        // A camera looking straight down has its up axis pointing where "forward" is.
        if (forward.SqrMagnitude() < 1e-6f) forward = Flat(reference->Up());
        forward = forward.SqrMagnitude() < 1e-6f ? Vector3::Forward() : forward.Normalized();
    }
    const Vector3 right = Vector3::Cross(Vector3::Up(), forward);
    return (right * input.x + forward * input.y).Normalized();
}

void ThirdPersonController::Move(float dt, Vector3 direction, float inputMagnitude) {
    const float stateSpeed = isSuperSpeed ? superSpeed : isRunning ? runSpeed : walkSpeed;
    const float speed =
        std::clamp(stateSpeed * inputMagnitude, 0.0f, std::max(maxHorizontalSpeed, 0.0f));
    planarVelocity_ = Vector3::MoveTowards(planarVelocity_, direction * speed, acceleration * dt);

    // Standing on the ground holds the vertical speed at 0; a jump set it above.
    if (grounded_ && verticalSpeed_ < 0) verticalSpeed_ = 0;
    const float startVertical = verticalSpeed_;
    verticalSpeed_ += gravity * dt;
    // The exact fall for a constant acceleration, so a jump peaks at jumpHeight.
    const float rise = (startVertical + verticalSpeed_) * 0.5f * dt;

    Transform& t = GetTransform();
    const Vector3 start = t.Position();
    CapsuleMove move;
    if (const CapsuleCollider* capsule = capsule_.Get()) {
        const ColliderVolume volume = capsule->WorldVolume();
        move.center = volume.center;
        move.radius = volume.radius;
        move.height = 2.0f * (volume.halfSegment + volume.radius);
    } else {
        move.center = start + Vector3{0, 0.8f, 0};
        move.radius = 0.3f;
        move.height = 1.6f;
    }
    move.displacement = planarVelocity_ * dt + Vector3{0, rise, 0};
    // Following the ground down only while walking on it, never after a jump or fall.
    move.groundSnap = grounded_ && !jumping_ ? groundSnap : 0.0f;
    move.ignore = &GetGameObject();
    const CapsuleMoveResult result = Physics::MoveCapsule(move);

    const Vector3 moved = result.center - move.center;
    t.SetPosition(start + moved);
    velocity_ = moved / dt;

    // Keep only the horizontal speed the move achieved (a wall stops her, sliding along it
    // keeps the parallel part), never more than was wanted (a push-out is not a push).
    const Vector3 achieved = Flat(velocity_);
    const float wanted = planarVelocity_.Magnitude();
    planarVelocity_ = achieved.Magnitude() > wanted ? achieved.Normalized() * wanted : achieved;

    for (const CapsuleMoveHit& hit : result.hits)
        if (hit.normal.y < -0.5f && verticalSpeed_ > 0) verticalSpeed_ = 0;  // head on a ceiling
    grounded_ = result.grounded && verticalSpeed_ <= 0;
    if (grounded_) {
        verticalSpeed_ = 0;
        jumping_ = false;
        airTime_ = 0;
    } else {
        airTime_ += dt;
    }
}

void ThirdPersonController::Turn(float dt, Vector3 direction) {
    Transform& t = GetTransform();
    const float target = std::atan2(direction.x, direction.z) * Mathf::Rad2Deg;
    const float yaw = MoveTowardsAngle(t.EulerAngles().y, target, turnSpeed * dt);
    t.SetRotation(Quaternion::Euler(0, yaw, 0));
}

void ThirdPersonController::UpdateFootsteps(float dt) {
    if (!grounded_ || HorizontalSpeed() <= kMovingSpeed) {
        stepTimer_ = 0;
        return;
    }
    stepTimer_ -= dt;
    if (stepTimer_ > kStepTolerance) return;
    PlayFootstep();
    stepTimer_ = isSuperSpeed ? runStepInterval * 0.5f
                 : isRunning  ? runStepInterval
                              : walkStepInterval;
}

void ThirdPersonController::PlayFootstep() {
    AudioSource* source = footstepSource.Get();
    if (source == nullptr || source->IsPlaying()) return;
    const bool fast = (isRunning || isSuperSpeed) && !runFootsteps.empty();
    const auto& set = fast ? runFootsteps : walkFootsteps;
    if (set.empty()) return;
    const std::shared_ptr<AudioClip>& clip =
        set[static_cast<size_t>(Random::Range(0, static_cast<int>(set.size())))];
    if (clip == nullptr) return;
    source->clip = clip;
    source->Play();
    onFootstep.Invoke();
}

void ThirdPersonController::UpdateAnimation() {
    const float speed = HorizontalSpeed();
    std::string wanted = wantedState_;
    if (!grounded_) {
        if (jumping_)
            wanted = verticalSpeed_ > 0 ? "Jump" : "Fall";
        else if (airTime_ > kFallDelay)
            wanted = "Fall";
    } else if (speed <= kMovingSpeed) {
        wanted = idleState;
    } else {
        wanted = isRunning || isSuperSpeed ? "Run" : "Walk";
    }
    if (wanted.empty()) wanted = idleState;

    Animator* anim = animator.Get();
    if (anim == nullptr) {
        wantedState_ = wanted;
        return;
    }
    if (wanted == "Walk")
        anim->speed = std::clamp(speed / kWalkCycleSpeed, 0.6f, 1.8f);
    else if (wanted == "Run")
        anim->speed = std::clamp(speed / kRunCycleSpeed, 0.8f, 2.6f);
    if (wantedState_.empty() && wanted == idleState && anim->CurrentStateName() != startState_) {
        // Her first frame, standing still: a state the game has played on her since she woke
        // ("Sitting" for a lesson starting with her) stays, as it would on any later frame.
        wantedState_ = wanted;
        return;
    }
    if (wanted == wantedState_) return;
    wantedState_ = wanted;
    if (wanted != "Walk" && wanted != "Run") anim->speed = 1;
    // A rig without this state keeps its pose rather than logging on every change.
    if (anim->HasState(wanted)) anim->CrossFade(wanted, kCrossFade);
}

}  // namespace engine
