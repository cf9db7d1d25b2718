// The character animator on a running level: registration, energy drain while walking, the
// stop of running and the energy panel at low energy, the freeze at none with the refill offered
// again, the refill, the speed cap and flags per run state, super-speed energy spent and saved
// every frame, the camera's field of view, and every footstep heard counted and saved.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "tests/game/level/EconomyFixture.h"

namespace {

using namespace engine;
using testsupport::EconomyTest;

using CharacterAnimatorTest = EconomyTest;

TEST_F(CharacterAnimatorTest, RegistersWithTheLevelAndTakesItsCamera) {
    auto* c = Started();
    ASSERT_TRUE(c->characterAnimator);
    EXPECT_EQ(c->characterAnimator.Get(), Animator());
    EXPECT_EQ(Animator()->playerCamera.Get(), c->playerCamera.Get());
    // 4 is the walking cap, in force before any control is held.
    EXPECT_EQ(Mover()->maxHorizontalSpeed, 4);
}

TEST_F(CharacterAnimatorTest, WalkingDrainsEnergyAndTheBarFollows) {
    auto* c = Started();
    Hold(true);
    // Half a second gets her up to walking before the energy is measured, so the start does not
    // blur the rate.
    RunSeconds(0.5f);
    const float before = c->energy;
    EXPECT_TRUE(Animator()->isWalking);
    RunSeconds(2);
    EXPECT_NEAR(before - c->energy, 3.0f, 0.03f) << "1.5 a second";
    Run(10);
    // Each frame's tween restarts from where the bar stands, so it trails by about 0.1 s.
    EXPECT_NEAR(c->energyBar->fillAmount, c->energy / 100, 0.003f);

    Hold(false);
    // Gives her time to come to rest before the reading.
    RunSeconds(0.5f);
    const float still = c->energy;
    RunSeconds(1);
    EXPECT_FLOAT_EQ(c->energy, still) << "standing costs nothing";
}

TEST_F(CharacterAnimatorTest, LowEnergyStopsRunningAndOpensThePanelNoneFreezesHerAndReoffersIt) {
    auto* c = Started();
    Hold(true, true);
    RunSeconds(0.5f);
    ASSERT_TRUE(Animator()->fastRun);
    EXPECT_EQ(Mover()->maxHorizontalSpeed, 6);

    // Just above the threshold of 1. Running costs 3.5 a second, about 0.058 a frame, so the first
    // frame crosses it; the rest of the half second drains at the walking rate and leaves roughly
    // 0.27.
    c->energy = 1.05f;
    RunSeconds(0.5f);
    EXPECT_LE(c->energy, 1);
    EXPECT_FALSE(Mover()->isRunning);
    EXPECT_FALSE(Animator()->fastRun);
    EXPECT_EQ(Mover()->maxHorizontalSpeed, 4);
    EXPECT_TRUE(c->shownEnergyFillPanel);
    EXPECT_TRUE(Shown(c->energyFillPanel));
    c->energyFillPanel->SetActive(false);  // closed by its own control
    // Ten more frames of walking cost 0.25, so a little energy is left and she is not frozen yet.
    // The panel must stay closed although the energy is still below 1.
    Run(10);
    EXPECT_FALSE(Shown(c->energyFillPanel)) << "once per drain";
    EXPECT_FALSE(Shown(c->energyRefillBtn)) << "she can still walk";

    // Still walking, the last unit runs out and she stops dead; the refill is offered again.
    RunSeconds(1);
    ASSERT_LE(c->energy, 0);
    EXPECT_TRUE(Animator()->IsFrozen());
    EXPECT_FALSE(Mover()->Enabled());
    EXPECT_FALSE(c->playerAnim->Enabled()) << "no animation update";
    EXPECT_TRUE(Shown(c->energyFillPanel)) << "opened again as she freezes";
    // Taken once she is frozen, with the controls still held: neither her position nor the saved
    // step count may change from here.
    const Vector3 at = PlayerPosition();
    const int steps = Saved().footStepsCount;
    RunSeconds(2);
    EXPECT_EQ(PlayerPosition(), at);
    EXPECT_EQ(Saved().footStepsCount, steps);

    // Closed again, the panel leaves the refill button in its place, which opens it.
    c->energyFillPanel->SetActive(false);
    Run();
    EXPECT_TRUE(Shown(c->energyRefillBtn));
    RunSeconds(2);
    EXPECT_FALSE(Shown(c->energyFillPanel)) << "the player may look around first";
    EXPECT_TRUE(Shown(c->energyRefillBtn));
    c->ShowEnergyFillPanel();  // the button's binding
    Run();
    EXPECT_TRUE(Shown(c->energyFillPanel));
    EXPECT_FALSE(Shown(c->energyRefillBtn));
    c->energyFillPanel->SetActive(false);
    Run();

    // The refill unfreezes her within the call itself; no frame runs before the three checks that
    // follow.
    c->FillEnergy();
    EXPECT_FALSE(Animator()->IsFrozen());
    EXPECT_TRUE(Mover()->Enabled());
    EXPECT_TRUE(c->playerAnim->Enabled());
    RunSeconds(0.5f);
    // The controls were never released, so she sets off again without new input.
    EXPECT_GT(Distance(PlayerPosition(), at), 0.5f);
    EXPECT_FALSE(Shown(c->energyRefillBtn)) << "refilled, she needs no offer";

    // The next drain opens the panel again.
    c->energy = 1;
    // FillEnergy also re-armed the panel, which otherwise opens only once per drain at low energy.
    Run(2);
    EXPECT_TRUE(Shown(c->energyFillPanel));
}

TEST_F(CharacterAnimatorTest, EnergySetToNothingFreezesHerInTheSameFrame) {
    auto* c = Started();
    Hold(true);
    RunSeconds(0.5f);
    c->energy = 0;
    // Read before the frame runs, so even one step of movement ahead of the freeze would show.
    const Vector3 at = PlayerPosition();
    Run();
    EXPECT_EQ(PlayerPosition(), at);
    EXPECT_TRUE(Animator()->IsFrozen());
}

TEST_F(CharacterAnimatorTest, EachRunStateHasItsCapFlagsAndDrain) {
    auto* c = Started();
    // Cap and speed are separate columns because walking reaches only 3 under a cap of 4, while
    // the other states run at their cap.
    const struct {
        const char* state;
        bool run, super;
        float cap, speed;
        bool fastRun, superFastRun, particles;
        float drainPerSecond;
    } cases[] = {
        {"walk", false, false, 4, 3, false, false, false, 1.5f},
        {"run", true, false, 6, 6, true, false, false, 3.5f},
        {"super speed", false, true, 12, 12, false, true, true, 5},
        {"both held: run wins", true, true, 6, 6, true, false, false, 3.5f},
    };
    for (const auto& k : cases) {
        // Both stores are refilled for each case so that none runs out midway: two seconds of
        // super speed spend 120 x 0.25 = 30 here and about 10 of the ordinary energy.
        Saved().fastSpeedEnergy = 100;
        c->energy = 100;
        Hold(true, k.run, k.super);
        // The first second lets the speed settle after the previous case; the drain is measured
        // over the second one.
        RunSeconds(1);
        EXPECT_EQ(Mover()->maxHorizontalSpeed, k.cap) << k.state;
        EXPECT_NEAR(Mover()->HorizontalSpeed(), k.speed, 0.05f) << k.state;
        EXPECT_EQ(Animator()->fastRun, k.fastRun) << k.state;
        EXPECT_EQ(Animator()->superFastRun, k.superFastRun) << k.state;
        EXPECT_EQ(Animator()->speedParticles->ActiveSelf(), k.particles) << k.state;
        const float energy = c->energy;
        RunSeconds(1);
        EXPECT_NEAR(energy - c->energy, k.drainPerSecond, 0.05f) << k.state;
    }
}

TEST_F(CharacterAnimatorTest, SuperSpeedSpendsAQuarterAFrameAndSavesIt) {
    auto* c = Started();
    // Enough for exactly four frames at 0.25 each. Three are checked in the loop, and the fourth
    // reaches 0.
    Saved().fastSpeedEnergy = 1;
    Hold(true, false, true);
    for (float expected : {0.75f, 0.5f, 0.25f}) {
        Run();
        EXPECT_TRUE(Animator()->superFastRun);
        // Reads the saved file and not the live data, so each frame's spending must already have
        // been written.
        EXPECT_FLOAT_EQ(FromFile().fastSpeedEnergy, expected);
    }
    Run();
    EXPECT_FLOAT_EQ(FromFile().fastSpeedEnergy, 0);
    // The controls are swapped on the frame after the store reaches 0. The super-speed control is
    // still held, but it must neither keep her fast nor push the store below 0.
    Run();
    EXPECT_TRUE(Shown(c->fillSpeedEnergyBtn)) << "the refill control replaces super speed";
    EXPECT_FALSE(Shown(c->superSpeedBtn));
    EXPECT_FALSE(Mover()->isSuperSpeed);
    EXPECT_FALSE(Animator()->superFastRun);
    EXPECT_EQ(Mover()->maxHorizontalSpeed, 4);
    EXPECT_FLOAT_EQ(FromFile().fastSpeedEnergy, 0);

    // Paused, the held control spends nothing.
    Saved().fastSpeedEnergy = 50;
    // Two running frames spend 0.5 of the 50, leaving 49.5, which the ten paused frames must not
    // change.
    Run(2);
    Time::SetTimeScale(0);
    Run(10);
    EXPECT_FLOAT_EQ(Saved().fastSpeedEnergy, 49.5f);
    // The time scale is static, so it is put back for whatever runs next. The checks above are not
    // fatal, so this line is reached even if one fails.
    Time::SetTimeScale(1);
}

TEST_F(CharacterAnimatorTest, FieldOfViewWidensAtSuperSpeedAndSettlesBack) {
    auto* c = Started();
    Camera* camera = c->playerCamera.Get();
    const float dt = 1.0f / 60;
    Hold(true, false, true);
    Run();
    // The first frame adds 10 x 10 / 60, about 1.667, which takes the view from 60 to about
    // 61.667.
    EXPECT_NEAR(camera->fieldOfView, 60 + 10 * dt * 10, 1e-4f);
    const float wide = camera->fieldOfView;
    Hold(true);
    Run();
    // On the way back each frame closes 20 / 60, a third, of the gap to 60: 61.667 goes to about
    // 61.111. Two thirds of the gap remain after each frame, so three seconds leave next to
    // nothing.
    EXPECT_NEAR(camera->fieldOfView, wide + (60 - wide) * dt * 20, 1e-4f);
    RunSeconds(3);
    EXPECT_NEAR(camera->fieldOfView, 60, 1e-3f);

    camera->fieldOfView = 60;
    Run(5);
    EXPECT_EQ(camera->fieldOfView, 60) << "exactly 60 is left alone";
    Hold(true, true);
    // 65 is a value the settling would pull down if it also applied while running.
    camera->fieldOfView = 65;
    Run(5);
    EXPECT_EQ(camera->fieldOfView, 65) << "running leaves the view as it is";
}

TEST_F(CharacterAnimatorTest, EveryFootstepHeardIsCountedAndSaved) {
    auto* c = Started();
    int heard = 0;
    // An independent count of the same event. Comparing it after each frame shows that a step is
    // counted in the frame it is heard, neither missed nor counted twice.
    Mover()->onFootstep.AddListener([&heard] { ++heard; });
    Saved().footStepsCount = 7;
    Hold(true);
    for (int frame = 0; frame < 150; ++frame) {
        Run();
        EXPECT_EQ(Saved().footStepsCount, 7 + heard);
    }
    // 150 frames are 2.5 s, room for about five steps; asking for four allows for the time she
    // needs to start.
    EXPECT_GE(heard, 4) << "walking steps every 0.5 s";
    EXPECT_EQ(FromFile().footStepsCount, 7 + heard);
    Hold(false);
    // The step text is checked only after she has stopped and two more frames have run, when it
    // has to match the saved count.
    Run(2);
    EXPECT_EQ(c->stepsCountText->text, std::to_string(7 + heard));
}

}  // namespace
