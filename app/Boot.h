// Starting and running the game: set up the data folder, the log, the random source and the
// build list, make the engine with the right clock, load the first scene and run frames until
// the run's limit or a quit request.
#pragma once

#include "app/CommandLine.h"

namespace app {

// Runs the game with these options and returns the process exit code.
int RunGame(const Options& options);

}  // namespace app
