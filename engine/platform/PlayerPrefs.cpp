// The preference store: values cached in a map under one mutex, loaded from the JSON file on
// first use. Each value is written with its type, {"KEY":{"int":1}}, {"KEY":{"float":0.5}} or
// {"KEY":{"string":"text"}}, so a reload gives back exactly what was set.
#include "engine/platform/PlayerPrefs.h"

#include <cmath>
#include <limits>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <system_error>
#include <variant>

#include "engine/core/Log.h"
#include "engine/platform/AtomicFile.h"
#include "engine/platform/DamagedFile.h"
#include "engine/platform/DataFolder.h"

namespace engine {
namespace {

using Value = std::variant<int, float, std::string>;

struct PrefsState {
    std::mutex mutex;
    std::filesystem::path explicitPath;
    std::filesystem::path loadedPath;  // the file the values came from; Save writes there
    bool loaded = false;
    std::map<std::string, Value, std::less<>> values;
};

PrefsState& State() {
    static PrefsState state;
    return state;
}

std::filesystem::path ResolvePath(const PrefsState& s) {
    return s.explicitPath.empty() ? DataFolder::Path() / "prefs.json" : s.explicitPath;
}

// Moves a damaged file out of the way without overwriting an earlier damaged copy; only the
// newest few copies are kept.
void MoveAside(const std::filesystem::path& path) {
    std::string error;
    const std::filesystem::path target = DamagedFile::MoveAside(path, &error);
    if (target.empty())
        Log::Error("The preference file " + path.string() +
                   " is damaged and cannot be moved aside: " + error);
    else
        Log::Error("The preference file " + path.string() + " is damaged; moved it to " +
                   target.string());
}

std::optional<Value> ParseValue(const nlohmann::json& entry) {
    if (!entry.is_object() || entry.size() != 1) return std::nullopt;
    const auto first = entry.begin();
    const std::string& type = first.key();
    const nlohmann::json& value = first.value();
    if (type == "int" && value.is_number_integer()) {
        if (value.is_number_unsigned()) {
            auto number = value.get<unsigned long long>();
            if (number > static_cast<unsigned long long>(std::numeric_limits<int>::max()))
                return std::nullopt;
            return Value(static_cast<int>(number));
        }
        auto number = value.get<long long>();
        if (number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max())
            return std::nullopt;
        return Value(static_cast<int>(number));
    }
    if (type == "float" && value.is_number()) {
        auto number = value.get<double>();
        if (!std::isfinite(number) || std::fabs(number) > std::numeric_limits<float>::max())
            return std::nullopt;
        return Value(static_cast<float>(number));
    }
    if (type == "string" && value.is_string()) return Value(value.get<std::string>());
    return std::nullopt;
}

// Replaces the values by those of a file's text; false (and no value) when the text is not a
// JSON object. A single unreadable entry is dropped with a warning.
bool ParseDocument(std::string_view text, std::map<std::string, Value, std::less<>>& values) {
    values.clear();
    try {
        const nlohmann::json document = nlohmann::json::parse(text, nullptr, false);
        if (document.is_discarded() || !document.is_object()) return false;
        for (const auto& [key, entry] : document.items()) {
            if (std::optional<Value> value = ParseValue(entry))
                values.insert_or_assign(key, std::move(*value));
            else
                Log::Warning("Ignoring the unreadable preference \"" + key + "\"");
        }
        return true;
    } catch (const nlohmann::json::exception&) {
        values.clear();
        return false;
    }
}

// Fills the cache from the file on first use. A missing file is an empty store; a file that is
// not a JSON object (or not a file, or far too large) is damaged and moved aside; a file that
// cannot be read is left alone and the store starts empty.
void EnsureLoaded(PrefsState& s) {
    if (s.loaded) return;
    s.loaded = true;
    s.values.clear();
    s.loadedPath = ResolvePath(s);
    AtomicFile::ReadResult read = AtomicFile::ReadRegularFile(s.loadedPath);
    switch (read.status) {
        case AtomicFile::ReadStatus::Missing:
            return;
        case AtomicFile::ReadStatus::CannotRead:
            Log::Error("Cannot read the preference file: " + read.error);
            return;
        case AtomicFile::ReadStatus::NotRegularFile:
        case AtomicFile::ReadStatus::TooLarge:
            MoveAside(s.loadedPath);
            return;
        case AtomicFile::ReadStatus::Read:
            break;
    }
    if (!ParseDocument(read.text, s.values)) MoveAside(s.loadedPath);
}

// EnsureLoaded for callers that go on with whatever could be read.
void LoadLogged(PrefsState& s) {
    try {
        EnsureLoaded(s);
    } catch (const std::exception& e) {
        Log::Error(std::string("Cannot read the preferences: ") + e.what());
    }
}

template <typename T>
T Get(std::string_view key, T defaultValue) {
    try {
        PrefsState& s = State();
        std::lock_guard lock(s.mutex);
        EnsureLoaded(s);
        auto it = s.values.find(key);
        if (it == s.values.end()) return defaultValue;
        if (const T* value = std::get_if<T>(&it->second)) return *value;
    } catch (const std::exception& e) {
        Log::Error(std::string("Cannot read a preference: ") + e.what());
    }
    return defaultValue;
}

void Set(std::string_view key, Value value) {
    try {
        PrefsState& s = State();
        std::lock_guard lock(s.mutex);
        EnsureLoaded(s);
        s.values.insert_or_assign(std::string(key), std::move(value));
    } catch (const std::exception& e) {
        Log::Error(std::string("Cannot set a preference: ") + e.what());
    }
}

}  // namespace

int PlayerPrefs::GetInt(std::string_view key, int defaultValue) {
    return Get(key, defaultValue);
}

float PlayerPrefs::GetFloat(std::string_view key, float defaultValue) {
    return Get(key, defaultValue);
}

std::string PlayerPrefs::GetString(std::string_view key, std::string_view defaultValue) {
    try {
        return Get(key, std::string(defaultValue));
    } catch (const std::exception&) {
        return {};
    }
}

void PlayerPrefs::SetInt(std::string_view key, int value) {
    Set(key, value);
}

void PlayerPrefs::SetFloat(std::string_view key, float value) {
    if (!std::isfinite(value)) {
        Log::Warning("Refusing a non-finite value for the preference \"" + std::string(key) + "\"");
        return;
    }
    Set(key, value);
}

void PlayerPrefs::SetString(std::string_view key, std::string_view value) {
    try {
        Set(key, std::string(value));
    } catch (const std::exception& e) {
        Log::Error(std::string("Cannot set a preference: ") + e.what());
    }
}

bool PlayerPrefs::HasKey(std::string_view key) {
    PrefsState& s = State();
    std::lock_guard lock(s.mutex);
    LoadLogged(s);
    return s.values.find(key) != s.values.end();
}

void PlayerPrefs::DeleteKey(std::string_view key) {
    PrefsState& s = State();
    std::lock_guard lock(s.mutex);
    LoadLogged(s);
    if (auto it = s.values.find(key); it != s.values.end()) s.values.erase(it);
}

void PlayerPrefs::DeleteAll() {
    PrefsState& s = State();
    std::lock_guard lock(s.mutex);
    // Nothing needs reading, but the target file is fixed now so Save replaces it.
    if (!s.loaded) {
        s.loaded = true;
        try {
            s.loadedPath = ResolvePath(s);
        } catch (const std::exception& e) {
            Log::Error(std::string("Cannot locate the preference file: ") + e.what());
        }
    }
    s.values.clear();
}

bool PlayerPrefs::Save() {
    try {
        PrefsState& s = State();
        std::lock_guard lock(s.mutex);
        EnsureLoaded(s);
        nlohmann::json document = nlohmann::json::object();
        for (const auto& [key, value] : s.values) {
            if (const int* i = std::get_if<int>(&value))
                document[key] = {{"int", *i}};
            else if (const float* f = std::get_if<float>(&value))
                document[key] = {{"float", *f}};
            else
                document[key] = {{"string", std::get<std::string>(value)}};
        }
        // Replacement keeps invalid UTF-8 in strings from making the dump throw.
        std::string text = document.dump(2, ' ', false, nlohmann::json::error_handler_t::replace);
        text += '\n';
        std::string error;
        if (!AtomicFile::Write(s.loadedPath, text, &error)) {
            Log::Error("Cannot save the preferences: " + error);
            return false;
        }
        return true;
    } catch (const std::exception& e) {
        Log::Error(std::string("Cannot save the preferences: ") + e.what());
        return false;
    }
}

bool PlayerPrefs::LoadText(std::string_view text) {
    try {
        PrefsState& s = State();
        std::lock_guard lock(s.mutex);
        if (!s.loaded) s.loadedPath = ResolvePath(s);
        s.loaded = true;
        return ParseDocument(text, s.values);
    } catch (const std::exception& e) {
        Log::Error(std::string("Cannot read the preferences: ") + e.what());
        return false;
    }
}

void PlayerPrefs::Reload() {
    PrefsState& s = State();
    std::lock_guard lock(s.mutex);
    s.loaded = false;
    s.values.clear();
}

void PlayerPrefs::SetPath(const std::filesystem::path& path) {
    PrefsState& s = State();
    std::lock_guard lock(s.mutex);
    s.explicitPath = path;
    s.loaded = false;
    s.values.clear();
}

std::filesystem::path PlayerPrefs::FilePath() {
    PrefsState& s = State();
    std::lock_guard lock(s.mutex);
    try {
        return s.loaded ? s.loadedPath : ResolvePath(s);
    } catch (const std::exception& e) {
        Log::Error(std::string("Cannot locate the preference file: ") + e.what());
        return {};
    }
}

}  // namespace engine
