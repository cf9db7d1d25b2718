// The player's preferences (volume, consent, last chosen options): a small key-value store of
// ints, floats and strings kept in one JSON file, "prefs.json" in the data folder unless
// another path is set. The file is read lazily on first use and written only by Save, through
// AtomicFile, so a crash never leaves it half-written. A damaged file is moved aside (kept for
// inspection, the newest few such copies only) and the store starts empty. Safe to call from
// any thread.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

class PlayerPrefs {
public:
    // Each getter returns the default when the key is missing or holds another type.
    static int GetInt(std::string_view key, int defaultValue = 0);
    static float GetFloat(std::string_view key, float defaultValue = 0.0f);
    static std::string GetString(std::string_view key, std::string_view defaultValue = {});

    // Setting a key replaces its value and its type. Non-finite floats are refused (a warning
    // is logged) because the file could not keep them.
    static void SetInt(std::string_view key, int value);
    static void SetFloat(std::string_view key, float value);
    static void SetString(std::string_view key, std::string_view value);

    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();

    // Writes every value to the file. Returns false (and logs an error) when it cannot.
    static bool Save();

    // Forgets the values held in memory, unsaved changes included; the file is read again on
    // next use.
    static void Reload();
    // Replaces the values held in memory by those of `text`, read as the file is; Save then
    // writes them to the file in use. Returns false, holding no value, when the text is
    // damaged (not a JSON object). For tools and fuzzing that have the text at hand.
    static bool LoadText(std::string_view text);

    // Keeps the store in this file from now on (and reloads); an empty path restores
    // "prefs.json" in DataFolder::Path().
    static void SetPath(const std::filesystem::path& path);
    // The file in use: the set path, or "prefs.json" in the current data folder.
    static std::filesystem::path FilePath();
};

}  // namespace engine
