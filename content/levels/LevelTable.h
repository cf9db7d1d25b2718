// The level list of the game, "content/levels/levels.json": for each mode the files of its
// levels in the order they are played, and the failure reasons of every level; each level file
// (LevelFile.h) holds the whole level. The front end counts and titles a mode's levels from
// here (Levels(mode)), the gameplay scene builds them.
//
// Reading never fails and never throws. A problem is logged as an error naming the file (and,
// in a level file, the level and the field). A level file that is refused ends its mode's list
// there: the levels before it are played, it and the ones after it are not, so every level
// keeps its number (its place in the saved progress, its analytics events and the finish the
// level controller gives that place). A missing or unreadable list has no levels at all.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "content/levels/LevelDefinition.h"
#include "content/levels/LevelFile.h"
#include "game/state/GameManager.h"

namespace content {

struct LevelTable {
    static constexpr int MaxDressNumber = kMaxDressNumber;
    static constexpr int MaxSchoolOutfit = kMaxSchoolOutfit;
    // The failure reasons the game gives: 0 the timer's, 1 out of energy, 2 a wrong answer.
    static constexpr size_t FailReasonCount = 3;

    std::vector<LevelDefinition> career;
    std::vector<LevelDefinition> highSchool;
    // Indexed by the reason number a failure gives; at least FailReasonCount.
    std::vector<std::string> levelFailReasons;

    // The shipped levels: Load(DefaultPath()), read afresh on every call.
    static LevelTable Defaults();
    // The list in `file` and every level file it names.
    static LevelTable Load(const std::filesystem::path& file);
    // The same from the list's text already read; `fileName` names the list in error lines, and
    // the level files it names are read from the folder it is in.
    static LevelTable Parse(std::string_view text, std::string_view fileName);
    // "levels/levels.json" in the content folder (engine/platform/ContentFolder.h), and in
    // another content folder.
    static std::filesystem::path DefaultPath();
    static std::filesystem::path PathIn(const std::filesystem::path& contentFolder);

    // The levels of `mode` in play order (empty for ENEMY).
    const std::vector<LevelDefinition>& Levels(game::GameMode mode) const;
};

}  // namespace content
