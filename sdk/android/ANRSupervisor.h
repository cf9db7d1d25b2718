// Stand-in for the app package's Android watchdog "ANRSupervisor": a thread that watches the
// main loop's heartbeat. The main loop calls Tick() once a frame (PreemptANRs does, or a frame
// hook can); when no tick arrives for longer than the stall threshold (5 s unless set) the
// watchdog logs an error and writes "anr-<UTC time>.txt" in the data folder (as it was at
// Start) with the time and how long the main thread had been stalled. One report per stall: it
// re-arms when ticks resume. Stop() (and process exit) joins the thread; none is detached.
// The Android methods "create", "start" and "generateANROnMainThreadTEST" are Create, Start
// and GenerateANROnMainThreadTEST here.
#pragma once

#include <chrono>
#include <filesystem>

namespace sdk::android {

class ANRSupervisor {
public:
    // Makes the supervisor ready to start; harmless when it already exists.
    static void Create();
    // Starts the watchdog thread with a fresh heartbeat. Before Create it logs an error and does
    // nothing; while already running it only refreshes the heartbeat.
    static void Start();
    // Stops and joins the watchdog thread; harmless when it is not running.
    static void Stop();
    static bool IsRunning();

    // The main loop's heartbeat. Cheap and lock-free; any thread may call it.
    static void Tick();

    // Blocks the calling thread for the stall threshold plus a margin, so a running watchdog
    // reports a stall.
    static void GenerateANROnMainThreadTEST();

    // Takes effect at the next Start. Default 5 s.
    static void SetStallThreshold(std::chrono::milliseconds threshold);
    static std::chrono::milliseconds StallThreshold();

    // Start calls (refused ones included) and stall reports since the last ResetForTests, and
    // the newest report's path.
    static int StartCalls();
    static int ReportCount();
    static std::filesystem::path LastReportPath();
    // Stops the watchdog, forgets Create, the reports and the threshold.
    static void ResetForTests();
};

}  // namespace sdk::android
