// The engine side of recording and replay: the hooks a recording and a replay wrap around the
// display's, and the clocks they use.
#include "engine/replay/FrameRecorder.h"

#include <thread>

#include "engine/core/Screen.h"
#include "engine/platform/MainThreadQueue.h"

namespace engine::replay {

// Returns step_ however long the last frame really took, so the game time a replay sees does not
// depend on the machine; pacing only adds a wait. The first call starts the schedule at the
// current time and so waits one whole step.
double PlaybackClock::Advance() {
    if (paced_) {
        using namespace std::chrono;
        const auto now = steady_clock::now();
        if (!started_) {
            started_ = true;
            due_ = now;
        }
        // The deadline grows from the previous deadline rather than from now, so work done in
        // between shortens the sleep: with a step of 0.02 s, a call 0.015 s after the last
        // deadline sleeps 0.005 s. A call 0.05 s after it finds the deadline 0.03 s in the past,
        // moves it to now and returns without sleeping.
        due_ += duration_cast<steady_clock::duration>(duration<double>(step_));
        // A machine that falls behind catches up instead of running late for ever.
        if (due_ < now) due_ = now;
        std::this_thread::sleep_until(due_);
    }
    return step_;
}

// ---- Recording ----

FrameRecorder::FrameRecorder(Engine& engine, Writer& writer, Options options)
    : engine_(engine),
      writer_(writer),
      options_(std::move(options)),
      inputHook_(engine.Hook(FramePhase::Input)),
      renderHook_(engine.Hook(FramePhase::Render)),
      width_(Screen::Width()),
      height_(Screen::Height()),
      paused_(engine.ApplicationPaused()) {
    Input::SetListener(this);
    MainThreadQueue::SetDrainListener([this](const char* label) { frame_.work.push_back(label); });
    // The earlier hook runs first, so the events it feeds are already in frame_ when InputSampled
    // compares size and pause state.
    engine.SetHook(FramePhase::Input, [this] {
        if (inputHook_) inputHook_();
        InputSampled();
    });
    engine.SetHook(FramePhase::Render, [this] {
        if (renderHook_) renderHook_();
        FrameEnded();
    });
}

// Puts back the hooks saved at construction, whatever is installed now, so recorders or players
// stacked on one engine must be destroyed in reverse order. Events gathered since the last
// FrameEnded are not written.
FrameRecorder::~FrameRecorder() {
    Input::SetListener(nullptr);
    MainThreadQueue::SetDrainListener(nullptr);
    engine_.SetHook(FramePhase::Input, inputHook_);
    engine_.SetHook(FramePhase::Render, renderHook_);
}

void FrameRecorder::OnKey(KeyCode key, bool pressed) {
    InputEvent e;
    e.type = InputEvent::Type::Key;
    e.key = key;
    e.on = pressed;
    // KeyCode::None changes nothing and has no name to be written with.
    if (key != KeyCode::None && KeyName(key) != "None") frame_.input.push_back(e);
}

void FrameRecorder::OnPointer(Vector2 position, bool pressed) {
    InputEvent e;
    e.type = InputEvent::Type::Pointer;
    e.position = position;
    e.on = pressed;
    frame_.input.push_back(e);
}

void FrameRecorder::OnTouch(int fingerId, Vector2 position, bool pressed) {
    InputEvent e;
    // Finger 0 fed as a touch is the pointer's finger without the mouse position.
    e.type = InputEvent::Type::Touch;
    e.finger = fingerId;
    e.position = position;
    e.on = pressed;
    frame_.input.push_back(e);
}

void FrameRecorder::OnText(std::string_view utf8) {
    if (utf8.empty()) return;
    InputEvent e;
    e.type = InputEvent::Type::Text;
    e.text = std::string(utf8);
    frame_.input.push_back(std::move(e));
}

void FrameRecorder::OnReset() {
    InputEvent e;
    e.type = InputEvent::Type::Reset;
    frame_.input.push_back(e);
}

// Size and pause state are compared once a frame with the last values seen, so their events follow
// the frame's other input, and a change undone before the comparison leaves no event. The values
// at construction are the baseline and are not recorded here.
void FrameRecorder::InputSampled() {
    if (Screen::Width() != width_ || Screen::Height() != height_) {
        width_ = Screen::Width();
        height_ = Screen::Height();
        InputEvent e;
        e.type = InputEvent::Type::Resize;
        e.width = width_;
        e.height = height_;
        frame_.input.push_back(e);
    }
    if (engine_.ApplicationPaused() != paused_) {
        paused_ = engine_.ApplicationPaused();
        InputEvent e;
        e.type = InputEvent::Type::Pause;
        e.on = paused_;
        frame_.input.push_back(e);
    }
}

void FrameRecorder::FrameEnded() {
    if (options_.clock != nullptr) frame_.delta = options_.clock->Last();
    // The number of the frame about to be added, counting from 1: with digestEvery at 60, frames
    // 60 and 120 carry a digest. Testing digestEvery > 0 first keeps the remainder from dividing
    // by zero.
    const int64_t frame = writer_.Frames() + 1;
    if (options_.digestEvery > 0 && options_.stateDigest && frame % options_.digestEvery == 0)
        frame_.stateDigest = options_.stateDigest();
    writer_.Add(frame_);
    // Without this, the next frame would repeat this one's input and work labels.
    frame_.Clear();
}

// ---- Replay ----

FramePlayer::FramePlayer(Engine& engine, PlaybackClock* clock,
                         std::function<uint64_t()> stateDigest)
    : engine_(engine),
      clock_(clock),
      stateDigest_(std::move(stateDigest)),
      inputHook_(engine.Hook(FramePhase::Input)),
      renderHook_(engine.Hook(FramePhase::Render)) {
    engine.SetHook(FramePhase::Input, [this] {
        if (inputHook_) inputHook_();
        for (const InputEvent& e : frame_.input) Feed(engine_, e);
    });
    engine.SetHook(FramePhase::Render, [this] {
        if (renderHook_) renderHook_();
        // Cleared every frame, so a frame recorded without a digest does not show the previous
        // frame's. The new one is taken after the earlier Render hook, the same point at which
        // FrameEnded takes it.
        digest_.reset();
        if (frame_.stateDigest && stateDigest_) digest_ = stateDigest_();
    });
    // The plan refers to frame_.work itself, so each Prepare changes it without setting it again;
    // the destructor must remove it before frame_ goes away.
    MainThreadQueue::SetDrainPlan(
        [this]() -> const std::vector<std::string>& { return frame_.work; });
}

FramePlayer::~FramePlayer() {
    MainThreadQueue::SetDrainPlan(nullptr);
    engine_.SetHook(FramePhase::Input, inputHook_);
    engine_.SetHook(FramePhase::Render, renderHook_);
}

// Call before the engine runs the frame: the hooks read frame_ as it stands, and running twice
// without a new Prepare would feed the same input again.
void FramePlayer::Prepare(Frame frame) {
    frame_ = std::move(frame);
    if (clock_ != nullptr && frame_.delta) clock_->SetNext(*frame_.delta);
}

void FramePlayer::Feed(Engine& engine, const InputEvent& e) {
    switch (e.type) {
        case InputEvent::Type::Key:
            Input::FeedKey(e.key, e.on);
            break;
        case InputEvent::Type::Pointer:
            Input::FeedPointer(e.position, e.on);
            break;
        case InputEvent::Type::Touch:
            Input::FeedTouch(e.finger, e.position, e.on);
            break;
        case InputEvent::Type::Text:
            Input::FeedText(e.text);
            break;
        case InputEvent::Type::Reset:
            Input::Reset();
            break;
        case InputEvent::Type::Resize:
            Screen::SetSize(e.width, e.height);
            break;
        case InputEvent::Type::Pause:
            engine.SetApplicationPaused(e.on);
            break;
    }
}

}  // namespace engine::replay
