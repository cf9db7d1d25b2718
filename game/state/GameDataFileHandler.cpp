// The save file's text form (a hand-written writer, so the format and its cost are fixed) and
// its field-by-field reader, plus the handling of damaged files and of unchanged saves.
#include "game/state/GameDataFileHandler.h"

#include <cfloat>
#include <charconv>
#include <climits>
#include <cmath>
#include <exception>
#include <nlohmann/json.hpp>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/platform/AtomicFile.h"
#include "engine/platform/DamagedFile.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/FileWriter.h"

namespace game {
namespace {

using Json = nlohmann::json;
using SteeringControlsType = GameSettings::SteeringControlsType;

constexpr std::string_view kReadPlace = "\nat GameDataFileHandler::LocalReadGameData ";
constexpr std::string_view kSavePlace = "\nat GameDataFileHandler::LocalSaveGameData writing ";

// ---- Writing ----

void AppendInt(std::string& out, int value) {
    // The longest int, -2147483648, takes 11 characters. to_chars adds no terminating zero, so the
    // end comes from result.ptr.
    char buffer[16];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, result.ptr);
}

// The shortest text that reads back as the same float, with ".0" added when it has no
// fractional part ("100.0", "1.0e+20").
void AppendFloat(std::string& out, float value) {
    // JSON has no infinity or NaN. The null written here is not a number for FieldReader::Float,
    // which logs it and keeps the default.
    if (!std::isfinite(value)) {
        out += "null";
        return;
    }
    char buffer[64];
    char* end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    // The reader parses a double and narrows it; in the rare case where rounding twice lands
    // elsewhere, the exact double value of the float is written instead.
    double back = 0;
    std::from_chars(buffer, end, back);
    if (static_cast<float>(back) != value)
        end = std::to_chars(buffer, buffer + sizeof buffer, static_cast<double>(value)).ptr;
    const std::string_view text(buffer, static_cast<size_t>(end - buffer));
    const size_t exponent = text.find('e');
    // Splitting at the exponent lets .0 go between the parts: 100000 comes out of to_chars as
    // 1e+05 and is written as 1.0e+05. With no exponent, npos makes the mantissa the whole text.
    const std::string_view mantissa = text.substr(0, exponent);
    out += mantissa;
    if (mantissa.find('.') == std::string_view::npos) out += ".0";
    if (exponent != std::string_view::npos) out += text.substr(exponent);
}

void AppendString(std::string& out, const std::string& value) {
    // Invalid UTF-8 becomes U+FFFD, so the file always parses again.
    out += Json(value).dump(-1, ' ', false, Json::error_handler_t::replace);
}

// The indent is that of the line holding the key: elements go two spaces deeper and the closing
// bracket returns to it. No line break follows the bracket, since the caller adds the comma.
void AppendBools(std::string& out, const std::vector<bool>& values, std::string_view indent) {
    if (values.empty()) {
        out += "[]";
        return;
    }
    out += "[\n";
    for (size_t i = 0; i < values.size(); ++i) {
        out += indent;
        out += "  ";
        out += values[i] ? "true" : "false";
        out += i + 1 < values.size() ? ",\n" : "\n";
    }
    out += indent;
    out += ']';
}

// Writes `"key": ` at the given depth.
void Key(std::string& out, std::string_view indent, std::string_view key) {
    // The key is copied without escaping, so it must hold no quote, backslash or control
    // character.
    out += indent;
    out += '"';
    out += key;
    out += "\": ";
}

// ---- Reading ----

std::string Describe(const Json& value) {
    switch (value.type()) {
        case Json::value_t::null:
            return "null";
        case Json::value_t::object:
            return "an object";
        case Json::value_t::array:
            return "an array";
        case Json::value_t::string:
            return "a string";
        case Json::value_t::boolean:
            return "a boolean";
        case Json::value_t::number_float:
            // Told apart so that 2.5 in an integer field is reported as a fractional number, not
            // as the puzzling expected an integer, found a number.
            if (std::trunc(value.get<double>()) != value.get<double>())
                return "a fractional number";
            return "a number";
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned:
            return "a number";
        default:
            return value.type_name();
    }
}

// Applies the keys of a parsed record to a default record, one field at a time, logging each
// value it cannot use.
class FieldReader {
public:
    // Only a reference to the source is kept, so the string must outlive the reader; a temporary
    // would dangle.
    explicit FieldReader(const std::string& source) : source_(source) {}

    // The key is looked up in the given object, while the name is what the log shows, such as
    // gameSettings.graphicsQualityLevel for a nested key. A missing key or wrong type returns
    // before the field is touched, which is how defaults survive; the other readers work alike.
    void Int(const Json& object, const char* key, std::string_view name, int& field) {
        const Json* value = Find(object, key);
        if (value == nullptr) return;
        Integer number = ToInteger(*value);
        if (number.kind == Integer::NotInteger) return WrongType(name, "an integer", *value);
        // A clamped number is stored as well as logged: 3000000000 becomes 2147483647.
        field = number.value;
        if (number.kind == Integer::Clamped)
            Log::Error("Clamped \"" + std::string(name) + "\" in " + source_ + ": " +
                       value->dump() + " is outside the 32-bit range, using " +
                       std::to_string(number.value));
    }

    void Float(const Json& object, const char* key, std::string_view name, float& field) {
        const Json* value = Find(object, key);
        if (value == nullptr) return;
        if (!value->is_number()) return WrongType(name, "a number", *value);
        const double number = value->get<double>();
        // The range is tested as a double first, because converting a double beyond the float
        // range is undefined in C++.
        if (std::fabs(number) <= FLT_MAX) {
            field = static_cast<float>(number);
            return;
        }
        // The largest float is written as 3.4028235e+38, slightly more than its exact value, so
        // reading it back lands here. It is below the halfway bound and passes silently; 1e39 is
        // above it and gets logged.
        field = number > 0 ? FLT_MAX : -FLT_MAX;
        // Up to half a step beyond the largest float the text still means the largest float.
        if (std::fabs(number) < 0x1.ffffffp+127) return;
        Log::Error("Clamped \"" + std::string(name) + "\" in " + source_ + ": " + value->dump() +
                   " is outside the float range, using the largest float");
    }

    void String(const Json& object, const char* key, std::string_view name, std::string& field,
                size_t maxCharacters) {
        const Json* value = Find(object, key);
        if (value == nullptr) return;
        if (!value->is_string()) return WrongType(name, "a string", *value);
        field = value->get<std::string>();
        if (GameSettings::CutToLength(field, maxCharacters))
            Log::Warning("Cut \"" + std::string(name) + "\" in " + source_ + " to its first " +
                         std::to_string(maxCharacters) + " characters");
    }

    void Bools(const Json& object, const char* key, std::vector<bool>& field) {
        const Json* value = Find(object, key);
        if (value == nullptr) return;
        if (!value->is_array()) return WrongType(key, "an array of true/false", *value);
        // All elements are checked before the field changes, so [true, 1] leaves the default list
        // whole instead of half replaced.
        for (const Json& element : *value)
            if (!element.is_boolean())
                return WrongTypeText(key, "an array of true/false",
                                     "an array holding " + Describe(element));
        // The length comes from the file and may differ from the default 8, 10 or 9, down to an
        // empty list, so code that indexes these vectors cannot rely on the default sizes.
        field.assign(value->size(), false);
        for (size_t i = 0; i < value->size(); ++i) field[i] = (*value)[i].get<bool>();
    }

    void Steering(const Json& object, const char* key, std::string_view name,
                  SteeringControlsType& field) {
        const Json* value = Find(object, key);
        if (value == nullptr) return;
        Integer number = ToInteger(*value);
        // Clamped numbers are refused as well, since a bound of int is no steering type. Checking
        // 0 to 2 first keeps the cast within the declared enumerators; 2.0 passes as 2.
        if (number.kind != Integer::InRange || number.value < 0 || number.value > 2)
            return WrongType(name, "0, 1 or 2 (TOUCH, TILT or STEER)", *value);
        field = static_cast<SteeringControlsType>(number.value);
    }

    // Null when the key is absent or the value is not an object (which is logged).
    const Json* Object(const Json& object, const char* key) {
        const Json* value = Find(object, key);
        if (value == nullptr) return nullptr;
        if (!value->is_object()) {
            WrongType(key, "an object", *value);
            return nullptr;
        }
        return value;
    }

private:
    // The kind starts as NotInteger, so ToInteger returns a plain {} for whatever it cannot take.
    struct Integer {
        enum Kind { InRange, Clamped, NotInteger } kind = NotInteger;
        int value = 0;
    };

    static Integer ToInteger(const Json& value) {
        // Unsigned must be tested first: nlohmann's is_number_integer is also true for unsigned
        // values, and reading 18446744073709551615 as int64_t would turn it into -1.
        if (value.is_number_unsigned()) {
            const uint64_t number = value.get<uint64_t>();
            if (number > static_cast<uint64_t>(INT_MAX)) return {Integer::Clamped, INT_MAX};
            return {Integer::InRange, static_cast<int>(number)};
        }
        // The parser stores whole numbers without a minus sign as unsigned, so from a parsed file
        // only negative ones get here.
        if (value.is_number_integer()) {
            const int64_t number = value.get<int64_t>();
            if (number > INT_MAX) return {Integer::Clamped, INT_MAX};
            if (number < INT_MIN) return {Integer::Clamped, INT_MIN};
            return {Integer::InRange, static_cast<int>(number)};
        }
        if (value.is_number_float()) {
            // Integers too long for 64 bits arrive as floats; "7.0" is 7.
            const double number = value.get<double>();
            // trunc leaves 7.0 unchanged but turns 7.5 into 7, so only whole values go on.
            if (std::isnan(number) || std::trunc(number) != number) return {};
            // Both bounds come before the cast, because converting an out-of-range double to int
            // is undefined; 1e20 ends as 2147483647.
            if (number > INT_MAX) return {Integer::Clamped, INT_MAX};
            if (number < INT_MIN) return {Integer::Clamped, INT_MIN};
            return {Integer::InRange, static_cast<int>(number)};
        }
        return {};
    }

    static const Json* Find(const Json& object, const char* key) {
        // The pointer refers into the parsed document and is good only while that lives unchanged.
        // A key holding null is found, so it is reported as a wrong type and not taken for absent.
        auto it = object.find(key);
        return it == object.end() ? nullptr : &*it;
    }

    void WrongType(std::string_view name, std::string_view expected, const Json& found) {
        WrongTypeText(name, expected, Describe(found));
    }
    void WrongTypeText(std::string_view name, std::string_view expected, const std::string& found) {
        Log::Error("Ignored \"" + std::string(name) + "\" in " + source_ + ": expected " +
                   std::string(expected) + ", found " + found + "; the default is kept");
    }

    const std::string& source_;
};

// Data starts with the defaults and each field's reader call changes that field alone, so one bad
// value costs only itself. The key strings must match those in ToText: a field added in only one
// of the two would be lost between runs.
GameData FromJson(const Json& document, const std::string& source) {
    GameData data;
    FieldReader read(source);
    read.Int(document, "coins", "coins", data.coins);
    read.Int(document, "gems", "gems", data.gems);
    read.Int(document, "unlockedCareerModeLevels", "unlockedCareerModeLevels",
             data.unlockedCareerModeLevels);
    read.Int(document, "unlockedHighSchoolLevels", "unlockedHighSchoolLevels",
             data.unlockedHighSchoolLevels);
    // When the nested object is missing or of another type, all four settings keep their defaults.
    if (const Json* settings = read.Object(document, "gameSettings")) {
        GameSettings& s = data.gameSettings;
        read.Float(*settings, "masterVolume", "gameSettings.masterVolume", s.masterVolume);
        read.Int(*settings, "graphicsQualityLevel", "gameSettings.graphicsQualityLevel",
                 s.graphicsQualityLevel);
        read.String(*settings, "playerName", "gameSettings.playerName", s.playerName,
                    GameSettings::playerNameMaxLength);
        read.Steering(*settings, "steeringControls", "gameSettings.steeringControls",
                      s.steeringControls);
    }
    read.Float(document, "fastSpeedEnergy", "fastSpeedEnergy", data.fastSpeedEnergy);
    read.Float(document, "soundVolume", "soundVolume", data.soundVolume);
    read.Float(document, "musicVolume", "musicVolume", data.musicVolume);
    read.Int(document, "viberation", "viberation", data.viberation);
    read.Int(document, "resolution", "resolution", data.resolution);
    read.Int(document, "gameplaySessionCount", "gameplaySessionCount", data.gameplaySessionCount);
    read.Bools(document, "unlockedPlayers", data.unlockedPlayers);
    read.Bools(document, "unlockedHairs", data.unlockedHairs);
    read.Bools(document, "unlockedGlasses", data.unlockedGlasses);
    read.Int(document, "footStepsCount", "footStepsCount", data.footStepsCount);
    return data;
}

// Moves a damaged file aside so no save overwrites it; the empty path when that fails.
std::filesystem::path MoveAside(const std::filesystem::path& path) {
    std::string error;
    std::filesystem::path aside = engine::DamagedFile::MoveAside(path, &error);
    if (aside.empty()) {
        Log::Error("Cannot move the damaged save file " + path.string() + " aside: " + error +
                   "; it stays in place until the next save replaces it");
        return {};
    }
    Log::Warning("Moved the damaged save file aside to " + aside.string());
    return aside;
}

}  // namespace

std::filesystem::path GameDataFileHandler::FilePath() {
    return DataFolder::Path() / gameDataFilename;
}

std::string GameDataFileHandler::ToText(const GameData& d) {
    std::string out;
    out.reserve(640);
    // These helpers end each field with a comma, which JSON forbids after an object's last one.
    // That is why steeringControls and footStepsCount are written by hand, and why a new field
    // goes before them or takes over that role.
    auto intField = [&out](std::string_view indent, std::string_view key, int value) {
        Key(out, indent, key);
        AppendInt(out, value);
        out += ",\n";
    };
    auto floatField = [&out](std::string_view indent, std::string_view key, float value) {
        Key(out, indent, key);
        AppendFloat(out, value);
        out += ",\n";
    };
    auto boolsField = [&out](std::string_view key, const std::vector<bool>& values) {
        Key(out, "  ", key);
        AppendBools(out, values, "  ");
        out += ",\n";
    };
    const GameSettings& s = d.gameSettings;
    out += "{\n";
    intField("  ", "coins", d.coins);
    intField("  ", "gems", d.gems);
    intField("  ", "unlockedCareerModeLevels", d.unlockedCareerModeLevels);
    intField("  ", "unlockedHighSchoolLevels", d.unlockedHighSchoolLevels);
    out += "  \"gameSettings\": {\n";
    floatField("    ", "masterVolume", s.masterVolume);
    intField("    ", "graphicsQualityLevel", s.graphicsQualityLevel);
    Key(out, "    ", "playerName");
    // The size is in bytes, never fewer than the characters, so up to 32 bytes need no cut and no
    // copy. A name of 20 two-byte characters has 40 bytes, takes this branch and still comes out
    // whole.
    if (s.playerName.size() > GameSettings::playerNameMaxLength) {
        std::string name = s.playerName;
        GameSettings::CutToLength(name, GameSettings::playerNameMaxLength);
        AppendString(out, name);
    } else {
        AppendString(out, s.playerName);
    }
    out += ",\n";
    Key(out, "    ", "steeringControls");
    AppendInt(out, static_cast<int>(s.steeringControls));
    out += "\n  },\n";
    floatField("  ", "fastSpeedEnergy", d.fastSpeedEnergy);
    floatField("  ", "soundVolume", d.soundVolume);
    floatField("  ", "musicVolume", d.musicVolume);
    intField("  ", "viberation", d.viberation);
    intField("  ", "resolution", d.resolution);
    intField("  ", "gameplaySessionCount", d.gameplaySessionCount);
    boolsField("unlockedPlayers", d.unlockedPlayers);
    boolsField("unlockedHairs", d.unlockedHairs);
    boolsField("unlockedGlasses", d.unlockedGlasses);
    Key(out, "  ", "footStepsCount");
    AppendInt(out, d.footStepsCount);
    out += "\n}\n";
    return out;
}

std::filesystem::path GameDataFileHandler::AsidePathFor(const std::filesystem::path& file,
                                                        std::time_t now) {
    return engine::DamagedFile::AsidePathFor(file, now);
}

GameDataFileHandler::ParseResult GameDataFileHandler::Parse(std::string_view text,
                                                            const std::string& source) {
    // A new result has the status Damaged, so the failing paths need only fill in the reason.
    ParseResult result;
    try {
        Json document;
        // The inner try turns the JSON library's parse errors into a plain failure text; the outer
        // one catches whatever else is thrown, such as a failed allocation, while the record is
        // built.
        try {
            document = Json::parse(text);
        } catch (const Json::exception& e) {
            // Syntax errors and numbers beyond what the reader can hold (1e999) alike.
            result.failure = e.what();
            return result;
        }
        if (document.is_null()) {
            result.status = ReadStatus::NoRecord;
            return result;
        }
        if (!document.is_object()) {
            result.failure = "The save record must be a JSON object, found " + Describe(document);
            return result;
        }
        result.data = FromJson(document, source);
        result.status = ReadStatus::Loaded;
    } catch (const std::exception& e) {
        // Resetting drops anything already filled in, so no data is left beside the Damaged
        // status.
        result = ParseResult{};
        result.failure = e.what();
    }
    return result;
}

GameDataFileHandler::ReadResult GameDataFileHandler::ReadGameData() {
    using engine::AtomicFile;
    ReadResult result;
    // Declared outside the try so that the catch below can still name the step that was under way.
    std::string where;
    try {
        const std::filesystem::path path = FilePath();
        const std::string shown = path.string();
        where = "reading " + shown;
        AtomicFile::ReadResult read = AtomicFile::ReadRegularFile(path, maxFileBytes);
        switch (read.status) {
            case AtomicFile::ReadStatus::Read:
                break;
            case AtomicFile::ReadStatus::Missing:
                Log::Info("File path " + shown + " is invalid");
                result.status = ReadStatus::Missing;
                return result;
            case AtomicFile::ReadStatus::CannotRead:
                // Not damaged: the progress may be intact behind a permission or a disk error.
                Log::Error(read.error + std::string(kReadPlace) + where);
                result.status = ReadStatus::Unreadable;
                return result;
            case AtomicFile::ReadStatus::NotRegularFile:
            case AtomicFile::ReadStatus::TooLarge:
                // Neither can be a save the game wrote.
                Log::Error(read.error + std::string(kReadPlace) + where);
                result.status = ReadStatus::Damaged;
                result.movedAside = MoveAside(path);
                return result;
        }
        where = "parsing " + shown;
        // Parse logs single bad fields itself but returns a failure of the whole text, which is
        // logged below with the place.
        ParseResult parsed = Parse(read.text, shown);
        switch (parsed.status) {
            case ReadStatus::Loaded:
                result.status = ReadStatus::Loaded;
                result.data = std::move(parsed.data);
                return result;
            case ReadStatus::NoRecord:
                Log::Info("The save file " + shown + " holds no record (null)");
                result.status = ReadStatus::NoRecord;
                return result;
            default:
                Log::Error(parsed.failure + std::string(kReadPlace) + where);
                result.status = ReadStatus::Damaged;
                result.movedAside = MoveAside(path);
                return result;
        }
    } catch (const std::exception& e) {
        Log::Error(e.what() + std::string(kReadPlace) + where);
        // An exception proves nothing about the file's contents, so the result is cleared and
        // Unreadable is reported instead of Damaged.
        result = ReadResult{};
        result.status = ReadStatus::Unreadable;
        return result;
    }
}

std::optional<GameData> GameDataFileHandler::LocalReadGameData() {
    // Missing, damaged and unreadable files all give nullopt here; a caller that must tell a first
    // launch from progress it could not read needs ReadGameData.
    return ReadGameData().data;
}

GameDataFileHandler::SaveResult GameDataFileHandler::LocalSaveGameData(const GameData& gameData,
                                                                       SaveTiming timing) {
    std::string shown;
    try {
        const std::filesystem::path path = FilePath();
        shown = path.string();
        // The whole text exists before the writer is asked for anything, so an error while
        // building it cannot leave a partial file.
        std::string text = ToText(gameData);
        engine::FileWriter& writer = engine::FileWriter::Shared();
        // Asked before the timing is looked at, so an unchanged record costs only building its
        // text in either mode.
        if (writer.Holds(path, text)) return SaveResult::Unchanged;
        if (timing == SaveTiming::InBackground) {
            // The write may end after this call has returned, so the place goes along with the
            // text. Handed therefore does not promise that the file holds the record yet.
            writer.Submit(path, std::move(text), std::string(kSavePlace) + shown);
            return SaveResult::Handed;
        }
        std::string error;
        if (!writer.Write(path, text, &error)) {
            Log::Error(error + std::string(kSavePlace) + shown);
            return SaveResult::Failed;
        }
        return SaveResult::Written;
    } catch (const std::exception& e) {
        Log::Error(e.what() + std::string(kSavePlace) + shown);
        return SaveResult::Failed;
    }
}

}  // namespace game
