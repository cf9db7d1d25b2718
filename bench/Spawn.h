// Running a built executable as a separate process from a benchmark: its exit status, its own
// peak resident memory, and the moment a line of its output appears.
#pragma once

#include <string>
#include <vector>

namespace bench {

// The game as built with these benchmarks, and this benchmark executable itself.
std::string GameExecutable();
std::string SelfExecutable();

// Starts `exe` with `args` (output discarded) and waits for it; returns its exit status (-1
// when it could not be started or did not exit normally) and fills its peak resident set size
// in kilobytes as wait4 reports it.
int SpawnAndWait(const std::string& exe, const std::vector<std::string>& args, long& maxRssKb);

// The same through a middleman process, so that the peak is the spawned program's own (see
// Spawn.cpp); -1 when it could not be run.
int SpawnMeasured(const std::string& exe, const std::vector<std::string>& args, long& maxRssKb);

// Starts `exe`, reads its standard output until a line containing `fragment` arrives and then
// until it exits. Returns the exit status (-1 as above) and fills the seconds from the start of
// the spawn to that line (negative when it never came).
int SpawnUntilLine(const std::string& exe, const std::vector<std::string>& args,
                   const std::string& fragment, double& secondsToLine);

}  // namespace bench
