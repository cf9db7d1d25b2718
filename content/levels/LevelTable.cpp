// Reading of the level table. Error lines name the file and the field ("levels[2].coinsReward")
// and say what was wanted; the built-in value of that one field stays in place.
#include "content/levels/LevelTable.h"

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>

#include "content/levels/DataFile.h"
#include "engine/platform/ContentFolder.h"

namespace content {
namespace {

using Json = nlohmann::json;
using game::GameMode;

LevelText Level(GameMode mode, std::string title, std::string objective, int coins, int gems) {
    LevelText level;
    level.mode = mode;
    level.title = std::move(title);
    level.levelObjText = std::move(objective);
    level.coinsReward = coins;
    level.gemsReward = gems;
    // Untimed levels keep a usable length, so switching the timer on in the file is enough.
    level.timeInMinutes = 2;
    return level;
}

// Reports the problems of one level file, each with the same prefix.
struct Reporter : DataFileReport {
    explicit Reporter(std::string_view fileName) : DataFileReport("Level", fileName) {}
};

std::optional<GameMode> ModeNamed(const std::string& name) {
    if (name == "CAREER") return GameMode::CAREER;
    if (name == "HIGHSCHOOL") return GameMode::HIGHSCHOOL;
    return std::nullopt;
}

std::string ModeLabel(GameMode mode) {
    return mode == GameMode::CAREER ? "CAREER" : "HIGHSCHOOL";
}

// Lays the fields of one level entry over `level`; each field that is missing or unusable
// keeps its built-in value and is reported.
void ReadLevel(const Json& entry, const std::string& where, LevelText& level,
               const Reporter& report) {
    auto field = [&](const char* key) -> const Json* {
        auto found = entry.find(key);
        if (found == entry.end()) {
            report.Error(where + "." + key + " is missing; the built-in value is used");
            return nullptr;
        }
        return &*found;
    };
    auto wrong = [&](const char* key, const char* wanted) {
        report.Error(where + "." + key + " is not " + wanted + "; the built-in value is used");
    };
    auto text = [&](const char* key, std::string& out, bool mayBeEmpty) {
        const Json* v = field(key);
        if (v == nullptr) return;
        if (!v->is_string() || (!mayBeEmpty && v->get<std::string>().empty()))
            wrong(key, mayBeEmpty ? "text" : "a non-empty text");
        else
            out = v->get<std::string>();
    };
    auto flag = [&](const char* key, bool& out) {
        const Json* v = field(key);
        if (v == nullptr) return;
        if (!v->is_boolean())
            wrong(key, "true or false");
        else
            out = v->get<bool>();
    };
    auto whole = [&](const char* key, int& out, int low, int high, const char* wanted) {
        const Json* v = field(key);
        if (v == nullptr) return;
        if (!v->is_number_integer()) return wrong(key, wanted);
        const auto n = v->get<int64_t>();
        if (n < low || n > high) return wrong(key, wanted);
        out = static_cast<int>(n);
    };

    text("title", level.title, false);
    text("levelObjText", level.levelObjText, false);
    whole("coinsReward", level.coinsReward, 0, 1000000, "a whole number from 0 to 1000000");
    whole("gemsReward", level.gemsReward, 0, 1000000, "a whole number from 0 to 1000000");
    flag("isTimeBased", level.isTimeBased);
    const float builtInMinutes = level.timeInMinutes;
    if (const Json* v = field("timeInMinutes")) {
        // Below an hour: the timer shows minutes 0 to 59.
        const bool usable = v->is_number() && std::isfinite(v->get<double>()) &&
                            v->get<double>() >= 0 && v->get<double>() < 60;
        if (usable)
            level.timeInMinutes = static_cast<float>(v->get<double>());
        else
            wrong("timeInMinutes", "a number of minutes from 0 to below 60");
    }
    if (level.isTimeBased && level.timeInMinutes <= 0) {
        // A timed level of no time would fail on its first frame.
        level.timeInMinutes = builtInMinutes > 0 ? builtInMinutes : 2;
        report.Error(where + " is timed but its timeInMinutes is 0; the built-in length is used");
    }
    flag("showDressChangePanel", level.showDressChangePanel);
    whole("dressToEquip", level.dressToEquip, 0, LevelTable::MaxDressNumber,
          "a dress number from 0 to 7");
    flag("isHighSchoolLevel", level.isHighSchoolLevel);
    whole("startingDress", level.startingDress, 0, LevelTable::MaxSchoolOutfit,
          "a school outfit number from 0 to 2");
}

void ReadReasons(const Json& root, LevelTable& table, const Reporter& report) {
    auto found = root.find("levelFailReasons");
    if (found == root.end()) {
        report.Error("levelFailReasons is missing; the built-in reasons are used");
        return;
    }
    if (!found->is_array() || found->empty()) {
        report.Error("levelFailReasons is not a list of texts; the built-in reasons are used");
        return;
    }
    std::vector<std::string> reasons;
    for (size_t i = 0; i < found->size(); ++i) {
        const Json& reason = (*found)[i];
        if (reason.is_string() && !reason.get<std::string>().empty()) {
            reasons.push_back(reason.get<std::string>());
            continue;
        }
        const bool hasDefault = i < table.levelFailReasons.size();
        report.Error("levelFailReasons[" + std::to_string(i) + "] is not a non-empty text; " +
                     (hasDefault ? "the built-in reason is used" : "\"Level failed!\" is used"));
        reasons.push_back(hasDefault ? table.levelFailReasons[i] : "Level failed!");
    }
    // Reasons the code gives that the file does not list keep their built-in texts.
    for (size_t i = reasons.size(); i < table.levelFailReasons.size(); ++i)
        reasons.push_back(table.levelFailReasons[i]);
    table.levelFailReasons = std::move(reasons);
}

void ReadLevels(const Json& root, LevelTable& table, const Reporter& report) {
    auto found = root.find("levels");
    if (found == root.end() || !found->is_array()) {
        report.Error(std::string("levels ") +
                     (found == root.end() ? "is missing" : "is not a list") +
                     "; the built-in levels are used");
        return;
    }
    size_t seen[2] = {0, 0};
    for (size_t i = 0; i < found->size(); ++i) {
        const Json& entry = (*found)[i];
        const std::string where = "levels[" + std::to_string(i) + "]";
        if (!entry.is_object()) {
            report.Error(where + " is not an object; it is skipped");
            continue;
        }
        auto mode = entry.find("mode");
        std::optional<GameMode> parsed;
        if (mode != entry.end() && mode->is_string()) parsed = ModeNamed(mode->get<std::string>());
        if (!parsed) {
            report.Error(where + ".mode is not \"CAREER\" or \"HIGHSCHOOL\"; the entry is skipped");
            continue;
        }
        std::vector<LevelText>& list =
            *parsed == GameMode::CAREER ? table.career : table.highSchool;
        size_t& index = seen[*parsed == GameMode::CAREER ? 0 : 1];
        if (index >= list.size()) {
            report.Error(where + ": the scene builds only " + std::to_string(list.size()) + " " +
                         ModeLabel(*parsed) + " levels; the entry is ignored");
            continue;
        }
        ReadLevel(entry, where, list[index], report);
        ++index;
    }
    for (GameMode mode : {GameMode::CAREER, GameMode::HIGHSCHOOL}) {
        const size_t count = (mode == GameMode::CAREER ? table.career : table.highSchool).size();
        for (size_t n = seen[mode == GameMode::CAREER ? 0 : 1]; n < count; ++n)
            report.Error("levels has no entry for " + ModeLabel(mode) + " level " +
                         std::to_string(n + 1) + "; its built-in values are used");
    }
}

}  // namespace

LevelTable LevelTable::Defaults() {
    LevelTable table;
    table.levelFailReasons = {"Time is up!", "You ran out of energy!", "That was not right!"};

    table.career.push_back(Level(GameMode::CAREER, "Library helper",
                                 "A returned book is waiting on the returns cart in the corridor. "
                                 "Pick it up, open the library door and put the book back in its "
                                 "gap on the shelf.",
                                 30, 1));
    table.career.push_back(Level(GameMode::CAREER, "Roll call",
                                 "Class starts soon! Walk to the classroom door to collect the "
                                 "attendance sheet, then put it on the teacher's desk.",
                                 40, 1));
    LevelText stage = Level(GameMode::CAREER, "Stage fright",
                            "The choir needs its sheet music before the show! Take the key from "
                            "the notice board, unlock the music cupboard and carry the sheet "
                            "music to the stand on the stage. Hurry!",
                            50, 2);
    stage.isTimeBased = true;
    stage.timeInMinutes = 1.5f;
    table.career.push_back(stage);

    LevelText lunch = Level(GameMode::HIGHSCHOOL, "Lunch duty",
                            "It's lunch time! Carry a tray from the cafeteria counter to the "
                            "empty table.",
                            30, 1);
    lunch.showDressChangePanel = true;
    lunch.dressToEquip = 4;
    lunch.isHighSchoolLevel = true;
    lunch.startingDress = 0;
    table.highSchool.push_back(lunch);
    LevelText shop = Level(GameMode::HIGHSCHOOL, "School shop",
                           "Take your pocket money from the bench, walk through the shop door "
                           "and pay at the school-shop counter. A new hairstyle is waiting on "
                           "the way!",
                           40, 1);
    shop.isHighSchoolLevel = true;
    shop.startingDress = 1;
    table.highSchool.push_back(shop);
    LevelText tea = Level(GameMode::HIGHSCHOOL, "Tea for the teacher",
                          "Your teacher has been talking all morning. Bring her a cup of tea "
                          "from the cafeteria counter.",
                          45, 2);
    tea.isHighSchoolLevel = true;
    tea.startingDress = 2;
    table.highSchool.push_back(tea);
    return table;
}

LevelTable LevelTable::Parse(std::string_view text, std::string_view fileName) {
    LevelTable table = Defaults();
    const Reporter report(fileName);
    const std::optional<Json> root = ParseDataObject(text, report, "the built-in levels are used");
    if (!root) return table;
    try {
        ReadReasons(*root, table, report);
        ReadLevels(*root, table, report);
    } catch (const Json::exception& error) {
        report.Error(std::string("a value the reader cannot take (") + error.what() +
                     "); the built-in levels are used");
        return Defaults();
    }
    return table;
}

LevelTable LevelTable::Load(const std::filesystem::path& file) {
    const std::optional<std::string> text =
        ReadDataFile(file, Reporter(file.string()), "the built-in levels are used");
    return text ? Parse(*text, file.string()) : Defaults();
}

std::filesystem::path LevelTable::DefaultPath() {
    return engine::ContentFolder::Path() / "levels" / "levels.json";
}

const std::vector<LevelText>& LevelTable::Levels(GameMode mode) const {
    static const std::vector<LevelText> kNone;
    if (mode == GameMode::CAREER) return career;
    if (mode == GameMode::HIGHSCHOOL) return highSchool;
    return kNone;
}

}  // namespace content
