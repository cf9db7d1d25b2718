// Frame statistics of a run, so anyone can measure one (--stats, and F3 in a window): how long
// each frame took as a whole and how much of it was the game's own work (everything but the
// renderer's drawing and showing), the draw calls it issued, and whether a scene was loaded in
// it. The run's summary gives percentiles of both times (over every frame, and over the frames
// without a scene load), the peak resident memory of the process and the draw calls; the live
// summary covers only the last RecentFrames frames. Main thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <utility>
#include <vector>

namespace engine {

// Nearest-rank percentiles of a set of durations, in seconds: p50 is the smallest sample that
// at least half of the samples do not exceed. All zero for no samples.
struct DurationSummary {
    size_t count = 0;
    double p50 = 0, p95 = 0, p99 = 0, max = 0;

    static DurationSummary Of(std::vector<float> seconds);
};

// The peak resident set size of this process so far, in bytes (0 when it cannot be read).
uint64_t PeakResidentBytes();

class FrameStats {
public:
    static constexpr size_t RecentFrames = 600;  // ten seconds at 60 frames a second

    struct Frame {
        float frameSeconds = 0;  // the whole frame, from its input phase to the end of drawing
        float gameSeconds = 0;   // the frame without the renderer's drawing and showing
        int drawCalls = 0;
        bool sceneLoad = false;  // a scene was built in this frame
    };

    struct Summary {
        int64_t frames = 0;
        int64_t sceneLoadFrames = 0;
        DurationSummary frame, game;
        DurationSummary frameOutsideLoads;  // the frames without a scene load
        uint64_t peakResidentBytes = 0;
        int drawCallsLast = 0, drawCallsMax = 0;
        int64_t drawCallsTotal = 0;
    };

    // keepRun: keep every frame for the run's summary; otherwise only the recent ones are kept
    // (the live panel), so a long session does not grow.
    explicit FrameStats(bool keepRun = false) : keepRun_(keepRun) {}

    void Add(const Frame& frame);
    int64_t FrameCount() const { return frames_; }

    // Every frame of the run (the recent ones only when the run is not kept).
    Summary Run() const;
    // The last RecentFrames frames.
    Summary Recent() const;

    // The summary as rows of a label and its figures, times in milliseconds, memory in MB
    // (2^20 bytes).
    using Row = std::pair<std::string, std::string>;
    static std::vector<Row> Rows(const Summary& summary);
    // The rows as lines of text, the figures lined up (no newline after the last).
    static std::string Describe(const Summary& summary);

private:
    template <class Frames>
    static Summary Summarise(const Frames& frames);

    bool keepRun_;
    int64_t frames_ = 0;
    std::vector<Frame> run_;
    std::deque<Frame> recent_;
};

}  // namespace engine
