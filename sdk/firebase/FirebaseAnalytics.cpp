// Event recording of the Firebase Analytics stand-in: name checks, then one appended JSON line
// per event under a lock so lines from different threads never interleave.
#include "sdk/firebase/FirebaseAnalytics.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "sdk/common/JsonLines.h"

namespace sdk::firebase {
namespace {

// Turns each analytics call into one record. Both LogEvent overloads build a JSON object of
// parameters and hand it to Record, which runs NameProblem over the event name and each parameter
// name, logs a warning for each refusal, and appends the record whatever the outcome. NameProblem
// keeps no state and can be called on its own.
bool IsLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

void Record(std::string_view name, const nlohmann::json& params) {
    const std::string problem = FirebaseAnalytics::NameProblem(name);
    if (!problem.empty())
        engine::Log::Warning("Firebase Analytics: event name '" + std::string(name) +
                             "' would be refused by the service: " + problem);
    for (const auto& [key, value] : params.items()) {
        const std::string paramProblem = FirebaseAnalytics::NameProblem(key);
        if (!paramProblem.empty())
            engine::Log::Warning("Firebase Analytics: parameter name '" + key +
                                 "' would be refused by the service: " + paramProblem);
    }
    const nlohmann::json line = {
        {"time", common::UtcTimestamp()}, {"name", std::string(name)}, {"params", params}};
    common::AppendJsonLine(FirebaseAnalytics::kFileName, line, "Firebase Analytics");
}

}  // namespace

std::string FirebaseAnalytics::NameProblem(std::string_view name) {
    // Must stay first, because front() below is undefined on an empty view.
    if (name.empty()) return "it is empty";
    if (name.size() > 40) return "it is longer than 40 characters";
    if (!IsLetter(name.front())) return "it must start with a letter";
    for (char c : name)
        if (!IsLetter(c) && !IsDigit(c) && c != '_')
            return "only letters, digits and underscores are allowed";
    // The underscore is part of each prefix and case counts, so "ga_start" is refused while
    // "game_start" and "GA_start" pass.
    for (std::string_view prefix : {"firebase_", "google_", "ga_"})
        if (name.starts_with(prefix)) return "the prefix '" + std::string(prefix) + "' is reserved";
    return {};
}

void FirebaseAnalytics::LogEvent(std::string_view name) {
    // The explicit empty object makes params appear as {} in the record; a default json value
    // would be null.
    Record(name, nlohmann::json::object());
}

void FirebaseAnalytics::LogEvent(std::string_view name, std::string_view parameterName,
                                 std::string_view parameterValue) {
    nlohmann::json params = nlohmann::json::object();
    // Stored as a JSON string, so "3" stays quoted and does not become a number.
    params[std::string(parameterName)] = std::string(parameterValue);
    Record(name, params);
}

}  // namespace sdk::firebase
