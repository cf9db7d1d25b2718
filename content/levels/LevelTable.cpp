// Reading of the level list: the failure reasons, then each mode's level files in order,
// stopping a mode at its first level that cannot be played.
#include "content/levels/LevelTable.h"

#include <nlohmann/json.hpp>

#include "content/levels/DataFile.h"
#include "engine/platform/AtomicFile.h"
#include "engine/platform/ContentFolder.h"

namespace content {
namespace {

using Json = nlohmann::json;
using game::GameMode;

constexpr const char* kFallbackReason = "Level failed!";

// Reports the problems of one level file, each with the same prefix.
struct Reporter : DataFileReport {
    explicit Reporter(std::string_view fileName) : DataFileReport("Level", fileName) {}
};

// No levels, and the fallback text for every reason the game gives.
LevelTable NoLevels() {
    LevelTable table;
    // Sized to FailReasonCount, so a look-up by reason finds a text even when the list could not
    // be read.
    table.levelFailReasons.assign(LevelTable::FailReasonCount, kFallbackReason);
    return table;
}

// Appends to table.levelFailReasons, so the table must come in with that list empty. A text
// belongs to a reason by its position alone.
void ReadReasons(const Json& root, LevelTable& table, const Reporter& report) {
    auto found = root.find("levelFailReasons");
    if (found == root.end() || !found->is_array()) {
        report.Error(std::string("levelFailReasons ") +
                     (found == root.end() ? "is missing" : "is not a list of texts") +
                     "; every failure shows \"" + kFallbackReason + "\"");
    } else {
        for (size_t i = 0; i < found->size(); ++i) {
            const Json& reason = (*found)[i];
            const bool usable = reason.is_string() && !reason.get<std::string>().empty();
            if (!usable)
                report.Error("levelFailReasons[" + std::to_string(i) +
                             "] is not a non-empty text; \"" + kFallbackReason + "\" is shown");
            // An unusable entry still takes its place in the list, or the texts after it would
            // move to the wrong reasons: "Late", 5, "Caught" becomes "Late", the fallback,
            // "Caught". Texts beyond FailReasonCount are kept without an error.
            table.levelFailReasons.push_back(usable ? reason.get<std::string>() : kFallbackReason);
        }
        if (table.levelFailReasons.size() < LevelTable::FailReasonCount)
            report.Error("levelFailReasons has " + std::to_string(found->size()) +
                         " texts, and the game gives " +
                         std::to_string(LevelTable::FailReasonCount) +
                         " reasons; the others show \"" + kFallbackReason + "\"");
    }
    // Serves both branches: it fills the end of a short list, and the whole of one that is missing
    // or no list.
    while (table.levelFailReasons.size() < LevelTable::FailReasonCount)
        table.levelFailReasons.emplace_back(kFallbackReason);
}

// A level file's name in the list: a path below the list's folder, ending in ".json".
bool UsableName(const std::string& name) {
    // has_root_name() catches a Windows name such as "C:a.json", which has a drive and yet is not
    // absolute. The extension is compared exactly, so ".JSON" is refused.
    const std::filesystem::path path(name);
    if (name.empty() || path.is_absolute() || path.has_root_name() || path.extension() != ".json")
        return false;
    // Refuses a dot part anywhere in the path, so "career/../a.json" fails although it would end
    // up below the folder.
    for (const std::filesystem::path& part : path)
        if (part == ".." || part == ".") return false;
    return true;
}

// The levels of one mode: each file in order until one cannot be played.
std::vector<LevelDefinition> ReadMode(const Json& files, const std::string& where, GameMode mode,
                                      const std::filesystem::path& folder, const Reporter& report) {
    std::vector<LevelDefinition> levels;
    if (!files.is_array()) {
        report.Error(where + " is not a list of level files; the mode has no levels");
        return levels;
    }
    std::vector<std::string> seen;
    for (size_t i = 0; i < files.size(); ++i) {
        // A level's number is its place in the list, counted from 1. Stopping at the first bad
        // entry, and not skipping it, keeps the numbers and the places in the returned vector in
        // step.
        const int number = static_cast<int>(i) + 1;
        const std::string entry = where + "[" + std::to_string(i) + "]";
        // Stays empty on each path that refuses the entry, so all of them meet in the one stop
        // below.
        std::optional<LevelDefinition> level;
        if (!files[i].is_string() || !UsableName(files[i].get<std::string>())) {
            report.Error(entry + " is not the name of a level file below the list's folder " +
                         "(\"career/library-helper.json\")");
        } else if (std::find(seen.begin(), seen.end(), files[i].get<std::string>()) != seen.end()) {
            report.Error(entry + " names " + files[i].get<std::string>() + " a second time");
        } else {
            // Names are compared as they are written, before the folder is put in front.
            seen.push_back(files[i].get<std::string>());
            level = LoadLevelFile({(folder / files[i].get<std::string>()).string(), mode, number});
        }
        if (!level) {
            const size_t last = files.size();
            // With five files and a bad third one, i is 2 and last is 5, so the line reads "level
            // 3 to 5 are not played" and levels 1 and 2 are returned. For a bad fifth file only
            // that level is named.
            report.Error(last > i + 1 ? LevelLabel(mode, number) + " to " + std::to_string(last) +
                                            " are not played"
                                      : LevelLabel(mode, number) + " is not played");
            break;
        }
        levels.push_back(std::move(*level));
    }
    return levels;
}

void ReadLevels(const Json& root, LevelTable& table, const std::filesystem::path& folder,
                const Reporter& report) {
    auto found = root.find("levels");
    if (found == root.end() || !found->is_object()) {
        report.Error(std::string("levels ") +
                     (found == root.end() ? "is missing" : "is not an object of the modes") +
                     "; no level can be played");
        return;
    }
    // An unknown mode is reported but does not stop the known ones from being read.
    for (const auto& [key, value] : found->items())
        if (key != "CAREER" && key != "HIGHSCHOOL")
            report.Error("levels." + key + " is not a mode with levels (CAREER, HIGHSCHOOL)");
    for (GameMode mode : {GameMode::CAREER, GameMode::HIGHSCHOOL}) {
        const std::string name = mode == GameMode::CAREER ? "CAREER" : "HIGHSCHOOL";
        auto files = found->find(name);
        if (files == found->end()) {
            report.Error("levels." + name + " is missing; the mode has no levels");
            // One missing mode leaves the other playable.
            continue;
        }
        (mode == GameMode::CAREER ? table.career : table.highSchool) =
            ReadMode(*files, "levels." + name, mode, folder, report);
    }
}

}  // namespace

LevelTable LevelTable::Defaults() {
    return Load(DefaultPath());
}

// `fileName` does more than name the list in errors: its parent folder is where the level files
// are looked for. For "content/levels/levels.json" the entry "career/a.json" is read from
// "content/levels/career/a.json".
LevelTable LevelTable::Parse(std::string_view text, std::string_view fileName) {
    const Reporter report(fileName);
    Json root;
    try {
        root = Json::parse(text.begin(), text.end());
    } catch (const Json::parse_error& error) {
        report.Error("not valid JSON (at byte " + std::to_string(error.byte) +
                     "); no level can be played");
        return NoLevels();
    } catch (const Json::exception& error) {
        // A number beyond what the reader holds, such as 1e999.
        report.Error(std::string("not valid JSON (") + error.what() + "); no level can be played");
        return NoLevels();
    }
    if (!root.is_object()) {
        report.Error("the top level is not an object; no level can be played");
        return NoLevels();
    }
    LevelTable table;
    try {
        ReadReasons(root, table, report);
        ReadLevels(root, table, std::filesystem::path(fileName).parent_path(), report);
    } catch (const Json::exception& error) {
        // The table may be half filled here, so it is dropped whole for one without levels.
        report.Error(std::string("a value the reader cannot take (") + error.what() +
                     "); no level can be played");
        return NoLevels();
    }
    return table;
}

// Passes the path on to Parse() as the file name, so the level files are found beside the list
// wherever it lies.
LevelTable LevelTable::Load(const std::filesystem::path& file) {
    engine::AtomicFile::ReadResult read = engine::AtomicFile::ReadRegularFile(file);
    if (read.status == engine::AtomicFile::ReadStatus::Read) return Parse(read.text, file.string());
    Reporter(file.string())
        .Error(read.status == engine::AtomicFile::ReadStatus::Missing
                   ? "the file is missing; no level can be played"
                   : "the file could not be read; no level can be played");
    return NoLevels();
}

std::filesystem::path LevelTable::DefaultPath() {
    return PathIn(engine::ContentFolder::Path());
}

std::filesystem::path LevelTable::PathIn(const std::filesystem::path& contentFolder) {
    return contentFolder / "levels" / "levels.json";
}

// Returns a reference into the table, good for as long as the table lives. A mode without a list
// gets the static empty vector, since a reference to a local one would dangle.
const std::vector<LevelDefinition>& LevelTable::Levels(GameMode mode) const {
    static const std::vector<LevelDefinition> kNone;
    if (mode == GameMode::CAREER) return career;
    if (mode == GameMode::HIGHSCHOOL) return highSchool;
    return kNone;
}

}  // namespace content
