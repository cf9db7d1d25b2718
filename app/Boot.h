// Starting and running the game: set up the data folder, the log, the random source and the
// build list, make the engine with the right clock, load the first scene and run frames until
// the run's limit or a quit request.
#pragma once

#include <functional>

#include "app/CommandLine.h"

namespace engine {
class Engine;
}

namespace app {

// Runs the game with these options and returns the process exit code: 0 when the run ended
// (its limit, a quit, a stop signal), 1 when no display could be opened or a screenshot is
// missing, 2 for an unknown scene, 3 when another copy of the game holds the data folder.
int RunGame(const Options& options);

// What plays a run in place of a person (and of --autoplay): called with the engine before the
// first frame, whose end loads the first scene. The frames it runs count towards the run's
// limit, and the run goes on as usual once it returns (a quit it asks for ends it). Tests play
// whole runs with it, end to end.
using RunDriver = std::function<void(engine::Engine&)>;
int RunGame(const Options& options, const RunDriver& drive);

// Before frame `frame`: presses the finger of every tap due at it and lifts those of the frame
// before, so each tap is down for exactly one frame.
void FeedTaps(const std::vector<Tap>& taps, int64_t frame);

}  // namespace app
