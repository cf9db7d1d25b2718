/*
 * Appends JSON objects to files in the data folder, one per line, rotating a file before a line
 * would take it past the size limit. The text is built first; then, under one mutex, the listener
 * is told, the size checked and the line written. The setters take the same mutex, so limits and
 * listener change only between lines.
 */
#include "sdk/common/JsonLines.h"

#include <array>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <mutex>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/RotatedFiles.h"

namespace sdk::common {
namespace {

std::mutex journalMutex;
JournalLimits journalLimits;
JournalListener journalListener;

}  // namespace

void SetJournalLimits(JournalLimits limits) {
    std::lock_guard lock(journalMutex);
    journalLimits = limits;
}

std::string UtcTimestamp() {
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    const auto millis =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() %
        1000;
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    std::array<char, 40> text{};
    std::snprintf(text.data(), text.size(), "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ",
                  utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min,
                  utc.tm_sec, static_cast<int>(millis));
    return text.data();
}

void SetJournalListener(JournalListener listener) {
    std::lock_guard lock(journalMutex);
    journalListener = std::move(listener);
}

void AppendJsonLine(std::string_view fileName, const nlohmann::json& line, std::string_view who) {
    // Invalid UTF-8 in a value is replaced, so every line stays readable JSON.
    const std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    std::lock_guard lock(journalMutex);
    // Called before the write, even if that then fails. The mutex is held, so a listener that
    // appends a line or calls a setter here would deadlock.
    if (journalListener) journalListener(fileName, line);
    const auto path = engine::DataFolder::Path() / fileName;
    std::error_code ec;
    const uintmax_t size = std::filesystem::file_size(path, ec);
    // The 1 is the newline: 60 bytes plus 40 against a limit of 100 makes 101 and rotates. A
    // missing or empty file is not rotated, so an oversized line still gets written.
    if (!ec && size > 0 && size + text.size() + 1 > journalLimits.maxBytes)
        engine::RotateFiles(path, journalLimits.keptFiles);
    std::ofstream out(path, std::ios::app | std::ios::binary);
    if (out) out << text << '\n';
    if (!out) engine::Log::Error(std::string(who) + ": cannot append to " + path.string());
}

}  // namespace sdk::common
