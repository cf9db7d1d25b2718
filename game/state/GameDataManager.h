// The one live save record of the process. Every screen changes fields of
// GameDataManager::Instance().gameData in place and then calls SaveProgress(); nothing is saved
// implicitly. Main thread only.
#pragma once

#include <memory>

#include "game/Common.h"
#include "game/state/GameData.h"
#include "game/state/GameDataFileHandler.h"

namespace game {

class GameDataManager {
public:
    // The manager, created on first use with the record loaded from the file (LoadProgress).
    static GameDataManager& Instance();
    // Forgets the instance, so the next Instance() loads again from the data folder of that
    // moment. For tests that use a fresh data folder each, and for a --data-dir given after
    // the record was first used; references to the old gameData dangle afterwards.
    static void ResetForTests();

    GameData gameData;

    // Writes the live record to the file at once and hands the file to
    // FileSyncer::Shared() to be made durable. Failures are logged; the record stays as it is.
    // A player name longer than GameSettings::playerNameMaxLength is cut in the live record
    // first, with one warning. Does nothing while the file is held (SavesHeld).
    void SaveProgress();
    // The same, for saves made often in play (every footstep): the record becomes text here
    // (about a microsecond) and FileWriter::Shared() writes it off the main thread, a newer
    // text replacing one still waiting. A crash may lose that one waiting text; the file is
    // whole at every moment and never goes back to an older text. The application flushes the
    // writer before it pauses or quits.
    void SaveProgressInBackground();
    // Replaces the live record with the file's record. When there is none (no file, a null
    // record, a damaged file that was moved aside) the defaults are used and written at once.
    // A damaged file that could not be moved aside is not overwritten here: the defaults are
    // used and the file is replaced by the next SaveProgress. A file that could not be opened
    // or read is never overwritten: the defaults are played with and no save of this run
    // touches the file (SavesHeld). The record's vectors stay the same objects, so references
    // the wardrobe screens hold stay valid.
    void LoadProgress();
    // True after a load found a file it could not read: saves are skipped so as not to
    // replace what may be the player's progress.
    bool SavesHeld() const { return savesHeld_; }

private:
    GameDataManager() = default;
    void Save(GameDataFileHandler::SaveTiming timing);

    bool savesHeld_ = false;
};

}  // namespace game
