// Cost of recording a run (--record), per walking frame: a finger dragged on the stick, one
// touch fed a frame, as the play-through bot and a touch player walk. "Recording/WalkingFrame"
// is what the recording adds to such a frame: the input listener's note of the feed, the
// frame's line and the file write every Writer::FramesPerFlush frames, into a file in the
// temporary folder (the target: at most 2 us and 200 bytes a frame). Beside it, the same
// frames of an empty engine run with and without a recorder attached, so the difference is
// measured side by side. Counters: bytes a frame.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/replay/FrameRecorder.h"
#include "engine/replay/Recording.h"

namespace {

using namespace engine;
using namespace engine::replay;

std::filesystem::path BenchFile(const std::string& name) {
    return std::filesystem::temp_directory_path() /
           ("schoolday-bench-" + name + "-" + std::to_string(::getpid()) + ".rec");
}

// Where the stick's finger is in frame i: a slow circle around the stick's centre, with the
// fractions a real drag has.
Vector2 StickPoint(int64_t i) {
    const float a = static_cast<float>(i % 360) * 0.0174533f;
    return {150.0f + 61.3f * std::cos(a), 1090.0f - 61.3f * std::sin(a)};
}

Header BenchHeader() {
    Header h;
    h.Set("seed", "24301");
    h.Set("clock", "fixed 0.016666666666666666");
    return h;
}

// The recording's own work for one walking frame, without an engine around it.
void BM_RecordingWalkingFrame(benchmark::State& state) {
    Log::SetConsoleEnabled(false);
    const auto path = BenchFile("walking");
    Writer writer;
    std::string error;
    if (!writer.Open(path, BenchHeader(), error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    const int64_t header = writer.BytesWritten();
    Frame frame;
    InputEvent touch;
    touch.type = InputEvent::Type::Touch;
    touch.finger = 1;
    touch.on = true;
    int64_t i = 0;
    for (auto _ : state) {
        // As FrameRecorder notes a feed and ends the frame.
        touch.position = StickPoint(i++);
        frame.input.push_back(touch);
        writer.Add(frame);
        frame.Clear();
    }
    writer.Finish(writer.Frames(), 0);
    state.counters["bytes_per_frame"] =
        static_cast<double>(writer.BytesWritten() - header) / static_cast<double>(i);
    std::filesystem::remove(path);
}
BENCHMARK(BM_RecordingWalkingFrame);

// An empty engine's walking frames, recorded (1) or not (0).
void BM_EngineWalkingFrame(benchmark::State& state) {
    Log::SetConsoleEnabled(false);
    SceneManager::ClearBuildList();
    const bool recorded = state.range(0) != 0;
    const auto path = BenchFile("engine");
    {
        Engine engine;
        Writer writer;
        std::unique_ptr<FrameRecorder> recorder;
        std::string error;
        if (recorded) {
            if (!writer.Open(path, BenchHeader(), error)) {
                state.SkipWithError(error.c_str());
                return;
            }
            recorder = std::make_unique<FrameRecorder>(engine, writer, FrameRecorder::Options{});
        }
        int64_t i = 0;
        Input::FeedTouch(1, StickPoint(i), true);
        for (auto _ : state) {
            Input::FeedTouch(1, StickPoint(++i), true);
            engine.RunFrame();
        }
        Input::FeedTouch(1, StickPoint(i), false);
        recorder.reset();
        if (recorded) {
            writer.Finish(writer.Frames(), 0);
            state.counters["bytes_per_frame"] =
                static_cast<double>(writer.BytesWritten()) / static_cast<double>(i);
        }
    }
    std::filesystem::remove(path);
}
BENCHMARK(BM_EngineWalkingFrame)->Arg(0)->Arg(1);

}  // namespace
