// The gameplay-scene fixture with what the economy and character tests add to it: physics and
// animation installed, a player who carries the CharacterAnimator (after her controller, as
// the character template is built), takes her inputs from the test, has footstep clips and
// speed particles, a pulse on the exchange button, and a MAX rewarded video on demand.
#pragma once

#include <unistd.h>

#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Application.h"
#include "engine/tween/TweenAnimation.h"
#include "game/ads/MaxMediationManager.h"
#include "game/ads/ServerCommunicator.h"
#include "game/ads/ZentariAds.h"
#include "game/level/CharacterAnimator.h"
#include "sdk/common/AdSimulator.h"
#include "sdk/common/TestAdScreens.h"
#include "sdk/max/MaxSdk.h"
#include "support/StandInAds.h"
#include "tests/game/ads/FakeAdNetwork.h"
#include "tests/game/level/LevelFixture.h"

namespace testsupport {

class EconomyTest : public LevelTest {
protected:
    EconomyTest() {
        engine::Physics::Install(Frames());
        engine::Animation::Install(Frames());
        standinads::ResetSdks();
        decoratePlayer = [](engine::GameObject& player) {
            using namespace engine;
            auto* controller = player.GetComponent<ThirdPersonController>();
            controller->readInput = false;
            // A step's sound is shorter than the shortest step interval, so every step is heard.
            controller->walkFootsteps = {
                AudioClip::Create("step", 1, 1000, std::vector<float>(50, 0.5f))};
            GameObject* particles = GameObject::Create("SpeedParticles", &player.GetTransform());
            particles->SetActive(false);
            player.AddComponent<game::CharacterAnimator>()->speedParticles = particles;
        };
        decorateController = [](GameplayController& c) {
            auto* pulse = c.convertBtn->GetGameObject().AddComponent<engine::TweenAnimation>();
            pulse->kind = engine::TweenAnimation::Kind::Scale;
            pulse->endValue = engine::Vector3(1.1f, 1.1f, 1.1f);
            pulse->duration = 0.5f;
            pulse->loops = -1;
            pulse->loopType = engine::LoopType::Yoyo;
            pulse->autoPlay = false;
        };
    }
    void TearDown() override {
        LevelTest::TearDown();
        standinads::Restore();
    }

    // A MAX manager with a rewarded video loaded (and ZentariAds behind it), run past its
    // three-second start-up. Rewards come after 0.5 s of countdown.
    game::MaxMediationManager& VideosAvailable() {
        return standinads::StartMaxWithRewardedVideo(Frames());
    }
    // Watches the open rewarded video to its end and closes it.
    void WatchVideo() { standinads::WatchShowingVideo(Frames()); }

    // The level started and the spawned character's own components started (one frame after
    // she is shown), so her animator is registered and her outfit applied.
    GameplayController* Started(game::GameMode mode = game::GameMode::CAREER) {
        GameplayController* c = StartLevel(mode);
        Run();
        engine::AudioDevice::Current().ClearJournal();
        return c;
    }

    game::CharacterAnimator* Animator() const {
        return controller->spawnedPlayer->GetComponent<game::CharacterAnimator>();
    }
    engine::ThirdPersonController* Mover() const {
        return controller->spawnedPlayer->GetComponent<engine::ThirdPersonController>();
    }
    // Holds the stick forward (and run / super speed) until changed.
    void Hold(bool move, bool run = false, bool super = false) const {
        engine::ThirdPersonController* c = Mover();
        c->movementInput = move ? engine::Vector2(0, 1) : engine::Vector2();
        c->runInput = run;
        c->superSpeedInput = super;
    }
    // The record as the save file holds it.
    game::GameData FromFile() {
        game::GameDataManager::ResetForTests();
        return game::GameDataManager::Instance().gameData;
    }
    static int Heard(const std::string& clip) {
        int n = 0;
        for (const engine::AudioPlayRecord& r : engine::AudioDevice::Current().Journal())
            n += r.clip == clip ? 1 : 0;
        return n;
    }
    static int Clicks() { return Heard("button_click"); }
};

}  // namespace testsupport
