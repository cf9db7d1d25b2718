// The benchmark executable's entry point. With "--bare-gl-frames N" it is the bare OpenGL
// program instead (bench/BareGl.h): it draws the 2,000 props of BuildPropRows N times at
// 720x1280 and exits, so that a benchmark can spawn it and read the peak memory of a plain GL
// program on this machine; with N = 0 it draws one empty frame (only cleared): the floor any
// GL program here pays, for its libraries, context and frame buffer, that the game's own
// memory is measured against. Otherwise it
// runs the benchmarks, with the machine's load (`uptime`) in the context they are printed with:
// figures taken on a busy machine can then be told apart.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "BareGl.h"
#include "BenchScenes.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/render/RenderScene.h"

namespace {

int RunBareProgram(int frames) {
    engine::Log::SetConsoleEnabled(false);
    engine::Engine engine;
    if (frames > 0) bench::BuildPropRows();
    engine.RunFrame();
    engine::SceneDraw scene;
    engine::CollectScene(engine::Screen::Width(), engine::Screen::Height(), scene);
    auto bare = bench::BareGlProgram::Open(engine::Screen::Width(), engine::Screen::Height());
    if (bare == nullptr) return 1;
    bare->Load(scene);
    for (int i = 0; i < std::max(frames, 1); ++i) bare->DrawFrame();
    return 0;
}

std::string Uptime() {
    std::string text;
    if (std::FILE* pipe = popen("uptime", "r")) {
        char buffer[256];
        while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) text += buffer;
        pclose(pipe);
    }
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
    return text;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::string(argv[1]) == "--bare-gl-frames")
        return RunBareProgram(std::atoi(argv[2]));
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::AddCustomContext("uptime", Uptime());
    const char* threads = std::getenv("LP_NUM_THREADS");
    benchmark::AddCustomContext("LP_NUM_THREADS", threads != nullptr ? threads : "(unset)");
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
