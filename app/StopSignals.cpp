// The stop signals' handler and watchdog. The handler does only what is safe in a signal
// handler: it sets the quit request (an atomic flag) and writes the signal's number into a
// pipe. The watchdog thread waits on that pipe; everything that is not safe in a handler
// (logging, flushing files) happens on it.
#include "app/StopSignals.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>

#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/platform/FileSyncer.h"
#include "engine/platform/FileWriter.h"

namespace app {
namespace {

// Allocated once and never freed: the watchdog may still use it while the process ends.
struct StopState {
    int pipe[2] = {-1, -1};
    std::atomic<long long> graceMs{StopSignals::kDefaultGrace.count()};
    // Held by the watchdog while it ends the process, and by RunEnded while it marks the end.
    std::mutex ending;
    bool ended = false;
};

StopState* state = nullptr;

extern "C" void OnStopSignal(int signal) {
    const int savedErrno = errno;
    engine::Application::Quit();
    const unsigned char number = static_cast<unsigned char>(signal);
    [[maybe_unused]] const ssize_t written = ::write(state->pipe[1], &number, 1);
    errno = savedErrno;
}

// Waits up to `ms` for another signal; true when one came.
bool AnotherSignalWithin(long long ms) {
    pollfd wait{state->pipe[0], POLLIN, 0};
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                              deadline - std::chrono::steady_clock::now())
                              .count();
        if (left <= 0) return false;
        const int ready = ::poll(&wait, 1, static_cast<int>(left));
        if (ready > 0) {
            unsigned char number = 0;
            return ::read(state->pipe[0], &number, 1) == 1;
        }
        if (ready < 0 && errno != EINTR) return false;
    }
}

void Watchdog() {
    for (;;) {
        unsigned char number = 0;
        const ssize_t got = ::read(state->pipe[0], &number, 1);
        if (got < 0 && errno == EINTR) continue;
        if (got != 1) return;
        const bool again = AnotherSignalWithin(state->graceMs.load());
        std::unique_lock lock(state->ending);
        if (state->ended) continue;
        engine::Log::Warning(std::string("Stopping at once on signal ") + ::strsignal(number) +
                             (again ? ", given twice" : ": the run did not end in time"));
        engine::FileWriter::Shared().Flush();
        engine::FileSyncer::Shared().Flush();
        std::signal(number, SIG_DFL);
        ::kill(::getpid(), number);
        // The default action ends the process; the lock stays held until it does.
        for (;;) ::pause();
    }
}

}  // namespace

void StopSignals::Install(std::chrono::milliseconds grace) {
    static std::once_flag started;
    std::call_once(started, [] {
        state = new StopState();
        if (::pipe2(state->pipe, O_CLOEXEC | O_NONBLOCK) != 0) {
            engine::Log::Warning("Cannot watch for stop signals: no pipe");
            return;
        }
        // Only the handler's end writes without blocking; the watchdog blocks on its read.
        const int flags = ::fcntl(state->pipe[0], F_GETFL);
        ::fcntl(state->pipe[0], F_SETFL, flags & ~O_NONBLOCK);
        std::thread(Watchdog).detach();
    });
    if (state->pipe[0] < 0) return;
    state->graceMs = grace.count();
    {
        std::lock_guard lock(state->ending);
        state->ended = false;
    }
    struct sigaction action {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGINT, &action, nullptr);
    ::sigaction(SIGTERM, &action, nullptr);
}

void StopSignals::RunEnded() {
    if (state == nullptr) return;
    std::lock_guard lock(state->ending);
    state->ended = true;
    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGTERM, SIG_DFL);
}

}  // namespace app
