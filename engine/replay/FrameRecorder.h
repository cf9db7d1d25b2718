// Recording a running engine frame by frame, and feeding a recording back to one in place of
// its devices. A frame's record is everything fed to Input from the end of the frame before to
// the end of its Input phase (a bot's or a script's feeds between frames, then the window's
// events), the screen's size and the application's pause as they changed in that phase, the
// labels of the main-thread work its drain ran (work from other threads arrives when the wall
// clock says; the replay runs the same work in the same frame), and, on the real clock, its
// step. The replay feeds all of it in the same frame's Input phase; nothing reads input before
// that phase, so every later phase sees what the recorded run saw.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/replay/Recording.h"
#include "engine/time/Clock.h"

namespace engine::replay {

// Passes another clock's steps on and keeps the last one (a recording on the real clock).
class TappedClock final : public Clock {
public:
    explicit TappedClock(std::unique_ptr<Clock> inner) : inner_(std::move(inner)) {}
    double Advance() override { return last_ = inner_->Advance(); }
    double Last() const { return last_; }

private:
    std::unique_ptr<Clock> inner_;
    double last_ = 0;
};

// Gives each frame the step the player sets for it. Paced, it also waits until that step has
// passed on the wall clock since the previous frame, so a replay in a window runs at the speed
// it was recorded at.
class PlaybackClock final : public Clock {
public:
    PlaybackClock(double step, bool paced) : step_(step), paced_(paced) {}
    void SetNext(double step) { step_ = step; }
    double Advance() override;

private:
    double step_;
    bool paced_;
    bool started_ = false;
    std::chrono::steady_clock::time_point due_{};
};

// Records every frame the engine runs into a writer, from construction to destruction. The
// engine's Input and Render hooks (the display's) must be set before; the recorder runs them
// and its own work after them.
class FrameRecorder final : private InputListener {
public:
    struct Options {
        // A tapped clock's steps are written with every frame (the real clock); null: the
        // recording's clock is fixed-step and the header says its step.
        const TappedClock* clock = nullptr;
        // Every this many frames (from the first) the state digest is written; 0: never.
        int digestEvery = 0;
        std::function<uint64_t()> stateDigest;
    };

    FrameRecorder(Engine& engine, Writer& writer, Options options);
    // Detaches from the engine, Input and the main-thread queue; the frame in progress, if
    // any, is not written.
    ~FrameRecorder() override;
    FrameRecorder(const FrameRecorder&) = delete;
    FrameRecorder& operator=(const FrameRecorder&) = delete;

    // Frames written so far.
    int64_t Frames() const { return writer_.Frames(); }

private:
    void OnKey(KeyCode key, bool pressed) override;
    void OnPointer(Vector2 position, bool pressed) override;
    void OnTouch(int fingerId, Vector2 position, bool pressed) override;
    void OnText(std::string_view utf8) override;
    void OnReset() override;
    void InputSampled();
    void FrameEnded();

    Engine& engine_;
    Writer& writer_;
    Options options_;
    std::function<void()> inputHook_, renderHook_;
    Frame frame_;
    int width_, height_;
    bool paused_;
};

// Feeds recorded frames to the engine: before each frame the caller hands it the frame to run
// (Prepare), and the frame's Input phase runs the display's hook (whose window, for a replay,
// heeds only closing) and then feeds the recorded input; its drain runs the recorded work.
class FramePlayer {
public:
    // `clock` is the engine's clock when the recording keeps each frame's step, else null.
    // `stateDigest`, when set, is computed at the end of each frame that recorded one.
    FramePlayer(Engine& engine, PlaybackClock* clock, std::function<uint64_t()> stateDigest);
    ~FramePlayer();
    FramePlayer(const FramePlayer&) = delete;
    FramePlayer& operator=(const FramePlayer&) = delete;

    // The next frame the engine runs.
    void Prepare(Frame frame);
    // After the frame ran: the digest of its state when it recorded one (computed at the same
    // point of the frame as the recording's), else nullopt.
    std::optional<uint64_t> StateDigest() const { return digest_; }
    // Feeds one recorded event as the device did (Input, the screen size, the pause).
    static void Feed(Engine& engine, const InputEvent& event);

private:
    Engine& engine_;
    PlaybackClock* clock_;
    std::function<uint64_t()> stateDigest_;
    std::function<void()> inputHook_, renderHook_;
    Frame frame_;
    std::optional<uint64_t> digest_;
};

}  // namespace engine::replay
