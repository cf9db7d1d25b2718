// The authored tween component: built when it starts, kept after completing, replayed forwards
// and backwards by other components, rebuilt after an outside kill, and its missing-graphic
// error.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/ui/Graphic.h"
#include "tests/engine/tween/TweenFixture.h"

using namespace engine;
using tweentest::Journal;

// Drives the component through its public controls and watches the scale or fill of one panel. The
// component builds its tween from its fields when it starts, or when a control is called earlier,
// so a test sets the fields before the first frame or the first control call.
class TweenAnimationTest : public tweentest::TweenTest {
protected:
    // A panel that grows from scale 1 to 2 over half a second.
    TweenAnimation* Grow(bool autoPlay) {
        auto* a = panel->AddComponent<TweenAnimation>();
        a->kind = TweenAnimation::Kind::Scale;
        a->endValue = {2, 2, 2};
        a->duration = 0.5f;
        a->ease = Ease::Linear;
        a->autoPlay = autoPlay;
        a->onComplete.AddListener(Note("complete"));
        a->onRewind.AddListener(Note("rewind"));
        return a;
    }
    // One axis is enough, since start and end are the same on all three.
    float Scale() const { return panel->GetTransform().LocalScale().x; }

    GameObject* panel = GameObject::Create("panel");
};

TEST_F(TweenAnimationTest, PlaysWhenItStartsAndStaysToBePlayedBackwards) {
    TweenAnimation* a = Grow(true);
    RunTo(0.25);
    EXPECT_NEAR(Scale(), 1.5f, 1e-4f);
    RunTo(0.5);
    EXPECT_EQ(Scale(), 2.0f);
    // Active but not playing: the component keeps its completed tween, which lets PlayBackwards
    // run it again from the end.
    EXPECT_TRUE(a->GetTween().IsActive());
    EXPECT_FALSE(a->IsPlaying());
    a->PlayBackwards();
    RunTo(1.0);
    EXPECT_EQ(Scale(), 1.0f);
    EXPECT_EQ(journal, (Journal{"complete", "rewind"}));
}

TEST_F(TweenAnimationTest, WithoutAutoPlayItWaitsAndRestartPlaysFromTheStartEachTime) {
    TweenAnimation* a = Grow(false);
    RunTo(1.0);
    EXPECT_EQ(Scale(), 1.0f);
    a->Restart();
    RunTo(1.5);
    EXPECT_EQ(Scale(), 2.0f);
    a->Restart();
    // Restart puts the scale back at once, before a frame has run.
    EXPECT_EQ(Scale(), 1.0f);
    RunTo(1.75);
    EXPECT_NEAR(Scale(), 1.5f, 1e-4f);
}

TEST_F(TweenAnimationTest, PulseFollowsPlayAndPause) {
    TweenAnimation* a = Grow(true);
    // Set after Grow but before the first frame, so the tween is built with endless loops.
    a->loops = -1;
    a->loopType = LoopType::Yoyo;
    RunTo(0.25);
    a->Pause();
    const float held = Scale();
    RunTo(1.0);
    EXPECT_EQ(Scale(), held);
    a->Play();
    EXPECT_NEAR(held, 1.5f, 1e-4f);
    // Played for 0.75 s in all: up to 2 in the first half second, then halfway back.
    RunTo(1.5);
    EXPECT_NEAR(Scale(), 1.5f, 1e-3f);
    // One second of play in all is a full trip up and back, so the scale is 1 again and the next
    // loop is about to begin.
    RunTo(1.75);
    EXPECT_NEAR(Scale(), 1.0f, 1e-3f);
    EXPECT_TRUE(a->IsPlaying());
}

TEST_F(TweenAnimationTest, KilledFromOutsideItIsRebuiltFromItsFirstStart) {
    TweenAnimation* a = Grow(true);
    RunTo(0.25);
    // Takes the tween away behind the component's back; the scale stays at the 1.5 it had reached.
    TweenManager::KillAll();
    EXPECT_FALSE(a->IsPlaying());
    RunTo(0.5);
    EXPECT_NEAR(Scale(), 1.5f, 1e-4f);
    a->Restart();
    // The rebuilt tween starts from the first start value, 1. Reading the current scale afresh
    // would make it start at 1.5.
    EXPECT_EQ(Scale(), 1.0f);
    RunTo(1.0);
    EXPECT_EQ(Scale(), 2.0f);
}

TEST_F(TweenAnimationTest, ControlledBeforeItStartsOnAHiddenObjectItStillRuns) {
    panel->SetActive(false);
    TweenAnimation* a = Grow(true);
    // A component on a hidden object has not started by itself, so this call has to build the
    // tween.
    a->Restart();
    RunTo(0.5);
    EXPECT_EQ(Scale(), 2.0f);
}

TEST_F(TweenAnimationTest, FadeWithoutAGraphicIsReportedOnce) {
    LogCapture log;
    auto* a = panel->AddComponent<TweenAnimation>();
    a->kind = TweenAnimation::Kind::Fade;
    Run();
    // Asks for the tween a second time; the missing graphic was already reported, so the error
    // count must stay at 1.
    a->Play();
    EXPECT_FALSE(a->GetTween().IsActive());
    EXPECT_TRUE(log.Has(LogLevel::Error, "TweenAnimation on 'panel' found no graphic to animate"));
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
}

TEST_F(TweenAnimationTest, FillAnimatesTheImageOnItsObject) {
    auto* image = panel->AddComponent<Image>();
    image->fillAmount = 0;
    auto* a = panel->AddComponent<TweenAnimation>();
    a->kind = TweenAnimation::Kind::Fill;
    a->endAmount = 1;
    a->duration = 0.5f;
    RunTo(0.5);
    EXPECT_EQ(image->fillAmount, 1.0f);
    // Goes back to the fill the image had when the tween began, without waiting for a frame.
    a->Rewind();
    EXPECT_EQ(image->fillAmount, 0.0f);
}
