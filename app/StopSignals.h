// SIGINT and SIGTERM end the game within a second in every phase, start-up included. A signal
// asks the main loop to quit (Application::Quit): the frame in progress ends, the run stops and
// its saves are made durable as on any quit. A step that never returns to the loop in time (a
// blocking network wait at start-up, a stuck disk) cannot hold the game: when the process is
// still running a grace period after the signal, or at once on a second signal, a watchdog
// thread flushes the pending saves (FileSyncer) and ends the process by that signal. Every save
// is whole on the disk at any moment (AtomicFile), so ending early loses nothing that was saved.
#pragma once

#include <chrono>

namespace app {

class StopSignals {
public:
    static constexpr std::chrono::milliseconds kDefaultGrace{500};

    // Installs the handlers and starts the watchdog (once per process; later calls only set
    // the grace period and arm the handlers again after RunEnded).
    static void Install(std::chrono::milliseconds grace = kDefaultGrace);

    // The run has ended on its own and its saves are flushed: the watchdog leaves the process
    // alone from now on, and the signals get their default action back. When the watchdog is
    // already ending the process this waits for it, so nothing is torn down under it.
    static void RunEnded();
};

}  // namespace app
