// The start and stop of the one background thread a file helper (FileSyncer, FileWriter) runs:
// started on the first piece of work, stopped for good by Shutdown, which lets the thread finish
// and then does what is left on the caller. The owner's mutex guards `thread` and `stopping`.
#pragma once

#include <condition_variable>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>
#include <utility>

namespace engine::background {

// Starts `main` unless the thread runs or a stop is under way; call with the owner's lock held.
// On failure (no thread could be made) the reason goes to *failure and the work waits for the
// owner's next flush.
template <class Main>
void StartIfIdle(std::thread& thread, bool stopping, Main&& main, std::string* failure) {
    if (thread.joinable() || stopping) return;
    try {
        thread = std::thread(std::forward<Main>(main));
    } catch (const std::system_error& e) {
        *failure = e.what();
    }
}

// Sets `stopping`, wakes the thread and waits for it to end (it finishes the piece of work it is
// in), then runs `finish` (the owner's flush) and clears `stopping`, so that later work starts
// a new thread.
template <class Finish>
void Stop(std::mutex& mutex, std::condition_variable& wake, bool& stopping, std::thread& thread,
          Finish&& finish) {
    std::thread ending;
    {
        std::lock_guard lock(mutex);
        stopping = true;
        ending = std::move(thread);
    }
    wake.notify_all();
    if (ending.joinable()) ending.join();
    finish();
    std::lock_guard lock(mutex);
    stopping = false;
}

}  // namespace engine::background
