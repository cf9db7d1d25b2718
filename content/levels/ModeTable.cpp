// Reading of the mode locks. Error lines name the file and the field ("modes.HIGHSCHOOL.value")
// and say what was wanted; the built-in value of that one field stays in place.
#include "content/levels/ModeTable.h"

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "content/levels/DataFile.h"
#include "engine/platform/ContentFolder.h"

namespace content {
namespace {

using Json = nlohmann::json;
using game::GameMode;

// Reports the problems of one mode file, each with the same prefix.
struct Reporter : DataFileReport {
    explicit Reporter(std::string_view fileName) : DataFileReport("Mode", fileName) {}
};

// The match is exact and case-sensitive, so "Career" gives nullopt. ReadModes uses it for the
// entry names and ReadLock for "unlockAfterLevelsOf", and each reports nullopt in its own words.
std::optional<GameMode> ModeNamed(const std::string& name) {
    if (name == "CAREER") return GameMode::CAREER;
    if (name == "HIGHSCHOOL") return GameMode::HIGHSCHOOL;
    if (name == "ENEMY") return GameMode::ENEMY;
    return std::nullopt;
}

// Lays the fields of one mode's entry over `lock`. The requirement of a mode that is not locked
// may be left out.
void ReadLock(const Json& entry, const std::string& where, ModeLock& lock, const Reporter& report) {
    // Leaving before any field is looked up gives one error for the whole entry instead of one for
    // each field.
    if (!entry.is_object()) {
        report.Error(where + " is not an object; the built-in lock is used");
        return;
    }
    // Only logs. `lock` is not written on this path, which is how the built-in value stays in
    // place.
    auto wrong = [&](const char* key, const char* wanted) {
        report.Error(where + "." + key + " is not " + wanted + "; the built-in value is used");
    };
    auto locked = entry.find("isLocked");
    if (locked == entry.end())
        report.Error(where + ".isLocked is missing; the built-in value is used");
    else if (!locked->is_boolean())
        wrong("isLocked", "true or false");
    else
        lock.isLocked = locked->get<bool>();

    auto after = entry.find("unlockAfterLevelsOf");
    auto value = entry.find("value");
    // This tests the lock after isLocked has been laid over it, so an absent or wrong isLocked
    // counts as its built-in value. {"isLocked": false} ends here without an error, while an empty
    // HIGHSCHOOL entry stays locked and goes on to report both requirement fields. If just one of
    // the two is given, the other is reported even for an open mode.
    if (!lock.isLocked && after == entry.end() && value == entry.end()) return;
    if (after == entry.end()) {
        report.Error(where + ".unlockAfterLevelsOf is missing; the built-in value is used");
    } else {
        // The type is checked before get, which throws on a number or null. That exception would
        // reach Parse and throw away every field already read, not just this one.
        const std::optional<GameMode> mode =
            after->is_string() ? ModeNamed(after->get<std::string>()) : std::nullopt;
        if (mode)
            lock.unlockAfterLevelsOf = *mode;
        else
            wrong("unlockAfterLevelsOf", "\"CAREER\", \"HIGHSCHOOL\" or \"ENEMY\"");
    }
    if (value == entry.end()) {
        // 2.0 is refused because JSON floats are not integers here. An unsigned number too big for
        // int64_t turns negative in the conversion and fails the lower bound. MaxValue keeps the
        // later cast to int in range.
        report.Error(where + ".value is missing; the built-in value is used");
    } else if (!value->is_number_integer() || value->get<int64_t>() < 0 ||
               value->get<int64_t>() > ModeTable::MaxValue) {
        wrong("value", "a whole number of levels from 0 to 1000000");
    } else {
        lock.value = static_cast<int>(value->get<int64_t>());
    }
}

void ReadModes(const Json& root, ModeTable& table, const Reporter& report) {
    auto modes = root.find("modes");
    if (modes == root.end() || !modes->is_object()) {
        report.Error(std::string("modes ") +
                     (modes == root.end() ? "is missing" : "is not an object") +
                     "; the built-in locks are used");
        return;
    }
    for (const auto& [name, entry] : modes->items()) {
        const std::optional<GameMode> mode = ModeNamed(name);
        // An unknown name gives an empty optional, which differs from both modes, so it is skipped
        // along with ENEMY. Past this check `mode` holds a value and may be dereferenced.
        if (mode != GameMode::CAREER && mode != GameMode::HIGHSCHOOL) {
            report.Error("modes." + name +
                         " is not a mode the menu shows (CAREER or HIGHSCHOOL); it is ignored");
            continue;
        }
        ReadLock(entry, "modes." + name,
                 *mode == GameMode::CAREER ? table.career : table.highSchool, report);
    }
    // Looks for absent entries only. An entry that is present but null was already reported by
    // ReadLock.
    for (const char* name : {"CAREER", "HIGHSCHOOL"})
        if (!modes->contains(name))
            report.Error(std::string("modes.") + name + " is missing; the built-in lock is used");
}

}  // namespace

ModeTable ModeTable::Defaults() {
    ModeTable table;
    table.career = {.isLocked = false, .unlockAfterLevelsOf = GameMode::CAREER, .value = 0};
    table.highSchool = {.isLocked = true, .unlockAfterLevelsOf = GameMode::CAREER, .value = 2};
    return table;
}

ModeTable ModeTable::Parse(std::string_view text, std::string_view fileName) {
    // Starting from the built-in table means that a field which is never written needs no further
    // handling.
    ModeTable table = Defaults();
    const Reporter report(fileName);
    const std::optional<Json> root = ParseDataObject(text, report, "the built-in locks are used");
    if (!root) return table;
    try {
        ReadModes(*root, table, report);
    } catch (const Json::exception& error) {
        report.Error(std::string("a value the reader cannot take (") + error.what() +
                     "); the built-in locks are used");
        // Returns a fresh table because `table` may be half filled: CAREER could already be
        // overwritten when HIGHSCHOOL throws.
        return Defaults();
    }
    // This has to follow the merge, since the two locks can come from different sources. A file
    // that locks CAREER and leaves out HIGHSCHOOL meets the built-in High School lock, so both are
    // locked and CAREER is opened again.
    if (table.career.isLocked && table.highSchool.isLocked) {
        report.Error("every mode is locked; CAREER is left open");
        table.career.isLocked = false;
    }
    return table;
}

ModeTable ModeTable::Load(const std::filesystem::path& file) {
    const std::optional<std::string> text =
        ReadDataFile(file, Reporter(file.string()), "the built-in locks are used");
    return text ? Parse(*text, file.string()) : Defaults();
}

std::filesystem::path ModeTable::DefaultPath() {
    return engine::ContentFolder::Path() / "levels" / "modes.json";
}

const ModeLock& ModeTable::For(GameMode mode) const {
    return mode == GameMode::HIGHSCHOOL ? highSchool : career;
}

}  // namespace content
