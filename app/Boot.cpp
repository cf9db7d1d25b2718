#include "app/Boot.h"

#include <csignal>
#include <memory>

#include "content/BuildList.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Application.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/FileSyncer.h"
#include "engine/platform/Random.h"
#include "engine/render/Display.h"
#include "engine/time/Time.h"
#include "engine/ui/UiSystem.h"
#include "game/ads/AdSettings.h"
#include "game/ads/AdmobAdsController.h"
#include "sdk/common/AdSimulator.h"

namespace app {
namespace {

extern "C" void OnStopSignal(int) {
    engine::Application::Quit();
}

bool LimitReached(const Options& o, int64_t framesRun, double startRealTime) {
    if (o.frames && framesRun >= *o.frames) return true;
    if (o.seconds && engine::Time::RealTimeAsDouble() - startRealTime + 1e-9 >= *o.seconds)
        return true;
    return engine::Application::QuitRequested();
}

}  // namespace

void FeedTaps(const std::vector<Tap>& taps, int64_t frame) {
    for (const Tap& tap : taps) {
        if (tap.frame == frame) engine::Input::FeedPointer({tap.x, tap.y}, true);
        if (tap.frame + 1 == frame) engine::Input::FeedPointer({tap.x, tap.y}, false);
    }
}

int RunGame(const Options& options) {
    if (!options.dataDir.empty()) engine::DataFolder::SetOverride(options.dataDir);
    engine::Log::SetLogFile(engine::DataFolder::Path() / "schoolday.log");
    engine::Random::InitState(options.seed);
    engine::Application::SetHeadless(options.headless || options.offscreen);

    std::signal(SIGINT, OnStopSignal);
    std::signal(SIGTERM, OnStopSignal);

    content::RegisterBuildList();
    // The mediation controller creates its network adapters from this registry.
    game::ZentariStudio::AdmobAdsController::Register();
    // The stand-ins behave as the settings file says, with the command line's ad flags winning;
    // set before any scene loads so the first load call already sees them.
    sdk::common::AdSimulation adSimulation =
        game::ZentariStudio::AdSettings::Current().simulation.ToAdSimulation();
    options.ads.ApplyTo(adSimulation);
    sdk::common::AdSimulation::Configure(adSimulation);
    // The scenes read the session's mode and level when they are built.
    ApplySessionChoice(options);
    const std::string first = options.scene.empty() ? std::string("Boot") : options.scene;
    if (engine::SceneManager::BuildIndexOf(first) < 0) {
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

    // Only a player watching a window needs real time; every other run is repeatable.
    std::unique_ptr<engine::Clock> clock;
    if (options.headless || options.offscreen || !options.screenshot.empty()) {
        clock = std::make_unique<engine::FixedStepClock>(1.0 / 60.0);
    } else {
        clock = std::make_unique<engine::RealClock>();
    }

    {
        engine::Engine engine(std::move(clock));
        output->Attach(engine);
        engine::UiSystem::Install();
        engine::Physics::Install(engine);
        engine::Animation::Install(engine);
        engine::SceneManager::LoadScene(first);
        // The load happens at the end of the first frame.
        int64_t frames = 0;
        const double start = engine::Time::RealTimeAsDouble();
        while (!LimitReached(options, frames, start)) {
            FeedTaps(options.taps, frames);
            engine.RunFrame();
            ++frames;
        }
        engine::Log::Info("Stopped after " + std::to_string(frames) + " frames");
        // Saves are written at once; this makes them durable before the process ends.
        engine::FileSyncer::Shared().Flush();
    }
    engine::AudioDevice::Shutdown();
    engine::Log::SetLogFile({});
    return output->ScreenshotMissing() ? 1 : 0;
}

}  // namespace app
