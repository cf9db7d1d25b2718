// The command line of the schoolday executable: what a run should do, parsed from argv.
// A wrong flag yields an error text and no options, so main can print it and exit non-zero.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "game/state/GameManager.h"
#include "sdk/common/AdSimulator.h"

namespace app {

// How the ad SDK stand-ins should behave, from --ad-fill, --ad-latency, --ad-fail and
// --ad-seed; each set value wins over the ad settings file.
struct AdOverrides {
    std::optional<float> fillRate;
    std::optional<float> latencySeconds;
    std::optional<uint32_t> seed;

    // Replaces the values of `simulation` that were given on the command line.
    void ApplyTo(sdk::common::AdSimulation& simulation) const;
};

// A scripted tap: a finger pressed at a screen pixel before frame `frame` and lifted before
// the next one, as a person's quick tap. Used to take pictures of screens behind a button.
struct Tap {
    float x = 0, y = 0;
    int64_t frame = 0;
    bool operator==(const Tap&) const = default;
};

struct Options {
    // No window and no drawing; the fixed-step clock.
    bool headless = false;
    // Drawing into a window nobody sees (SDL's offscreen driver); the fixed-step clock.
    bool offscreen = false;
    // The window's size in pixels after --landscape is applied (headless: the layout size).
    int width = 720;
    int height = 1280;
    // PNG file for the picture of the last frame (--frames N); empty: none.
    std::string screenshot;
    std::optional<int64_t> frames;  // stop after this many frames
    std::optional<double> seconds;  // stop after this much clock time
    std::string dataDir;            // empty: the default data folder
    // The folder of levels, sounds and settings; empty: the installed one, else the source
    // tree's (engine/platform/ContentFolder.h). Given, it is a folder that exists.
    std::string contentDir;
    // Empty: the first scene of the build list, or the gameplay scene when --mode or --level
    // is given.
    std::string scene;
    // The session's mode and 1-based level before the first scene (--mode, --level); the level
    // lies within the mode's levels (the session's default mode when --mode is not given).
    std::optional<game::GameMode> mode;
    std::optional<int> level;
    // The play-through bot plays the levels (--autoplay): each to its complete screen, then on
    // with Next or the next-mode button, until the run's limit or the last level.
    bool autoplay = false;
    // Print the frame statistics at exit (--stats): frame-time percentiles, peak memory and
    // draw calls.
    bool stats = false;
    uint32_t seed = 0x5EED;
    // The ad settings file read in place of content/ads/settings.json (--ad-settings); empty:
    // that one.
    std::string adSettings;
    AdOverrides ads;
    std::vector<Tap> taps;  // in the order given
    // Write a recording of the run to this file (--record); empty: none.
    std::string record;
    // Play the run of this recording instead (--replay); empty: none. Its settings, starting
    // files and input come from the recording (app/Replay.h).
    std::string replay;
    // With replay: stop at the first frame whose state digest differs from the recording's.
    bool check = false;
    // A window's run on the fixed-step clock, paced to the wall clock (--fixed-step); headless
    // and offscreen runs always are.
    bool fixedStep = false;
    bool help = false;
};

struct ParseResult {
    std::optional<Options> options;
    std::string error;  // set when options is empty
};

ParseResult ParseCommandLine(const std::vector<std::string>& args);
// Writes --mode and --level into the session record (GameManager).
void ApplySessionChoice(const Options& options);
std::string UsageText();

}  // namespace app
