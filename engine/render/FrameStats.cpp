// Percentiles, the frame record and its text, and the peak resident memory from the kernel.
#include "engine/render/FrameStats.h"

#include <sys/resource.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace engine {

// Collects per-frame timings and reduces them to percentiles and draw call totals, then to text.
// Add stores each frame in a bounded recent list and, when the run is kept, in a growing one as
// well. Run and Recent pass one of those lists to Summarise, which splits it into separate sets of
// durations and has each ranked here on its own sorted copy. Rows formats the resulting summary,
// and Describe lines those rows up.
DurationSummary DurationSummary::Of(std::vector<float> seconds) {
    DurationSummary s;
    s.count = seconds.size();
    // The ranking and back() below both need at least one sample.
    if (seconds.empty()) return s;
    std::sort(seconds.begin(), seconds.end());
    const auto rank = [&seconds](double percent) {
        const auto n = static_cast<double>(seconds.size());
        // Ranks count from 1: of 20 samples, p95 is the 19th smallest, and p99 (19.8, rounded up)
        // is the largest. The tiny subtraction stops a product that rounding left just above a
        // whole number from moving up a rank.
        const auto index = static_cast<size_t>(std::ceil(percent / 100.0 * n - 1e-9));
        return static_cast<double>(seconds[std::clamp<size_t>(index, 1, seconds.size()) - 1]);
    };
    s.p50 = rank(50);
    s.p95 = rank(95);
    s.p99 = rank(99);
    s.max = seconds.back();
    return s;
}

// This is a high-water mark, so it does not fall when memory is freed.
uint64_t PeakResidentBytes() {
    rusage usage{};
    if (getrusage(RUSAGE_SELF, &usage) != 0) return 0;
    return static_cast<uint64_t>(usage.ru_maxrss) * 1024;  // Linux reports kilobytes
}

// The total keeps counting after old frames are dropped, so FrameCount can exceed the frames in a
// summary.
void FrameStats::Add(const Frame& frame) {
    ++frames_;
    if (keepRun_) run_.push_back(frame);
    recent_.push_back(frame);
    if (recent_.size() > RecentFrames) recent_.pop_front();
}

FrameStats::Summary FrameStats::Run() const {
    return keepRun_ ? Summarise(run_) : Recent();
}

FrameStats::Summary FrameStats::Recent() const {
    return Summarise(recent_);
}

// A template because the kept run is a vector and the recent frames a deque. Each call copies and
// sorts the durations, so its cost grows with the number of frames held.
template <class Frames>
FrameStats::Summary FrameStats::Summarise(const Frames& frames) {
    Summary s;
    std::vector<float> frame, game, outside;
    frame.reserve(frames.size());
    game.reserve(frames.size());
    outside.reserve(frames.size());
    for (const Frame& f : frames) {
        frame.push_back(f.frameSeconds);
        game.push_back(f.gameSeconds);
        // Loading frames still count in the whole-frame and game figures: 600 frames with 2 loads
        // leave 598 samples here.
        if (f.sceneLoad)
            ++s.sceneLoadFrames;
        else
            outside.push_back(f.frameSeconds);
        s.drawCallsMax = std::max(s.drawCallsMax, f.drawCalls);
        s.drawCallsTotal += f.drawCalls;
    }
    s.frames = static_cast<int64_t>(frames.size());
    // Calling back() on an empty container is undefined, so without frames this stays 0.
    if (!frames.empty()) s.drawCallsLast = frames.back().drawCalls;
    s.frame = DurationSummary::Of(std::move(frame));
    s.game = DurationSummary::Of(std::move(game));
    s.frameOutsideLoads = DurationSummary::Of(std::move(outside));
    s.peakResidentBytes = PeakResidentBytes();
    return s;
}

std::vector<FrameStats::Row> FrameStats::Rows(const Summary& s) {
    const auto times = [](const DurationSummary& d) {
        char text[128];
        // Seconds become milliseconds: 0.0167 prints as 16.70 ms.
        std::snprintf(text, sizeof text, "p50 %.2f ms, p95 %.2f ms, p99 %.2f ms, max %.2f ms",
                      d.p50 * 1e3, d.p95 * 1e3, d.p99 * 1e3, d.max * 1e3);
        return std::string(text);
    };
    char frames[96], memory[32], draws[128];
    std::snprintf(frames, sizeof frames, "%lld, %lld with a scene load",
                  static_cast<long long>(s.frames), static_cast<long long>(s.sceneLoadFrames));
    std::snprintf(memory, sizeof memory, "%.1f MB",
                  static_cast<double>(s.peakResidentBytes) / (1024.0 * 1024.0));
    // With no frames the mean is 0 rather than a division by zero.
    const double mean =
        s.frames > 0 ? static_cast<double>(s.drawCallsTotal) / static_cast<double>(s.frames) : 0;
    std::snprintf(draws, sizeof draws,
                  "%d in the last frame, %.1f a frame, %d at most, %lld in all", s.drawCallsLast,
                  mean, s.drawCallsMax, static_cast<long long>(s.drawCallsTotal));
    return {{"frames", frames},
            {"whole frame", times(s.frame)},
            {"game's work", times(s.game)},
            {"frame outside loads", times(s.frameOutsideLoads)},
            {"peak memory (RSS)", memory},
            {"draw calls", draws}};
}

std::string FrameStats::Describe(const Summary& s) {
    std::string text;
    for (const auto& [label, figures] : Rows(s)) {
        if (!text.empty()) text += '\n';
        text += label;
        // Figures start at column 23: "frames" gets 17 spaces. A label of 23 characters or more
        // gets one space, as the unsigned subtraction would otherwise wrap round.
        text.append(label.size() < 23 ? 23 - label.size() : 1, ' ');
        text += figures;
    }
    return text;
}

}  // namespace engine
