// The analytics stand-ins' journals: one JSON object a line, appended to a file in the data
// folder, so a person or a test can read what the game reported. Safe from any thread.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace sdk::common {

// The current UTC time as "YYYY-MM-DDTHH:MM:SS.mmmZ".
std::string UtcTimestamp();

// Appends `line` to `fileName` in the data folder; a failure logs an error naming `who`.
void AppendJsonLine(std::string_view fileName, const nlohmann::json& line, std::string_view who);

}  // namespace sdk::common
