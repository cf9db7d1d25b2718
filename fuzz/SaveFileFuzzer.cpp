// The save reader (GameDataFileHandler::Parse) on any text. It never throws or crashes, and a
// record it accepts survives a round trip: the text the game writes for it reads back as the
// same record, without a single complaint in the log, and writes the same text again.
#include <string>

#include "FuzzSupport.h"
#include "engine/core/Log.h"
#include "game/state/GameDataFileHandler.h"

using game::GameDataFileHandler;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const GameDataFileHandler::ParseResult first =
        GameDataFileHandler::Parse(fuzz::AsText(data, size), "fuzz input");
    fuzz::Check(first.data.has_value() == (first.status == GameDataFileHandler::ReadStatus::Loaded),
                "a record comes with Loaded and only with it");
    if (!first.data) return 0;
    const game::GameData& record = *first.data;
    fuzz::Check(
        record.gameSettings.playerName.size() <= 4 * game::GameSettings::playerNameMaxLength,
        "the player name is cut on reading");

    const std::string written = GameDataFileHandler::ToText(record);
    engine::LogCapture log;
    const GameDataFileHandler::ParseResult again = GameDataFileHandler::Parse(written, "written");
    fuzz::Check(again.status == GameDataFileHandler::ReadStatus::Loaded && again.data,
                "the text written for an accepted record loads");
    fuzz::Check(*again.data == record, "the written record reads back equal");
    fuzz::Check(log.Entries().empty(), "the written record reads back without a log line");
    fuzz::Check(GameDataFileHandler::ToText(*again.data) == written,
                "the record read back writes the same text");
    return 0;
}
