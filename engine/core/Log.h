// The engine's log: information, warning and error lines go to the console, to an optional
// log file, and to any number of sinks. Tests add a LogCapture to assert the exact texts.
// Safe to call from any thread: the few lines written off the main thread (watchdogs,
// dependency checks) are serialised by one mutex.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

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

    // Appends every line to this file from now on; an empty path closes it.
    static void SetLogFile(const std::filesystem::path& path);
    // Console output is on by default; tests and benchmarks turn it off to keep output readable.
    static void SetConsoleEnabled(bool enabled);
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
