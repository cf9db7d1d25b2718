// Cost of one save of the record: GameDataManager::SaveProgress() with a changed record, beside a
// plain AtomicFile::Write of a record's text (the floor any save pays), the footstep save that
// hands the text to the writer thread (SaveProgressInBackground: its cost on the main thread),
// the save of an unchanged record (skipped), and the text conversion alone. Each runs in its own
// temporary data folder. The shared FileSyncer is given a flush function that only counts, so no
// fsync competes for the disk while the loop runs; the flushes happen off the main thread in the
// game anyway.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <string>

#include "engine/core/Log.h"
#include "engine/platform/AtomicFile.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/FileSyncer.h"
#include "engine/platform/FileWriter.h"
#include "game/state/GameDataFileHandler.h"
#include "game/state/GameDataManager.h"

namespace {

using game::GameData;
using game::GameDataFileHandler;
using game::GameDataManager;

// A fresh data folder and save manager for one benchmark, removed afterwards.
class BenchFolder {
public:
    explicit BenchFolder(const std::string& name)
        : path_(std::filesystem::temp_directory_path() /
                ("schoolday-bench-" + name + "-" + std::to_string(::getpid()))) {
        engine::Log::SetConsoleEnabled(false);
        std::filesystem::remove_all(path_);
        engine::DataFolder::SetOverride(path_);
        GameDataManager::ResetForTests();
        engine::FileSyncer::Shared().SetSyncFunction(
            [this](const std::filesystem::path&) { flushes_.fetch_add(1); });
    }
    ~BenchFolder() {
        engine::FileWriter::Shared().Flush();
        engine::FileSyncer::Shared().Flush();
        engine::FileSyncer::Shared().SetSyncFunction(nullptr);
        GameDataManager::ResetForTests();
        engine::DataFolder::SetOverride({});
        std::filesystem::remove_all(path_);
    }
    const std::filesystem::path& Path() const { return path_; }
    int Flushes() const { return flushes_.load(); }

private:
    std::filesystem::path path_;
    std::atomic<int> flushes_{0};
};

// A record as it looks mid-game, with every array a few entries long.
GameData MidGameRecord() {
    GameData d;
    d.coins = 1840;
    d.gems = 35;
    d.unlockedCareerModeLevels = 6;
    d.unlockedHighSchoolLevels = 9;
    d.fastSpeedEnergy = 63.25f;
    d.footStepsCount = 100000;
    d.unlockedPlayers[3] = true;
    d.unlockedHairs[2] = true;
    return d;
}

void BM_SaveProgressChanged(benchmark::State& state) {
    BenchFolder folder("changed");
    GameDataManager& manager = GameDataManager::Instance();
    manager.gameData = MidGameRecord();
    for (auto _ : state) {
        ++manager.gameData.footStepsCount;  // the text differs every time, so it is written
        manager.SaveProgress();
    }
    state.counters["flushes"] = folder.Flushes();
}
BENCHMARK(BM_SaveProgressChanged);

// The footstep save: what the main thread pays; the writer thread writes the newest text.
void BM_SaveProgressInBackgroundChanged(benchmark::State& state) {
    BenchFolder folder("background");
    GameDataManager& manager = GameDataManager::Instance();
    manager.gameData = MidGameRecord();
    for (auto _ : state) {
        ++manager.gameData.footStepsCount;
        manager.SaveProgressInBackground();
    }
    engine::FileWriter::Shared().Flush();
    state.counters["flushes"] = folder.Flushes();
}
BENCHMARK(BM_SaveProgressInBackgroundChanged);

void BM_PlainAtomicWriteOfTheSameBytes(benchmark::State& state) {
    BenchFolder folder("plain");
    std::filesystem::create_directories(folder.Path());
    const std::filesystem::path path = folder.Path() / "GameData.json";
    const std::string text = GameDataFileHandler::ToText(MidGameRecord());
    for (auto _ : state) benchmark::DoNotOptimize(engine::AtomicFile::Write(path, text));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_PlainAtomicWriteOfTheSameBytes);

void BM_SaveProgressUnchanged(benchmark::State& state) {
    BenchFolder folder("unchanged");
    GameDataManager& manager = GameDataManager::Instance();
    manager.gameData = MidGameRecord();
    manager.SaveProgress();
    for (auto _ : state) manager.SaveProgress();
}
BENCHMARK(BM_SaveProgressUnchanged);

void BM_SaveRecordToText(benchmark::State& state) {
    GameData record = MidGameRecord();
    for (auto _ : state) {
        ++record.footStepsCount;
        benchmark::DoNotOptimize(GameDataFileHandler::ToText(record));
    }
}
BENCHMARK(BM_SaveRecordToText);

}  // namespace
