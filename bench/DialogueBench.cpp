// Reading a dialogue story of 10,000 lines: the game's text reader (tags matched by hand) beside
// a plain split of the same text into lines (the floor any reader pays: one string a line), the
// same reading done with std::regex and the format's two patterns (what the hand matcher
// replaces), and the whole load of the story from a file. The lines are the shipped
// conversations' lines over and over, so the mix of text and tags is the real one.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "fuzz/DialogueTextCheck.h"
#include "game/dialogue/TextAsset.h"
#include "game/dialogue/TextTXTReader.h"

namespace {

constexpr int kLines = 10'000;

const std::string& Story() {
    static const std::string story = [] {
        const char* lines[] = {
            "Good morning, class! Settle down, please. #speaker:teacher #mood:happy",
            "Before roll call, a few things for this week. #speaker:teacher",
            "The weekly quiz is on Friday, so look over your notes from Monday. #speaker:teacher",
            "The art club still needs a poster for the school fair. Volunteers, see me at lunch. "
            "#speaker:teacher #mood:happy",
            "Oh, hi! Have you seen a green folder anywhere? #speaker:mia #mood:worried",
            "Only the blue one on Ms Hart's desk. Is yours missing? #speaker:player",
            "Longer lunch, of course. Twenty more minutes for the library and the yard. "
            "#speaker:sam",
            "Then we'd better be ready. Meet me in the library after class? #speaker:sam "
            "#mood:happy",
        };
        std::string text;
        for (int i = 0; i < kLines; ++i) {
            if (i > 0) text += '\n';
            text += lines[i % std::size(lines)];
        }
        return text;
    }();
    return story;
}

// Lines a second, and seconds a line ("per_line", 0.5 us at the most for the reader).
void PerLine(benchmark::State& state) {
    state.SetItemsProcessed(state.iterations() * kLines);
    state.counters["per_line"] = benchmark::Counter(
        kLines, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_DialogueRead_TextReader(benchmark::State& state) {
    const auto asset = game::TextAsset::FromText("dialogue/bench.txt", Story());
    game::TextTXTReader reader;
    std::vector<game::DialogueBlock> blocks;
    for (auto _ : state) {
        reader.ReadTXT(asset, blocks);
        benchmark::DoNotOptimize(blocks.data());
    }
    PerLine(state);
}
BENCHMARK(BM_DialogueRead_TextReader)->Unit(benchmark::kMillisecond);

void BM_DialogueRead_PlainSplit(benchmark::State& state) {
    const std::string& text = Story();
    for (auto _ : state) {
        std::vector<std::string> lines;
        lines.reserve(kLines);
        size_t start = 0;
        for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
            lines.emplace_back(text, start, end - start);
        lines.emplace_back(text, start);
        benchmark::DoNotOptimize(lines.data());
    }
    PerLine(state);
}
BENCHMARK(BM_DialogueRead_PlainSplit)->Unit(benchmark::kMillisecond);

void BM_DialogueRead_StdRegex(benchmark::State& state) {
    const std::vector<std::string> lines = dialoguecheck::SplitAtLineFeeds(Story());
    for (auto _ : state) {
        for (const std::string& line : lines)
            benchmark::DoNotOptimize(dialoguecheck::ReadWithRegex(line));
    }
    PerLine(state);
}
BENCHMARK(BM_DialogueRead_StdRegex)->Unit(benchmark::kMillisecond);

// The story as a scene loads it: the file read, then the text read.
void BM_DialogueRead_FromFile(benchmark::State& state) {
    engine::Log::SetConsoleEnabled(false);
    const std::filesystem::path file = std::filesystem::temp_directory_path() /
                                       ("schoolday-bench-dialogue-" + std::to_string(::getpid()));
    std::ofstream(file, std::ios::binary) << Story() << '\n';
    game::TextTXTReader reader;
    std::vector<game::DialogueBlock> blocks;
    for (auto _ : state) {
        reader.ReadTXT(
            game::TextAsset::Load(file, "dialogue/bench.txt", game::TextTXTReader::kMaxTextBytes),
            blocks);
        benchmark::DoNotOptimize(blocks.data());
    }
    std::filesystem::remove(file);
    PerLine(state);
}
BENCHMARK(BM_DialogueRead_FromFile)->Unit(benchmark::kMillisecond);

}  // namespace
