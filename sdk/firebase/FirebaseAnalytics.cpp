// Event recording of the Firebase Analytics stand-in: name checks, then one appended JSON line
// per event under a lock so lines from different threads never interleave.
#include "sdk/firebase/FirebaseAnalytics.h"

#include <array>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <mutex>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/platform/DataFolder.h"

namespace sdk::firebase {
namespace {

std::mutex& FileMutex() {
    static std::mutex mutex;
    return mutex;
}

std::string UtcNow() {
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
    nlohmann::json line = {{"time", UtcNow()}, {"name", std::string(name)}, {"params", params}};
    const std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);

    std::lock_guard lock(FileMutex());
    const auto path = engine::DataFolder::Path() / FirebaseAnalytics::kFileName;
    std::ofstream out(path, std::ios::app | std::ios::binary);
    if (out) out << text << '\n';
    if (!out) engine::Log::Error("Firebase Analytics: cannot append to " + path.string());
}

}  // namespace

std::string FirebaseAnalytics::NameProblem(std::string_view name) {
    if (name.empty()) return "it is empty";
    if (name.size() > 40) return "it is longer than 40 characters";
    if (!IsLetter(name.front())) return "it must start with a letter";
    for (char c : name)
        if (!IsLetter(c) && !IsDigit(c) && c != '_')
            return "only letters, digits and underscores are allowed";
    for (std::string_view prefix : {"firebase_", "google_", "ga_"})
        if (name.starts_with(prefix)) return "the prefix '" + std::string(prefix) + "' is reserved";
    return {};
}

void FirebaseAnalytics::LogEvent(std::string_view name) {
    Record(name, nlohmann::json::object());
}

void FirebaseAnalytics::LogEvent(std::string_view name, std::string_view parameterName,
                                 std::string_view parameterValue) {
    nlohmann::json params = nlohmann::json::object();
    params[std::string(parameterName)] = std::string(parameterValue);
    Record(name, params);
}

}  // namespace sdk::firebase
