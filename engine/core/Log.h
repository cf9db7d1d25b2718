// The engine's log: information, warning and error lines go to the console, to an optional
// log file, and to any number of sinks. Tests add a LogCapture to assert the exact texts.
// Safe to call from any thread: the few lines written off the main thread (watchdogs,
// dependency checks) are serialised by one mutex.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

// How much of the disk a log file may take: the file of the current run and `keptFiles` older
// ones ("<file>.1" the newest), each at most about `maxBytes` long.
struct LogFileLimits {
    uintmax_t maxBytes = uintmax_t{8} << 20;
    int keptFiles = 4;
};

class Log {
public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    static void Info(std::string_view message);
    static void Warning(std::string_view message);
    static void Error(std::string_view message);
    static void Write(LogLevel level, std::string_view message);

    // Returns a token for RemoveSink. Sinks are called under the log's lock: they must not log.
    static int AddSink(Sink sink);
    static void RemoveSink(int token);

    // Writes every line to this file from now on; an empty path closes it. A file already there
    // (an earlier run's) becomes "<file>.1", the one before "<file>.2" and so on, the oldest
    // beyond limits.keptFiles dropped; a file that reaches limits.maxBytes while it is written
    // moves down the same way and a new one starts. So the log of the last runs is kept and
    // the log never grows without end.
    static void SetLogFile(const std::filesystem::path& path, LogFileLimits limits = {});
    // Console output is on by default; tests and benchmarks turn it off to keep output readable.
    static void SetConsoleEnabled(bool enabled);

    // The text itself when it is at most maxBytes long; otherwise its first maxBytes bytes (cut
    // back to a whole UTF-8 character) followed by " ... (<size> bytes in all)". For logging
    // text from outside (a server's reply) whose size nobody controls.
    static std::string Excerpt(std::string_view text, size_t maxBytes = 2048);
};

// Collects every line logged while it exists.
class LogCapture {
public:
    struct Entry {
        LogLevel level;
        std::string text;
    };

    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<Entry> Entries() const;
    // True when some line of that level equals the text exactly.
    bool Has(LogLevel level, std::string_view text) const;
    // True when some line of that level contains the fragment.
    bool HasFragment(LogLevel level, std::string_view fragment) const;
    int Count(LogLevel level) const;
    void Clear();

private:
    struct State;
    std::shared_ptr<State> state_;
    int token_ = 0;
};

}  // namespace engine
