// Stand-in for Firebase Analytics: each logged event becomes one JSON line
// {"time": "<UTC ISO 8601>", "name": "...", "params": {...}} appended to
// "analytics-firebase.jsonl" in the data folder. Names are checked by the service's rules and a
// name it would refuse draws a warning but is still recorded, so the file shows exactly what the
// game sent. Safe to call from any thread.
#pragma once

#include <string>
#include <string_view>

namespace sdk::firebase {

class FirebaseAnalytics {
public:
    static constexpr const char* kFileName = "analytics-firebase.jsonl";

    static void LogEvent(std::string_view name);
    static void LogEvent(std::string_view name, std::string_view parameterName,
                         std::string_view parameterValue);

    // Why the service would refuse this event or parameter name, or empty when it accepts it:
    // 1 to 40 letters, digits and underscores, starting with a letter, and not starting with a
    // reserved prefix ("firebase_", "google_", "ga_").
    static std::string NameProblem(std::string_view name);
};

}  // namespace sdk::firebase
