#include "app/Boot.h"

#include <memory>

#include "app/PlayBot.h"
#include "app/Replay.h"
#include "app/StopSignals.h"
#include "content/BuildList.h"
#include "content/menus/MenuLinks.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Application.h"
#include "engine/platform/AtomicFile.h"
#include "engine/platform/ContentFolder.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/FileSyncer.h"
#include "engine/platform/FileWriter.h"
#include "engine/platform/Random.h"
#include "engine/render/Display.h"
#include "engine/replay/FrameRecorder.h"
#include "engine/time/Time.h"
#include "engine/ui/UiSystem.h"
#include "game/ads/AdSettings.h"
#include "game/ads/AdmobAdsController.h"
#include "game/dialogue/DialogueManager.h"
#include "game/level/GameplayController.h"
#include "game/state/GameManager.h"
#include "sdk/common/AdSimulator.h"

namespace app {
namespace {

// Tells the stop signals' watchdog that the run is over on every way out of RunGame.
struct RunEndedOnExit {
    ~RunEndedOnExit() { StopSignals::RunEnded(); }
};

bool LimitReached(const Options& o, int64_t framesRun, double startRealTime) {
    if (o.frames && framesRun >= *o.frames) return true;
    if (o.seconds && engine::Time::RealTimeAsDouble() - startRealTime + 1e-9 >= *o.seconds)
        return true;
    return engine::Application::QuitRequested();
}

// Lets the play-through bot play on from the screen the run starts on. From the front end it
// taps its way into a level, shopping in the wardrobe on the way (an item bought with coins, one
// unlocked by a video); the first level it reaches so is followed by the end screen's "Main
// menu" and the walk from the main menu into the next level. Then each level is played to its
// complete screen and followed by Next, or the next-mode button on the last career level,
// until the last high-school level is done, a level cannot be finished, or the run's limit or
// a quit stops it. The run then goes on as usual, so a window stays open on the last screen.
void Autoplay(engine::Engine& engine, const Options& options, int64_t& frames, double start) {
    const int64_t first = engine::Time::FrameCount() - frames;
    auto framesRun = [first] { return engine::Time::FrameCount() - first; };
    PlayBot::Options botOptions;
    botOptions.shopInWardrobe = true;
    botOptions.stopWhen = [&] { return LimitReached(options, framesRun(), start); };
    PlayBot bot(engine, botOptions);
    auto finish = [&](const std::string& why) {
        frames = framesRun();
        engine::Log::Info("Autoplay: " + why + " at frame " + std::to_string(frames));
    };

    // A scene with dialogues and no level (the dialogue test scene) is talked through; the first
    // scene is built at the end of the first frame.
    if (!botOptions.stopWhen()) engine.RunFrame();
    if (game::GameplayController::Instance.Get() == nullptr &&
        game::DialogueManager::instance.Get() != nullptr) {
        if (bot.TalkToEveryone()) return finish("every conversation was played");
        if (bot.Stopped()) return finish("the run ended during a conversation");
        engine::Log::Error("Autoplay: " + bot.Failure());
        return finish("stopped");
    }
    // The front end (consent, splash, menus) comes before a level is in play.
    bool backToTheMenu = game::GameplayController::Instance.Get() == nullptr;
    if (!bot.WalkFrontEnd()) {
        if (bot.Stopped()) return finish("the run ended before a level was in play");
        engine::Log::Error("Autoplay: no level was reached. " + bot.Failure());
        return finish("stopped");
    }
    for (;;) {
        const game::GameManager& session = game::GameManager::Instance();
        const std::string level = game::ModeNameLower(session.currentGameMode) + " level " +
                                  std::to_string(session.selectedLevelIndex + 1);
        if (!bot.PlayLevel()) {
            if (bot.Stopped()) return finish("the run ended during " + level);
            engine::Log::Error("Autoplay: " + level + " was not finished. " + bot.Failure());
            return finish("stopped");
        }
        engine::Log::Info("Autoplay: " + level + " completed at frame " +
                          std::to_string(framesRun()));
        // The complete screen shows Next, or the next-mode button on a mode's last level.
        const game::GameplayController* played = game::GameplayController::Instance.Get();
        const bool lastOfMode =
            played != nullptr && played->currentLvl + 1 >= static_cast<int>(played->levels.size());
        if (lastOfMode && session.currentGameMode == game::GameMode::HIGHSCHOOL)
            return finish("every level was played");
        if (backToTheMenu) {
            // Once, as a player back from the first level: the main menu and the front end again.
            backToTheMenu = false;
            if (!bot.Tap("MainMenu") || !bot.WaitForScene("MainMenu")) {
                if (bot.Stopped()) return finish("the run ended on the way to the main menu");
                engine::Log::Error("Autoplay: the main menu was not reached. " + bot.Failure());
                return finish("stopped");
            }
            engine::Log::Info("Autoplay: back on the main menu at frame " +
                              std::to_string(framesRun()));
            if (!bot.WalkFrontEnd()) {
                if (bot.Stopped()) return finish("the run ended before a level was in play");
                engine::Log::Error("Autoplay: no level was reached from the main menu. " +
                                   bot.Failure());
                return finish("stopped");
            }
            continue;
        }
        const bool next = bot.Tap(lastOfMode ? "NextMode" : "Next");
        if (!next || !bot.WaitForNextLevel()) {
            if (bot.Stopped()) return finish("the run ended between levels");
            engine::Log::Error("Autoplay: no next level. " + bot.Failure());
            return finish("stopped");
        }
    }
}

}  // namespace

void FeedTaps(const std::vector<Tap>& taps, int64_t frame) {
    for (const Tap& tap : taps) {
        if (tap.frame == frame) engine::Input::FeedPointer({tap.x, tap.y}, true);
        if (tap.frame + 1 == frame) engine::Input::FeedPointer({tap.x, tap.y}, false);
    }
}

int RunGame(const Options& options) {
    return RunGame(options, {});
}

int RunGame(const Options& options, const RunDriver& drive) {
    if (!options.replay.empty()) return ReplayGame(options);
    if (!options.record.empty()) return RecordGame(options, drive);
    return RunTaped(options, drive, nullptr);
}

bool OnRealClock(const Options& options) {
    return !options.headless && !options.offscreen && options.screenshot.empty() &&
           !options.fixedStep;
}

int RunTaped(const Options& options, const RunDriver& drive, Tape* tape) {
    // First, so that a stop signal ends even a start-up that blocks.
    StopSignals::Install();
    const RunEndedOnExit runEnded;
    if (!options.dataDir.empty()) engine::DataFolder::SetOverride(options.dataDir);
    // Held until the run ends. Nothing of the folder is touched before it is held: a second
    // copy must not rotate the first one's log or remove its temporary files.
    const engine::DataFolderLock folderLock(engine::DataFolder::Path());
    if (folderLock.GetState() == engine::DataFolderLock::State::Busy) {
        engine::Log::Error(folderLock.Message() +
                           "; only one copy of the game can use a data folder at a time");
        return 3;
    }
    if (folderLock.GetState() == engine::DataFolderLock::State::Unavailable)
        engine::Log::Warning(folderLock.Message() +
                             "; another copy of the game on this folder would not be noticed");
    // What a killed run left behind can never be renamed into place.
    engine::AtomicFile::RemoveStaleTemporaries(engine::DataFolder::Path());
    if (tape != nullptr && !tape->FolderReady()) return ExitRecordingRefused;
    if (!options.contentDir.empty()) engine::ContentFolder::SetOverride(options.contentDir);
    engine::Log::SetLogFile(engine::DataFolder::Path() / "schoolday.log");
    engine::Log::Info("Content folder: " + engine::ContentFolder::Path().string());
    engine::Random::InitState(options.seed);
    engine::Application::SetHeadless(options.headless || options.offscreen);

    content::RegisterBuildList();
    // Store pages are built with the configured hosts from the first scene on.
    content::MenuLinks::Current().ApplyStoreHosts();
    // The mediation controller creates its network adapters from this registry.
    game::ZentariStudio::AdmobAdsController::Register();
    // Before anything reads the ad settings: the ads services take them when they are made.
    if (!options.adSettings.empty())
        game::ZentariStudio::AdSettings::SetCurrent(
            game::ZentariStudio::AdSettings::Load(options.adSettings));
    // The stand-ins behave as the settings file says, with the command line's ad flags winning;
    // set before any scene loads so the first load call already sees them.
    sdk::common::AdSimulation adSimulation =
        game::ZentariStudio::AdSettings::Current().simulation.ToAdSimulation();
    options.ads.ApplyTo(adSimulation);
    if (tape != nullptr) tape->Ads(adSimulation);
    sdk::common::AdSimulation::Configure(adSimulation);
    // The scenes read the session's mode and level when they are built.
    ApplySessionChoice(options);
    // No scene named: the front door (build index 0), unless --mode or --level ask straight
    // for a level.
    std::string first = options.scene;
    if (first.empty() && (options.mode || options.level)) first = "Gameplay";
    if (!first.empty() && engine::SceneManager::BuildIndexOf(first) < 0) {
        engine::Log::Error("Unknown scene: " + first);
        return 2;
    }

    engine::DisplayOptions display;
    display.mode = options.headless    ? engine::DisplayMode::Headless
                   : options.offscreen ? engine::DisplayMode::Offscreen
                                       : engine::DisplayMode::Window;
    display.width = options.width;
    display.height = options.height;
    display.screenshotPath = options.screenshot;
    display.screenshotFrame = options.frames.value_or(0);
    display.stats = options.stats;
    // A replay feeds the recorded input; the window's own is not the run's.
    display.deviceInput = options.replay.empty();
    // Outlives the engine: its hooks run in the engine's frames.
    std::unique_ptr<engine::Display> output = engine::Display::Open(display);
    if (output == nullptr) {
        engine::Log::SetLogFile({});
        return 1;
    }

    // Runs nobody listens to (headless, offscreen pictures) and machines without a sound card
    // play silently.
    engine::AudioDevice::Select(options.headless || options.offscreen
                                    ? engine::AudioBackend::Silent
                                    : engine::AudioBackend::Mixer);

    // Only a player watching a window needs real time; every other run is repeatable, and a
    // window on the fixed step goes at the wall clock's pace for its player.
    std::unique_ptr<engine::Clock> clock;
    if (OnRealClock(options))
        clock = std::make_unique<engine::RealClock>();
    else if (options.headless || options.offscreen || !options.screenshot.empty())
        clock = std::make_unique<engine::FixedStepClock>(FixedStep);
    else
        clock = std::make_unique<engine::replay::PlaybackClock>(FixedStep, true);
    if (tape != nullptr) clock = tape->Clock(std::move(clock));

    int code = 0;
    {
        engine::Engine engine(std::move(clock));
        output->Attach(engine);
        engine::UiSystem::Install();
        engine::Physics::Install(engine);
        engine::Animation::Install(engine);
        if (first.empty())
            engine::SceneManager::LoadScene(0);
        else
            engine::SceneManager::LoadScene(first);
        // The load happens at the end of the first frame.
        int64_t frames = 0;
        const int64_t firstFrame = engine::Time::FrameCount();
        const double start = engine::Time::RealTimeAsDouble();
        const bool refused = tape != nullptr && !tape->Attach(engine);
        const bool replayed = !refused && tape != nullptr && tape->Play(engine, frames);
        if (refused || replayed) {
            // No frame is run (a recording that cannot be written), or the recording's were.
        } else if (drive) {
            drive(engine);
            frames = engine::Time::FrameCount() - firstFrame;
        } else if (options.autoplay) {
            Autoplay(engine, options, frames, start);
        }
        while (!refused && !replayed && !LimitReached(options, frames, start)) {
            FeedTaps(options.taps, frames);
            engine.RunFrame();
            ++frames;
        }
        engine::Log::Info("Stopped after " + std::to_string(frames) + " frames");
        if (options.stats && output->Stats() != nullptr)
            engine::Log::Info("Frame statistics:\n" +
                              engine::FrameStats::Describe(output->Stats()->Run()));
        // The saves still waiting for the writer thread are written, and every save made
        // durable, before the process ends.
        engine::FileWriter::Shared().Flush();
        engine::FileSyncer::Shared().Flush();
        code = output->ScreenshotMissing() ? 1 : 0;
        // Before the engine goes: its teardown is no part of the run.
        if (refused)
            code = ExitRecordingRefused;
        else if (tape != nullptr)
            code = tape->Finish(frames, code);
    }
    engine::AudioDevice::Shutdown();
    engine::Log::SetLogFile({});
    return code;
}

}  // namespace app
