// Reads and writes the save record as "GameData.json" in the application's data folder.
// Durability: a save replaces the whole file at once on the main thread (a temporary file in the
// same folder renamed over the old one), so a crash of the process at any moment leaves either
// the previous record or the new one, and loses nothing that was saved. Surviving a power cut
// needs the file and its folder flushed to the disk; that slow step is not done here:
// GameDataManager::SaveProgress hands the path to engine::FileSyncer::Shared(), which flushes
// off the main thread at most once a second; the application flushes it synchronously when it
// is paused and when it quits.
#pragma once

#include <cstddef>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "game/Common.h"
#include "game/state/GameData.h"

namespace game {

// The file is UTF-8 JSON indented by two spaces, keys in the record's field order,
// "gameSettings" nested, the steering type as its integer, floats always with a fractional part
// ("100.0", "0.5") and with as many digits as it takes to read back the same float. A float that
// is not finite is written as null and read back as its default. Main thread only.
class GameDataFileHandler {
public:
    static constexpr std::string_view gameDataFilename = "GameData.json";

    // The data folder joined with gameDataFilename.
    static std::filesystem::path FilePath();

    enum class ReadStatus {
        Loaded,      // the file held a record
        Missing,     // no file: a first launch
        NoRecord,    // the file holds the JSON literal null; it is not moved aside
        Damaged,     // read and not a record (not JSON, not a JSON object, too large), or not
                     // a file at all (a folder, a pipe, a device): moved aside
        Unreadable,  // it could not be opened or read (permission, I/O error): left in place
    };
    struct ReadResult {
        ReadStatus status = ReadStatus::Missing;
        std::optional<GameData> data;  // set when Loaded
        // Damaged: where the file was moved, with its bytes intact; empty when it could not be
        // moved and is still in place.
        std::filesystem::path movedAside;
    };

    // The most the reader takes from the file; a longer file is damaged.
    static constexpr size_t maxFileBytes = size_t{16} << 20;

    // Reads and parses the file (Parse). Only a regular file is read, and at most maxFileBytes
    // of it. A damaged file logs one error (the failure, a line break, and where it failed) and
    // is renamed to "GameData.json.corrupt-<UTC YYYYMMDDTHHMMSSZ>" (see AsidePathFor) so that
    // no later save overwrites it; only the newest engine::DamagedFile::kKeptCopies such copies
    // are kept. A file that cannot be opened or read logs one error and stays where it is: it
    // may hold the player's progress. A missing file logs "File path <path> is invalid".
    static ReadResult ReadGameData();
    // ReadGameData's record, or nullopt whenever there is none to load.
    static std::optional<GameData> LocalReadGameData();

    struct ParseResult {
        ReadStatus status = ReadStatus::Damaged;  // Loaded, NoRecord or Damaged
        std::optional<GameData> data;             // set when Loaded
        std::string failure;                      // Damaged: what was wrong
    };
    // The record a file's text holds. The record starts with every default; each key present
    // overwrites its field, unknown keys are ignored, and an array replaces the default
    // whatever its length. A key whose value has the wrong type (a string for an integer, a
    // fractional number for an integer, an array holding anything but true/false, null, ...)
    // keeps its default and logs one error naming the key; every other field still loads. An
    // integer beyond the 32-bit range is clamped to the nearest 32-bit value (and a float
    // beyond the float range to the largest float), logging one error naming the key. A player
    // name longer than GameSettings::playerNameMaxLength is cut, logging one warning. Text
    // that is not JSON (any error of the JSON reader) or not a JSON object is Damaged; nothing
    // is logged for it here. `source` names the text in the log lines. Never throws.
    static ParseResult Parse(std::string_view text, const std::string& source);

    enum class SaveResult {
        Written,    // the file now holds the record
        Unchanged,  // the file already held exactly this text; the disk was not touched
        Failed,     // logged; the file is as it was
        Handed,     // given to the file writer, which writes it off this thread
    };
    enum class SaveTiming {
        Now,           // written on the calling thread before the call returns
        InBackground,  // handed to engine::FileWriter::Shared(), written off this thread
    };
    // Writes the whole record through engine::FileWriter::Shared(), which hands the written
    // file to engine::FileSyncer::Shared() to be made durable. The write is skipped when the
    // text equals the newest text this process gave for the same path and that file is still
    // the one written then (same inode, size and modification time), so a file deleted or
    // replaced by someone else is rewritten. A failure logs an error (the reason, a line break,
    // and where it failed); the live record is not touched and the next save tries again.
    static SaveResult LocalSaveGameData(const GameData& gameData,
                                        SaveTiming timing = SaveTiming::Now);

    // The exact file text for a record. The same record always gives the same text. A player
    // name longer than GameSettings::playerNameMaxLength is written cut to that length.
    static std::string ToText(const GameData& gameData);

    // The name a damaged file is moved to at time `now`: file + ".corrupt-" + the UTC time as
    // YYYYMMDDTHHMMSSZ, followed by "-2", "-3" ... when that name is taken
    // (engine::DamagedFile::AsidePathFor).
    static std::filesystem::path AsidePathFor(const std::filesystem::path& file, std::time_t now);
};

}  // namespace game
