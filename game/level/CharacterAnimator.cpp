// The character animator's frame: energy gating, the freeze at no energy, the speed cap per
// state, the camera's field of view, the speed particles, the super-speed drain, the energy
// panel once per drain, and the saved footstep count.
#include "game/level/CharacterAnimator.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/time/Time.h"
#include "game/level/GameplayController.h"
#include "game/state/GameDataManager.h"

namespace game {
namespace {

// At or below this level energy she can neither run nor sprint, and the energy panel opens.
constexpr float kLowEnergy = 1;
// "Walking" means moving faster than this share of the current speed cap.
constexpr float kWalkingShare = 0.1f;
// The level's energy when there is no level controller (a test room, the playground).
constexpr float kFullEnergy = 100;

GameData& Saved() {
    return GameDataManager::Instance().gameData;
}

}  // namespace

float CharacterAnimator::LevelEnergy() const {
    GameplayController* level = GameplayController::Instance.Get();
    return level != nullptr ? level->energy : kFullEnergy;
}

void CharacterAnimator::Awake() {
    if (!controller) controller = GetComponent<ThirdPersonController>();
    ThirdPersonController* c = controller.Get();
    if (c == nullptr) {
        Log::Error("CharacterAnimator on '" + Name() + "' has no ThirdPersonController");
        return;
    }
    Ref<CharacterAnimator> self = this;
    c->canRun = [self] {
        const CharacterAnimator* me = self.Get();
        return me == nullptr || me->LevelEnergy() > kLowEnergy;
    };
    c->canSuperSpeed = [self] {
        const CharacterAnimator* me = self.Get();
        return me == nullptr || (me->LevelEnergy() > kLowEnergy && Saved().fastSpeedEnergy > 0);
    };
    c->onRunChanged.AddListener([self](bool) {
        if (CharacterAnimator* me = self.Get()) me->ApplySpeedCap();
    });
    c->onSuperSpeedChanged.AddListener([self](bool) {
        if (CharacterAnimator* me = self.Get()) me->ApplySpeedCap();
    });
    c->onFootstep.AddListener([self] {
        if (self.IsGone()) return;
        GameDataManager& data = GameDataManager::Instance();
        AddToCounter(data.gameData.footStepsCount, 1);
        // Every half second of walking: written off the main thread.
        data.SaveProgressInBackground();
    });
    c->maxHorizontalSpeed = kWalkMaxSpeed;
}

void CharacterAnimator::Start() {
    GameplayController* level = GameplayController::Instance.Get();
    if (level == nullptr) return;
    level->characterAnimator = this;
    playerCamera = level->playerCamera;
}

void CharacterAnimator::ApplySpeedCap() {
    ThirdPersonController* c = controller.Get();
    if (c == nullptr) return;
    c->maxHorizontalSpeed = c->isSuperSpeed ? kSuperMaxSpeed
                            : c->isRunning  ? kRunMaxSpeed
                                            : kWalkMaxSpeed;
}

void CharacterAnimator::ApplyEnergyFreeze() {
    ThirdPersonController* c = controller.Get();
    if (c == nullptr) return;
    const bool freeze = LevelEnergy() <= 0;
    if (freeze == frozen_) return;
    frozen_ = freeze;
    c->SetEnabled(!freeze);
    if (freeze) {
        // The panel may have been closed since the drain opened it: offer the refill again,
        // as nothing else can move her now.
        if (GameplayController* level = GameplayController::Instance.Get()) {
            level->shownEnergyFillPanel = true;
            level->ShowEnergyFillPanel();
        }
        // Holding the Animator keeps her pose: no animation update while frozen.
        Animator* anim = c->animator.Get();
        if (anim != nullptr && anim->Enabled()) {
            anim->SetEnabled(false);
            heldAnimator_ = anim;
        }
    } else {
        if (Animator* anim = heldAnimator_.Get()) anim->SetEnabled(true);
        heldAnimator_.Reset();
    }
}

void CharacterAnimator::Update() {
    ApplyEnergyFreeze();
}

void CharacterAnimator::LateUpdate() {
    ThirdPersonController* c = controller.Get();
    const float dt = Time::DeltaTime();
    // Paused, the controller keeps its last state: nothing may drain or move meanwhile.
    if (c == nullptr || frozen_ || dt <= 0) return;
    GameplayController* level = GameplayController::Instance.Get();

    if (LevelEnergy() <= kLowEnergy) {
        // The gates already kept the controller from running; the panel opens once a drain.
        fastRun = false;
        superFastRun = false;
        c->maxHorizontalSpeed = kWalkMaxSpeed;
        if (level != nullptr && !level->shownEnergyFillPanel) {
            level->shownEnergyFillPanel = true;
            level->ShowEnergyFillPanel();
        }
        // Walking on spends the last unit, so she runs dry (and freezes) only by moving.
        isWalking = c->IsGrounded() && c->HorizontalSpeed() > kWalkingShare * c->maxHorizontalSpeed;
        return;
    }

    Camera* camera = playerCamera.Get();
    fastRun = c->isRunning;
    superFastRun = !fastRun && c->isSuperSpeed;
    if (fastRun) {
        c->maxHorizontalSpeed = kRunMaxSpeed;
        // The particles belong to super speed alone, also when she switches straight to a run.
        if (GameObject* particles = speedParticles.Get()) particles->SetActive(false);
    } else if (superFastRun) {
        c->maxHorizontalSpeed = kSuperMaxSpeed;
        if (camera != nullptr)
            camera->fieldOfView = Mathf::Lerp(camera->fieldOfView, kSuperFieldOfView,
                                              std::min(1.0f, dt * kSuperFovRate));
        if (GameObject* particles = speedParticles.Get()) particles->SetActive(true);
        GameDataManager& data = GameDataManager::Instance();
        data.gameData.fastSpeedEnergy -= kSuperSpeedDrainPerFrame;
        data.SaveProgress();
    } else {
        c->maxHorizontalSpeed = kWalkMaxSpeed;
        if (camera != nullptr && camera->fieldOfView != kNormalFieldOfView)
            camera->fieldOfView = Mathf::Lerp(camera->fieldOfView, kNormalFieldOfView,
                                              std::min(1.0f, dt * kNormalFovRate));
        if (GameObject* particles = speedParticles.Get()) particles->SetActive(false);
    }
    isWalking =
        c->IsGrounded() && c->HorizontalSpeed() > kWalkingShare * c->maxHorizontalSpeed && !fastRun;
}

}  // namespace game
