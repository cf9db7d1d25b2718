// Recording a run (--record FILE) and playing it again (--replay FILE). A run is a function of
// its settings, its starting files and its input: the recording keeps the game's version, the
// seed, the clock (its step, or on the real clock every frame's step), the window size, the
// first scene, mode and level, the ad settings file and the ad simulation as the run used them,
// the save file and the preferences as the run found them, and every frame's input
// (engine/replay/Recording.h has the format). A replay plays it in a data folder of its own, a
// temporary folder it removes at the end, so the player's own files are never touched.
//
// Both end by printing the frame count and the run's digest: of the save file and the
// preferences the run left and of every line the run wrote to the analytics journals (without
// their wall-clock times). Equal digests show an exact replay. Every 60 frames the recording
// also keeps a digest of the game's state (every object's place, the scene, the session, the
// save file), which `--replay FILE --check` compares to stop at the first frame that differs.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "app/Boot.h"
#include "app/CommandLine.h"
#include "engine/replay/FrameRecorder.h"
#include "engine/replay/Recording.h"
#include "engine/time/Clock.h"
#include "sdk/common/AdSimulator.h"

namespace app {

// Exit codes of RunGame beyond those of Boot.h.
constexpr int ExitRecordingRefused = 4;  // not a recording this game reads, or it cannot be written
constexpr int ExitRecordingCutShort = 5;  // the recording ends before its end line
constexpr int ExitReplayDiffers = 6;      // the replay's digest, or with --check a frame's, differs

// The step of the fixed-step clock, in seconds.
constexpr double FixedStep = 1.0 / 60.0;
// The run goes on the real clock: a window without --fixed-step (and without a screenshot).
bool OnRealClock(const Options& options);

// Frames between two state digests in a recording.
constexpr int StateDigestEvery = 60;

// The digest of what the run left: the save file and the preferences in `folder` and the lines
// the run wrote to the journals while this object lived (it listens from construction).
class RunDigest {
public:
    RunDigest();
    ~RunDigest();
    RunDigest(const RunDigest&) = delete;
    RunDigest& operator=(const RunDigest&) = delete;
    uint64_t Of(const std::filesystem::path& folder) const;

private:
    std::shared_ptr<engine::replay::Digest> journal_;
};

// The digest of the game's state now: every loaded object's name, activity and local placement,
// the active scene's name, the session's state, mode and level, and the save file's text.
uint64_t StateDigest();

// What recording and replaying add to a run, at the points of RunGame where they act. A plain
// run has none.
class Tape {
public:
    virtual ~Tape() = default;
    // The data folder is held and nothing has read it yet. False, with the reason logged,
    // ends the run with ExitRecordingRefused.
    virtual bool FolderReady() { return true; }
    // The ad simulation the run is about to use, for the tape to note or replace; the ad
    // settings are in place (AdSettings::Current).
    virtual void Ads(sdk::common::AdSimulation& simulation) { (void)simulation; }
    // The run's clock: the usual one, or another.
    virtual std::unique_ptr<engine::Clock> Clock(std::unique_ptr<engine::Clock> usual) {
        return usual;
    }
    // The engine is made and the display attached; no frame has run. False, with the reason
    // logged, ends the run with ExitRecordingRefused before its first frame.
    virtual bool Attach(engine::Engine& engine) = 0;
    // A replay runs its frames (and returns true); a recording leaves the run to go on.
    virtual bool Play(engine::Engine& engine, int64_t& frames) {
        (void)engine;
        (void)frames;
        return false;
    }
    // The run ended after `frames` frames with exit code `code`: the code to exit with.
    virtual int Finish(int64_t frames, int code) = 0;
};

// The run of RunGame with a tape (null: a plain run); Boot.cpp.
int RunTaped(const Options& options, const RunDriver& drive, Tape* tape);

// --record: a run of `options` that writes its recording to options.record.
int RecordGame(const Options& options, const RunDriver& drive);
// --replay: plays options.replay headless, offscreen or in a window as options say.
int ReplayGame(const Options& options);

}  // namespace app
