// The counting and typing label effects, and the fading message label.
#include <gtest/gtest.h>

#include "engine/anim/ClipLibrary.h"
#include "engine/core/Log.h"
#include "game/services/AutoType.h"
#include "game/services/DelayedCounter.h"
#include "game/state/Helper.h"
#include "support/EngineFixture.h"

using namespace engine;
using game::AutoType;
using game::DelayedCounter;

namespace {

class CounterTest : public testsupport::EngineTest {
protected:
    // The counter is never handed its label and has to find the Text on its own object. Each call
    // also points label at the new object, which is the one Shown() watches.
    DelayedCounter* MakeCounter() {
        GameObject* go = GameObject::Create("Coins");
        label = go->AddComponent<Text>();
        return go->AddComponent<DelayedCounter>();
    }
    // Runs frames until the label stops changing, collecting every value it showed.
    std::vector<std::string> Shown(int maxFrames = 400) {
        std::vector<std::string> seen;
        for (int i = 0; i < maxFrames; ++i) {
            if (seen.empty() || seen.back() != label->text) seen.push_back(label->text);
            Run();
        }
        // Catches a change made by the last frame, which the loop no longer looks at.
        if (seen.back() != label->text) seen.push_back(label->text);
        return seen;
    }
    Text* label = nullptr;
};

// A quiet clip of the given length at 8 kHz.
std::shared_ptr<AudioClip> Quiet(const char* name, float seconds) {
    return AudioClip::Create(name, 1, 8000,
                             std::vector<float>(static_cast<size_t>(seconds * 8000), 0.0f));
}

// Both ends are included when the step meets them, and the step must be positive or the loop would
// not end.
std::vector<std::string> Range(int from, int to, int step) {
    std::vector<std::string> out;
    for (int i = from; i <= to; i += step) out.push_back(std::to_string(i));
    return out;
}

}  // namespace

TEST_F(CounterTest, CountsInAboutFiftyStepsAndEndsExactlyAtTheEnd) {
    struct Case {
        int start, end;
        std::vector<std::string> expected;
    };
    // Counting from 1 to 120 goes in twos: after 119 the next step would be 121, past the end, so
    // 120 is shown instead. From 1 to 30 the step is 1, and an end below the start shows just the
    // end.
    std::vector<std::string> oddsThen120 = Range(1, 119, 2);
    oddsThen120.push_back("120");
    const Case cases[] = {
        {1, 120, oddsThen120},
        {1, 30, Range(1, 30, 1)},
        {1, 0, {"0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.start) + " to " + std::to_string(c.end));
        DelayedCounter* counter = MakeCounter();
        counter->StartCounting(c.start, c.end);
        std::vector<std::string> shown = Shown();
        EXPECT_EQ(shown, c.expected);
        Destroy(&counter->GetGameObject());
        Run();
    }
}

TEST_F(CounterTest, LogsItsRangeAndStep) {
    LogCapture log;
    MakeCounter()->StartCounting(1, 50);
    EXPECT_TRUE(log.Has(LogLevel::Info, "start 1 end50"));
    EXPECT_TRUE(log.Has(LogLevel::Info, "loopIncrement1"));
}

TEST_F(CounterTest, CountsWhileTheGameIsPausedAndRestartsOnANewCount) {
    DelayedCounter* counter = MakeCounter();
    Time::SetTimeScale(0);
    counter->StartCounting(1, 1000);
    Run(5);
    EXPECT_NE(label->text, "1") << "real time runs at scale 0";
    // The count to 1000 is still running here. If it went on beside the new one, its numbers would
    // turn up among the 5 and 6 collected below.
    counter->StartCounting(5, 6);
    EXPECT_EQ(label->text, "5");
    std::vector<std::string> shown = Shown(20);
    EXPECT_EQ(shown, (std::vector<std::string>{"5", "6"})) << "the first count was ended";
}

TEST_F(CounterTest, TickSoundLoopsWhileCountingAndStopsAtTheEnd) {
    DelayedCounter* counter = MakeCounter();
    // Added after the counter, with no frame before counting starts, so the counter has to look
    // for the source when StartCounting() is called. A looping source does not end by itself, so
    // the silence after 30 frames means it was stopped.
    auto* sfx = counter->GetGameObject().AddComponent<AudioSource>();
    sfx->clip = Quiet("tick", 0.05f);
    counter->StartCounting(1, 10);
    EXPECT_TRUE(sfx->loop);
    EXPECT_TRUE(sfx->IsPlaying());
    Shown(30);
    EXPECT_FALSE(sfx->IsPlaying());
}

TEST_F(CounterTest, EveryStepBlinksTheLabel) {
    Animation::Install(Frames());
    DelayedCounter* counter = MakeCounter();
    auto* animator = counter->GetGameObject().AddComponent<Animator>();
    ClipLibrary::AddBlink(*animator);
    animator->unscaledTime = true;  // the reward screen counts while the game is paused
    // At scale 0 an animator on scaled time would stand still and the label would keep its resting
    // size.
    Time::SetTimeScale(0);
    counter->StartCounting(1, 3);
    EXPECT_TRUE(animator->IsInState("BLINK"));
    Run(3);
    // Mid-pulse the label is larger than at rest.
    EXPECT_GT(counter->GetTransform().LocalScale().x, 1.0f);
}

class AutoTypeTest : public testsupport::EngineTest {
protected:
    AutoType* MakeTyper() {
        GameObject* go = GameObject::Create("Objective");
        label = go->AddComponent<Text>();
        auto* typer = go->AddComponent<AutoType>();
        typer->T = label;
        // Records the real time of each end, so tests can both count the announcements and measure
        // the pauses.
        typer->OnTextTypingEnd.AddListener([this] { endedAt.push_back(Time::RealTimeAsDouble()); });
        return typer;
    }
    Text* label = nullptr;
    std::vector<double> endedAt;
};

TEST_F(AutoTypeTest, EmptyMessageEndsAtOnceAndUnpauses) {
    AutoType* typer = MakeTyper();
    label->text = "old";
    Time::SetTimeScale(0);
    // No frame runs in this test, so clearing the label, restoring the time scale and announcing
    // the end must all happen inside this call.
    typer->StartTyping("");
    EXPECT_EQ(label->text, "");
    EXPECT_EQ(Time::TimeScale(), 1.0f);
    EXPECT_EQ(endedAt.size(), 1u);
}

TEST_F(AutoTypeTest, TypesOneCharacterPerPauseThenAnnouncesTheEnd) {
    AutoType* typer = MakeTyper();
    Run();
    const double start = Time::RealTimeAsDouble();
    // The "é" takes two bytes in UTF-8. Typing byte by byte would need an extra pause before it is
    // complete, about 0.43 seconds instead of 0.22, and the timing check would fail.
    typer->StartTyping("Hé");
    EXPECT_EQ(label->text, "H");
    EXPECT_EQ(label->typingTarget, "Hé") << "the label lays the whole message out from the start";
    double secondAt = 0;
    // Two characters take about 0.43 seconds, so 60 frames are ample, and the loop cannot hang if
    // the end is never announced.
    for (int i = 0; i < 60 && endedAt.empty(); ++i) {
        Run();
        if (secondAt == 0 && label->text == "Hé") secondAt = Time::RealTimeAsDouble();
    }
    const double frame = 1.0 / 60.0;
    // Each character waits one frame and then the pause.
    EXPECT_NEAR(secondAt - start, 0.2 + frame, frame + 1e-6);
    ASSERT_EQ(endedAt.size(), 1u);
    EXPECT_NEAR(endedAt[0] - secondAt, 0.2 + frame, frame + 1e-6);
}

TEST_F(AutoTypeTest, KeySoundPlaysForEveryCharacter) {
    AutoType* typer = MakeTyper();
    auto* source = typer->GetGameObject().AddComponent<AudioSource>();
    typer->sound = Quiet("key", 0.01f);
    // Even without a pause each character still waits a frame, so three characters fit easily into
    // the ten frames below.
    typer->letterPause = 0.0f;
    typer->StartTyping("abc");
    EXPECT_TRUE(source->IsPlaying());
    Run(10);
    EXPECT_EQ(label->text, "abc");
    EXPECT_EQ(endedAt.size(), 1u);
}

class ShowMessageTest : public testsupport::EngineTest {};

TEST_F(ShowMessageTest, FadesInStaysFadesOutAndHides) {
    GameObject* go = GameObject::Create("Message");
    Text* label = go->AddComponent<Text>();
    // Hidden first, so ShowMessage() has to activate the object itself; it then starts fully
    // transparent.
    go->SetActive(false);
    game::Helper::ShowMessage(label, "Saved!", Color::Green(), 1.0f);
    EXPECT_TRUE(go->ActiveSelf());
    EXPECT_EQ(label->text, "Saved!");
    EXPECT_EQ(label->color, Color::Green().WithAlpha(0));
    Run(18);  // 0.3 s
    EXPECT_NEAR(label->color.a, 1.0f, 1e-4f);
    // These 60 frames are the one second passed as the duration, counted after the fade-in: at 1.3
    // seconds the label is still opaque.
    Run(60);  // staying
    EXPECT_NEAR(label->color.a, 1.0f, 1e-4f);
    EXPECT_TRUE(go->ActiveSelf());
    Run(20);  // fading out
    EXPECT_FALSE(go->ActiveSelf());
    EXPECT_EQ(label->color.g, 1.0f) << "the colour itself is kept";
}
