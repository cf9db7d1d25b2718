// The analytics stand-ins' journals: one JSON object a line, appended to a file in the data
// folder, so a person or a test can read what the game reported. A journal that reaches its
// size cap becomes "<journal>.1" (the one before "<journal>.2" and so on) and a new one starts,
// so the journals never grow without end. Safe from any thread.
#pragma once

#include <cstdint>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace sdk::common {

// Each journal file holds at most about maxBytes; keptFiles older files are kept besides it.
struct JournalLimits {
    uintmax_t maxBytes = uintmax_t{4} << 20;
    int keptFiles = 2;
};
// Replaces the limits of every journal (tests use small ones).
void SetJournalLimits(JournalLimits limits);

// The current UTC time as "YYYY-MM-DDTHH:MM:SS.mmmZ".
std::string UtcTimestamp();

// Appends `line` to `fileName` in the data folder; a failure logs an error naming `who`.
void AppendJsonLine(std::string_view fileName, const nlohmann::json& line, std::string_view who);

// Told of every line appended to any journal from now on, with its journal's file name, under
// the journals' lock (so one line at a time, from whichever thread appends); null detaches. A
// recording of the run digests what the run reported with it.
using JournalListener = std::function<void(std::string_view fileName, const nlohmann::json& line)>;
void SetJournalListener(JournalListener listener);

}  // namespace sdk::common
