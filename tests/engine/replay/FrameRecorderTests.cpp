// Recording an engine's frames and feeding them back: a replay sees, frame by frame, the input,
// the screen size, the pauses, the clock's steps and the other threads' work the recorded run
// saw, whoever fed them and whenever the other threads answered.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Screen.h"
#include "engine/platform/MainThreadQueue.h"
#include "engine/replay/FrameRecorder.h"
#include "engine/time/Time.h"
#include "support/TestFolder.h"

using namespace engine;
using namespace engine::replay;
using namespace std::chrono_literals;

namespace {

// What a component sees of the frame, one line a frame and one a pause.
class Probe final : public Component {
public:
    // The journal belongs to the test, so it must outlive the engine that holds this component.
    explicit Probe(std::vector<std::string>* journal) : journal_(journal) {}
    // Builds the line from what the engine's public getters show at this moment. Both runs use
    // this same code, so comparing the two journals as strings compares the frame number, clock,
    // keys, text, screen, mouse and touches at once.
    void Update() override {
        std::string line = "frame " + std::to_string(Time::FrameCount()) +
                           " t=" + std::to_string(Time::RealTimeAsDouble()) +
                           " W=" + std::to_string(Input::GetKey(KeyCode::W)) +
                           " down=" + std::to_string(Input::GetKeyDown(KeyCode::Space)) +
                           " text=" + Input::InputString() +
                           " screen=" + std::to_string(Screen::Width()) + "x" +
                           std::to_string(Screen::Height());
        const Vector2 mouse = Input::MousePosition();
        line += " mouse=" + std::to_string(mouse.x) + "," + std::to_string(mouse.y);
        for (int i = 0; i < Input::TouchCount(); ++i) {
            const Touch t = Input::GetTouch(i);
            line += " touch" + std::to_string(t.fingerId) + "@" + std::to_string(t.position.x) +
                    "," + std::to_string(t.position.y) + "/" +
                    std::to_string(static_cast<int>(t.phase));
        }
        journal_->push_back(line);
    }
    void OnApplicationPause(bool paused) override {
        journal_->push_back(paused ? "paused" : "resumed");
    }

private:
    std::vector<std::string>* journal_;
};

// The real clock's uneven steps, made up.
class UnevenClock final : public Clock {
public:
    // `n_` goes up before it is used, so the steps run 0.011, 0.012 and so on to 0.016, then 0.010
    // when `n_` reaches 7, and then the cycle repeats.
    double Advance() override { return 0.01 + 0.001 * (++n_ % 7); }

private:
    int n_ = 0;
};

constexpr int Frames = 40;

// Another thread's answer, posted after `delay`: its frame depends on the wall clock.
std::thread AnswerLater(std::chrono::milliseconds delay, std::vector<std::string>* journal) {
    // The worker only sleeps and posts. The journal is written by the posted work, on the thread
    // that drains the queue, so it needs no lock. The caller has to join the thread and keep the
    // journal alive until the work has run.
    return std::thread([delay, journal] {
        std::this_thread::sleep_for(delay);
        MainThreadQueue::Post(
            [journal] {
                journal->push_back("answer in frame " + std::to_string(Time::FrameCount()));
            },
            "answer");
    });
}

}  // namespace

TEST(FrameRecorderTest, AReplaySeesEveryFrameAsTheRecordedRunSawIt) {
    testsupport::TestFolder folder("frames");
    const auto path = folder / "run.rec";
    SceneManager::ClearBuildList();
    std::vector<std::string> recorded, replayed;
    {
        auto tapped = std::make_unique<TappedClock>(std::make_unique<UnevenClock>());
        // Taken before the move below, since `tapped` is empty after it. The recorder needs this
        // pointer to reach the clock that the engine owns from then on.
        const TappedClock* clock = tapped.get();
        Engine engine(std::move(tapped));
        Screen::SetSize(720, 1280);
        // The window's events, in the Input phase.
        engine.SetHook(FramePhase::Input, [&engine] {
            // Frames count from 0, so `f` here equals the loop's `i` for the frame being run.
            const int64_t f = Time::FrameCount();
            if (f == 3) Input::FeedText("hi there");
            if (f == 5) Input::FeedTouch(2, {100.5f, 200.25f}, true);
            // The finger moves for three frames, with x at 106.5, 107.5 and 108.5, before it lifts
            // in frame 9.
            if (f >= 6 && f < 9) Input::FeedTouch(2, {100.5f + f, 210.0f}, true);
            if (f == 9) Input::FeedTouch(2, {120, 210}, false);
            if (f == 12) Screen::SetSize(1280, 720);
            if (f == 15) {
                Input::Reset();
                engine.SetApplicationPaused(true);
            }
            if (f == 18) engine.SetApplicationPaused(false);
        });
        GameObject::Create("probe")->AddComponent<Probe>(&recorded);
        Writer writer;
        std::string error;
        ASSERT_TRUE(writer.Open(path, Header(), error)) << error;
        std::thread answer;
        {
            // The 10 spaces out the state digests: the replay below expects one for every ten of
            // the 40 frames. The digest itself is a constant 42, so the replay can check it
            // without any real state.
            FrameRecorder recorder(engine, writer, {clock, 10, [] { return uint64_t{42}; }});
            for (int i = 0; i < Frames; ++i) {
                // A bot's feeds, between frames.
                if (i == 1) Input::FeedKey(KeyCode::W, true);
                if (i == 2) Input::FeedPointer({30, 40}, true);
                if (i == 3) Input::FeedPointer({30, 40}, false);
                // Space goes down and up between the same two frames. A recording that kept just
                // the key's final state would lose the press that `down=` shows.
                if (i == 20) {
                    Input::FeedKey(KeyCode::Space, true);
                    Input::FeedKey(KeyCode::Space, false);
                }
                if (i == 25) Input::FeedKey(KeyCode::W, false);
                // The answer is due about 2 ms after frame 4 begins, while each turn of the loop
                // sleeps at least 1 ms, so it lands a few frames later, and not in the same frame
                // from run to run.
                if (i == 4) answer = AnswerLater(2ms, &recorded);
                engine.RunFrame();
                // Slow enough for the answer to come in some frame of the run.
                std::this_thread::sleep_for(1ms);
            }
            answer.join();
            // The answer may have been posted after the last loop frame drained the queue. With
            // the thread joined, this extra frame is sure to find it while the recorder is still
            // attached, which makes 41 frames in total and explains the `Frames + 1` below.
            engine.RunFrame();
        }
        ASSERT_TRUE(writer.Finish(Frames + 1, 7));
    }
    // Without an answer in the journal, the comparison at the end could pass while saying nothing
    // about work from other threads.
    ASSERT_NE(std::find_if(recorded.begin(), recorded.end(),
                           [](const std::string& l) { return l.starts_with("answer"); }),
              recorded.end())
        << "the other thread's answer did not come within the recording";
    {
        // This step of 1/60 is longer than any the uneven clock gave (0.016 at most), so the `t=`
        // values match only if the recorded steps drive the clock.
        auto playback = std::make_unique<PlaybackClock>(1.0 / 60.0, false);
        PlaybackClock* clock = playback.get();
        Engine engine(std::move(playback));
        // The starting size is set before recording began, so the replay has to repeat it. No
        // Input hook and no feeds follow: from here the input comes from the recorded frames
        // alone.
        Screen::SetSize(720, 1280);
        GameObject::Create("probe")->AddComponent<Probe>(&replayed);
        Reader reader;
        std::string error;
        ASSERT_TRUE(reader.Open(path, error)) << error;
        int digests = 0;
        std::thread answer;
        {
            FramePlayer player(engine, clock, [] { return uint64_t{42}; });
            Frame frame;
            int i = 0;
            while (reader.Read(frame) == Reader::Next::Frame) {
                // The answer comes at once in this run: it must still wait for its frame.
                if (i++ == 0) answer = AnswerLater(0ms, &replayed);
                // Must be read before the frame is moved into the player on the next line.
                const bool digest = frame.stateDigest.has_value();
                // Prepare comes before RunFrame, which then consumes the prepared frame. The
                // digest is read only after the frame has run.
                player.Prepare(std::move(frame));
                engine.RunFrame();
                if (digest) {
                    EXPECT_EQ(player.StateDigest(), 42u);
                    ++digests;
                }
            }
            answer.join();
        }
        // 40 / 10 gives 4 digests; the 41st frame adds none.
        EXPECT_EQ(digests, Frames / 10);
    }
    // The screen size is shared by the whole process and was left at 1280x720 by frame 12, so it
    // is put back for the tests that follow.
    Screen::SetSize(Screen::DefaultWidth, Screen::DefaultHeight);
    SceneManager::ClearBuildList();
    EXPECT_EQ(replayed, recorded);
}

TEST(FrameRecorderTest, LateWorkFromAnotherThreadIsWaitedForAndUnplannedWorkWaits) {
    std::vector<std::string> ran;
    std::vector<std::string> plan = {"late"};
    MainThreadQueue::Post([&] { ran.push_back("early"); }, "early");
    // The plan names the work this drain may run. "early" is already queued but not named, so it
    // stays, while the drain waits up to 5 s for "late", which is posted after about 20 ms.
    MainThreadQueue::SetDrainPlan([&]() -> const std::vector<std::string>& { return plan; }, 5s);
    std::thread late([&] {
        std::this_thread::sleep_for(20ms);
        MainThreadQueue::Post([&] { ran.push_back("late"); }, "late");
    });
    MainThreadQueue::Drain();
    late.join();
    EXPECT_EQ(ran, std::vector<std::string>{"late"});
    // "early" is now planned and still queued, so it runs. "missing" is never posted, so the drain
    // has to give up after its 10 ms limit instead of hanging.
    plan = {"early", "missing"};
    MainThreadQueue::SetDrainPlan([&]() -> const std::vector<std::string>& { return plan; }, 10ms);
    MainThreadQueue::Drain();
    EXPECT_EQ(ran, (std::vector<std::string>{"late", "early"}));
    // The plan's lambda refers to locals of this test, so it must be taken out before they go.
    MainThreadQueue::SetDrainPlan(nullptr);
    EXPECT_EQ(MainThreadQueue::Pending(), 0u);
}
