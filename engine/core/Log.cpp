/*
 * Delivers each logged line to the console, the log file and the sinks, in that order, with the
 * settings for all three in one LogState behind one mutex. The level shortcuts end in Write, which
 * holds the lock for the whole delivery, so the outputs agree on the order of lines from different
 * threads. Write also starts a new file when the next line would pass the size limit. LogCapture
 * is itself a sink: it copies lines into a shared state with its own mutex, which its queries lock
 * without taking the log's.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <fstream>
#include <memory>
#include <mutex>

#include "engine/platform/RotatedFiles.h"

namespace engine {
namespace {

struct LogState {
    std::mutex mutex;
    std::vector<std::pair<int, Log::Sink>> sinks;
    int nextToken = 1;
    bool console = true;
    std::ofstream file;
    std::filesystem::path filePath;
    LogFileLimits limits;
    uintmax_t fileBytes = 0;  // written to the current file
};

// Moves the older files down and opens a new, empty file. Called under the log's lock.
void StartFile(LogState& s) {
    // The current file is closed before RotateFiles gets its path. If the open below fails,
    // is_open() stays false and Write skips the file.
    if (s.file.is_open()) s.file.close();
    RotateFiles(s.filePath, s.limits.keptFiles);
    s.file.open(s.filePath, std::ios::out | std::ios::trunc | std::ios::binary);
    s.fileBytes = 0;
}

LogState& State() {
    // Built on first use, so the constructor of a static object elsewhere can already log.
    static LogState state;
    return state;
}

const char* Prefix(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "";
        case LogLevel::Warning:
            return "Warning: ";
        case LogLevel::Error:
            return "Error: ";
    }
    return "";
}

}  // namespace

void Log::Info(std::string_view message) {
    Write(LogLevel::Info, message);
}
void Log::Warning(std::string_view message) {
    Write(LogLevel::Warning, message);
}
void Log::Error(std::string_view message) {
    Write(LogLevel::Error, message);
}

void Log::Write(LogLevel level, std::string_view message) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    if (s.console) {
        std::FILE* out = level == LogLevel::Info ? stdout : stderr;
        std::fprintf(out, "%s%.*s\n", Prefix(level), static_cast<int>(message.size()),
                     message.data());
    }
    if (s.file.is_open()) {
        const std::string_view prefix = Prefix(level);
        const uintmax_t size = prefix.size() + message.size() + 1;
        // An empty file takes a line of any length, so an oversized line is written whole. With
        // maxBytes 100 and 95 bytes written, the Info line "hello" needs 6; 101 is over, so a new
        // file starts.
        if (s.fileBytes > 0 && s.fileBytes + size > s.limits.maxBytes) StartFile(s);
        s.file << prefix << message << '\n';
        s.file.flush();
        s.fileBytes += size;
    }
    // The mutex is not recursive: a sink that logs, adds or removes sinks here would lock it a
    // second time.
    for (auto& [token, sink] : s.sinks) sink(level, message);
}

int Log::AddSink(Sink sink) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    int token = s.nextToken++;
    s.sinks.emplace_back(token, std::move(sink));
    return token;
}

void Log::RemoveSink(int token) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    std::erase_if(s.sinks, [token](const auto& entry) { return entry.first == token; });
}

void Log::SetLogFile(const std::filesystem::path& path, LogFileLimits limits) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    if (s.file.is_open()) s.file.close();
    s.filePath = path;
    s.limits = limits;
    if (path.empty()) return;
    StartFile(s);
}

std::string Log::Excerpt(std::string_view text, size_t maxBytes) {
    if (text.size() <= maxBytes) return std::string(text);
    // text[end] is the first byte left out. For the bytes 61 C3 A9 and maxBytes 2, A9 is a
    // continuation byte, so end drops to 1 and the result is "a ... (3 bytes in all)".
    size_t end = maxBytes;
    // Back to the start of a character: continuation bytes are 10xxxxxx.
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    return std::string(text.substr(0, end)) + " ... (" + std::to_string(text.size()) +
           " bytes in all)";
}

void Log::SetConsoleEnabled(bool enabled) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    s.console = enabled;
}

struct LogCapture::State {
    std::mutex mutex;
    std::vector<Entry> entries;
};

LogCapture::LogCapture() : state_(std::make_shared<State>()) {
    // The sink shares ownership of the state, and copies the text because the view belongs to the
    // caller of Write.
    token_ = Log::AddSink([state = state_](LogLevel level, std::string_view text) {
        std::lock_guard lock(state->mutex);
        state->entries.push_back({level, std::string(text)});
    });
}

LogCapture::~LogCapture() {
    // Waits for a Write in progress; once it returns, no further line reaches this capture.
    Log::RemoveSink(token_);
}

std::vector<LogCapture::Entry> LogCapture::Entries() const {
    std::lock_guard lock(state_->mutex);
    return state_->entries;
}

bool LogCapture::Has(LogLevel level, std::string_view text) const {
    std::lock_guard lock(state_->mutex);
    for (const auto& e : state_->entries)
        if (e.level == level && e.text == text) return true;
    return false;
}

bool LogCapture::HasFragment(LogLevel level, std::string_view fragment) const {
    std::lock_guard lock(state_->mutex);
    for (const auto& e : state_->entries)
        if (e.level == level && e.text.find(fragment) != std::string::npos) return true;
    return false;
}

int LogCapture::Count(LogLevel level) const {
    std::lock_guard lock(state_->mutex);
    int n = 0;
    for (const auto& e : state_->entries)
        if (e.level == level) ++n;
    return n;
}

void LogCapture::Clear() {
    std::lock_guard lock(state_->mutex);
    state_->entries.clear();
}

}  // namespace engine
