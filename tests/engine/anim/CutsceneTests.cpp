// Cutscene players: the stop notification (once at the end, once on Stop, never when idle, and
// only to registered handlers), activation, transform and animation tracks, signals in order
// across long frames, and standing still at a time scale of 0.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/Cutscene.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/time/Time.h"
#include "tests/engine/anim/AnimTestSupport.h"

using namespace engine;
using animtest::AnimTest;

namespace {

// Runs cutscene players frame by frame and checks what they do to objects, animators and
// callbacks. The fixture gives one player a timeline of one second, which is 60 frames, and counts
// its stop notifications in `stops`. Tests add tracks and signals first, then call Play, then let
// Run move the time on. Play applies time 0 at once, so a first key, a signal at 0 or a hidden
// prop can be checked before a frame has run. The stop count grows over a whole test and so
// includes earlier playbacks.
class CutsceneTest : public AnimTest {
protected:
    CutsceneTest() {
        player = GameObject::Create("Intro")->AddComponent<CutscenePlayer>();
        timeline = std::make_shared<Timeline>();
        timeline->duration = 1.0f;
        // The player and the fixture share this timeline, so tracks a test adds through the
        // fixture's pointer reach the player.
        player->timeline = timeline;
        player->stopped.Add([this](CutscenePlayer& p) {
            EXPECT_EQ(&p, player);
            // By the time handlers run the player already counts as stopped.
            EXPECT_FALSE(p.IsPlaying());
            ++stops;
        });
    }

    CutscenePlayer* player = nullptr;
    std::shared_ptr<Timeline> timeline;
    int stops = 0;
};

TEST_F(CutsceneTest, ReachingTheEndStopsAndNotifiesOnce) {
    player->Play();
    EXPECT_TRUE(player->IsPlaying());
    // One frame short of the end: 59 of 60.
    Run(59);
    EXPECT_TRUE(player->IsPlaying());
    EXPECT_EQ(stops, 0);
    Run();
    EXPECT_FALSE(player->IsPlaying());
    EXPECT_EQ(stops, 1);
    // The time stays at the duration after the end and does not go back to 0.
    EXPECT_FLOAT_EQ(player->Time(), 1.0f);
    Run(30);
    EXPECT_EQ(stops, 1);
}

TEST_F(CutsceneTest, StopNotifiesOnceAndStoppingAnIdlePlayerRaisesNothing) {
    player->Stop();
    EXPECT_EQ(stops, 0);
    player->Play();
    Run(10);
    player->Stop();
    EXPECT_EQ(stops, 1);
    EXPECT_FALSE(player->IsPlaying());
    player->Stop();
    // Runs past the point where the stopped playback would have ended, to show that no late
    // notification follows.
    Run(90);
    EXPECT_EQ(stops, 1);
}

TEST_F(CutsceneTest, OnlyRegisteredHandlersAreCalledAndOneMayUnregisterItself) {
    int other = 0;
    // Add returns a token, and Remove takes that token to find the handler.
    const int token = player->stopped.Add([&other](CutscenePlayer&) { ++other; });
    player->stopped.Remove(token);
    // As the level controller does: a handler that takes itself off when called.
    int once = 0;
    int self = 0;
    // The token is captured by reference because it is assigned only when Add returns; a copy
    // would still hold the initial 0.
    self = player->stopped.Add([&](CutscenePlayer& p) {
        ++once;
        // Removes a handler while the notification is being delivered. The fixture's own handler
        // must still be called, which the count of 2 at the end shows.
        p.stopped.Remove(self);
    });
    player->Play();
    Run(60);
    // A second playback, stopped by hand: the handler that removed itself must not be called
    // again.
    player->Play();
    player->Stop();
    EXPECT_EQ(other, 0);
    EXPECT_EQ(once, 1);
    EXPECT_EQ(stops, 2);
}

TEST_F(CutsceneTest, ActivationTracksShowTheirObjectInsideTheirIntervalOnly) {
    GameObject* prop = GameObject::Create("Prop");
    timeline->AddActivation(prop, 0.2f, 0.5f);
    struct Step {
        int frames;
        bool active;
    };
    player->Play();
    // Time 0 lies outside the interval, so Play hides the prop, which was active when created.
    EXPECT_FALSE(prop->ActiveSelf());
    // The steps land on frames 11, 12, 29, 30 and 50. The prop shows at frame 12, 0.2 s, and is
    // hidden at frame 30, 0.5 s, so the start belongs to the interval and the end does not.
    for (const Step& s :
         {Step{11, false}, Step{1, true}, Step{17, true}, Step{1, false}, Step{20, false}}) {
        Run(s.frames);
        EXPECT_EQ(prop->ActiveSelf(), s.active) << "at " << player->Time();
    }
}

TEST_F(CutsceneTest, ActivationTracksLeaveTheirObjectAsAskedOnceStopped) {
    struct Case {
        PostPlayback mode;
        bool activeBefore;
        bool activeAfter;
    };
    // The track shows the prop in each row, so LeaveAsIs ends active although the prop began
    // inactive, while Revert brings back the state from before Play.
    const Case cases[] = {
        {PostPlayback::Revert, true, true},     {PostPlayback::Revert, false, false},
        {PostPlayback::Active, false, true},    {PostPlayback::Inactive, true, false},
        {PostPlayback::LeaveAsIs, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        GameObject* prop = GameObject::Create("Prop");
        prop->SetActive(c.activeBefore);
        // The timeline is shared by the rows, so the last row's track has to go or it would keep
        // driving the earlier prop.
        timeline->activationTracks.clear();
        timeline->AddActivation(prop, 0, 2).postPlayback = c.mode;  // shown when stopped
        player->Play();
        Run(10);
        EXPECT_TRUE(prop->ActiveSelf());
        player->Stop();
        EXPECT_EQ(prop->ActiveSelf(), c.activeAfter);
    }
}

TEST_F(CutsceneTest, SignalsFireOnceEachInTimeOrderEvenWhenOneFramePassesSeveral) {
    std::vector<std::string> fired;
    // Added out of time order on purpose: firing must follow the signals' times and not the order
    // they were added in.
    timeline->AddSignal(0.3f, [&] { fired.push_back("c"); });
    timeline->AddSignal(0.1f, [&] { fired.push_back("a"); });
    Signal& wired = timeline->AddSignal(0.2f);
    wired.events.AddPersistentListener([&] { fired.push_back("b"); });
    // Set after the listener was added, yet it runs first: the expected order has b-callback
    // before b.
    wired.callback = [&] { fired.push_back("b-callback"); };
    timeline->AddSignal(0.0f, [&] { fired.push_back("start"); });
    timeline->AddSignal(1.5f, [&] { fired.push_back("never"); });  // after the end

    Time::SetTimeScale(24);  // one frame is 0.4 s of game time
    player->Play();
    // The signal at time 0 fires inside Play, before a frame has run.
    EXPECT_EQ(fired, (std::vector<std::string>{"start"}));
    // This frame goes from 0 to 0.4 s and passes the signals at 0.1, 0.2 and 0.3 together.
    Run();
    EXPECT_EQ(fired, (std::vector<std::string>{"start", "a", "b-callback", "b", "c"}));
    // Enough game time for 1.5 s to pass, but the timeline ends at 1 s, so the signal placed after
    // the end does not fire.
    Run(5);
    EXPECT_EQ(fired.size(), 5u);
    EXPECT_EQ(stops, 1);

    fired.clear();
    Time::SetTimeScale(1);
    // A new playback makes the signals ready again, and normal frame steps give the same order as
    // the long one.
    player->Play();
    Run(60);
    EXPECT_EQ(fired, (std::vector<std::string>{"start", "a", "b-callback", "b", "c"}));
}

TEST_F(CutsceneTest, ASignalThatStopsTheCutsceneEndsItThere) {
    std::vector<float> fired;
    timeline->AddSignal(0.25f, [&] {
        fired.push_back(0.25f);
        // Stops the player from inside its own signal. Playback ends there, so the signal at 0.5 s
        // does not fire in the frames that follow.
        player->Stop();
    });
    timeline->AddSignal(0.5f, [&] { fired.push_back(0.5f); });
    player->Play();
    Run(60);
    EXPECT_EQ(fired, (std::vector<float>{0.25f}));
    EXPECT_EQ(stops, 1);
}

TEST_F(CutsceneTest, AtTimeScaleZeroItStandsStill) {
    Transform* cam = &GameObject::Create("Cam")->GetTransform();
    timeline->AddTransformTrack(cam, Interpolation::Linear)
        .AddKey(0, {0, 0, 0}, Quaternion::Identity())
        .AddKey(1, {10, 0, 0}, Quaternion::Identity());
    bool signalled = false;
    timeline->AddSignal(0.1f, [&] { signalled = true; });
    // Set before Play, so no game time passes between the start and the checks.
    Time::SetTimeScale(0);
    player->Play();
    Run(120);
    // Standing still is not stopping: the player still counts as playing and goes on once the
    // scale is back at 1.
    EXPECT_TRUE(player->IsPlaying());
    EXPECT_FLOAT_EQ(player->Time(), 0);
    EXPECT_EQ(cam->Position(), Vector3::Zero());
    EXPECT_FALSE(signalled);
    Time::SetTimeScale(1);
    // 30 frames are 0.5 s, half of the linear move from 0 to 10, hence 5. The signal at 0.1 s is
    // passed on the way.
    Run(30);
    EXPECT_NEAR(cam->Position().x, 5, 1e-3f);
    EXPECT_TRUE(signalled);
}

TEST_F(CutsceneTest, TransformTracksMoveTheirTargetFromTheirFirstKeyOn) {
    Transform* cam = &GameObject::Create("Cam")->GetTransform();
    // A position on neither track, so the check after Play shows that the first key was applied.
    cam->SetPosition({7, 7, 7});
    // Two shots on one camera: the second takes over at its first key.
    timeline->AddTransformTrack(cam, Interpolation::Linear)
        .AddKey(0, {0, 1, 0}, Quaternion::Identity())
        .AddKey(0.5f, {4, 1, 0}, Quaternion::Euler(0, 90, 0));
    // This track leaves the camera alone before 0.6 s. From then on it wins over the first track,
    // which would otherwise hold the camera at its last key.
    timeline->AddTransformTrack(cam, Interpolation::Smooth)
        .AddKey(0.6f, {0, 3, 0}, Quaternion::Identity())
        .AddKey(1.0f, {0, 3, 8}, Quaternion::Identity());
    player->Play();
    EXPECT_EQ(cam->Position(), Vector3(0, 1, 0));
    // 0.25 s is halfway through the first shot: x is 2 of 4 and the turn is 45 of 90 degrees.
    Run(15);
    EXPECT_LT(Vector3::Distance(cam->Position(), {2, 1, 0}), 1e-3f);
    EXPECT_NEAR(Quaternion::Angle(cam->Rotation(), Quaternion::Euler(0, 45, 0)), 0, 0.1f);
    Run(18);  // 0.55 s: the first shot holds its last key
    EXPECT_LT(Vector3::Distance(cam->Position(), {4, 1, 0}), 1e-3f);
    // (0.8 - 0.6) / 0.4 = 0.5, and the eased curve passes through its middle there, so z is 4 of
    // 8.
    Run(15);  // 0.8 s: halfway through the second shot's eased move
    EXPECT_LT(Vector3::Distance(cam->Position(), {0, 3, 4}), 1e-3f);
    Run(12);
    EXPECT_LT(Vector3::Distance(cam->Position(), {0, 3, 8}), 1e-3f);
}

TEST_F(CutsceneTest, AnimationCuesCrossFadeTheirAnimatorAtTheirTime) {
    GameObject* actor = GameObject::Create("Actor");
    GameObject::Create("Arm", &actor->GetTransform());
    auto* animator = actor->AddComponent<Animator>();
    animator->AddState("Idle", animtest::HoldClip("Arm", 0, 0));
    animator->AddState("Wave", animtest::HoldClip("Arm", 80, 0));
    animator->Play("Idle");
    timeline->AddAnimation(animator, "Wave", 0.2f, 0.1f);
    // No fade length is given, and the switch then happens without a transition, as the last check
    // shows.
    timeline->AddAnimation(animator, "Idle", 0.6f);
    player->Play();
    // Frame 11 is just before the cue at 0.2 s; the next frame reaches it and starts the fade.
    Run(11);
    EXPECT_TRUE(animator->IsInState("Idle"));
    Run();
    EXPECT_TRUE(animator->IsInState("Wave"));
    EXPECT_TRUE(animator->IsInTransition());
    // 12 + 24 = 36 frames, 0.6 s, the time of the second cue.
    Run(24);
    EXPECT_TRUE(animator->IsInState("Idle"));
    EXPECT_FALSE(animator->IsInTransition());
}

TEST_F(AnimTest, APlayerWithoutATimelineWarnsAndOneSetToPlayOnAwakeStartsByItself) {
    auto* empty = GameObject::Create("Outro")->AddComponent<CutscenePlayer>();
    LogCapture log;
    empty->Play();
    EXPECT_FALSE(empty->IsPlaying());
    EXPECT_TRUE(log.Has(LogLevel::Warning, "CutscenePlayer on 'Outro' has no timeline to play"));

    CutscenePlayer* autoPlayer = nullptr;
    {
        // While this scope is open the new component does not start playing, which leaves room to
        // set its timeline and playOnAwake after AddComponent.
        ConstructionScope scope;
        autoPlayer = GameObject::Create("Opening")->AddComponent<CutscenePlayer>();
        autoPlayer->timeline = std::make_shared<Timeline>();
        autoPlayer->timeline->duration = 0.5f;
        autoPlayer->playOnAwake = true;
        EXPECT_FALSE(autoPlayer->IsPlaying());
    }
    // Playback began when the scope closed, with no frame run and no call to Play.
    EXPECT_TRUE(autoPlayer->IsPlaying());
    // 30 frames are the timeline's 0.5 s, so it also ends by itself.
    Run(30);
    EXPECT_FALSE(autoPlayer->IsPlaying());
}

}  // namespace
