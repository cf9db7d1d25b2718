// The designer-editable part of the gameplay scene's levels, read from
// "content/levels/levels.json": per level its mode, title, objective text, rewards, timer and
// outfit settings, and the failure reasons of every level. The geometry, items and cutscenes of
// each level stay in code; the n-th entry of a mode in the file describes the n-th level of that
// mode the scene builds.
//
// Reading never fails: a missing or unreadable file, a syntax error or any other error of the
// JSON reader (a number beyond its range such as 1e999), or a field that is missing,
// of the wrong type or out of range logs an error naming the file and the field and keeps the
// built-in default of just that field, so one typo never costs more than the value it touched.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "game/state/GameManager.h"

namespace content {

struct LevelText {
    game::GameMode mode = game::GameMode::CAREER;
    std::string title;
    std::string levelObjText;
    int coinsReward = 0;
    int gemsReward = 0;
    bool isTimeBased = false;
    float timeInMinutes = 0;
    bool showDressChangePanel = false;
    int dressToEquip = 0;
    bool isHighSchoolLevel = false;
    int startingDress = 0;

    bool operator==(const LevelText&) const = default;
};

struct LevelTable {
    // Dress numbers run 0..MaxDressNumber; school outfits 0..MaxSchoolOutfit.
    static constexpr int MaxDressNumber = 7;
    static constexpr int MaxSchoolOutfit = 2;

    std::vector<LevelText> career;
    std::vector<LevelText> highSchool;
    // Indexed by the reason number a failure gives; 0 is the timer's.
    std::vector<std::string> levelFailReasons;

    // The levels the scene builds, with their shipped texts.
    static LevelTable Defaults();
    // Defaults() with the file's values laid over them, field by field.
    static LevelTable Load(const std::filesystem::path& file);
    // The same from text already read; `fileName` names the source in error lines.
    static LevelTable Parse(std::string_view text, std::string_view fileName);
    // "levels/levels.json" in the content folder (engine/platform/ContentFolder.h).
    static std::filesystem::path DefaultPath();

    // The level list of `mode` (empty for ENEMY).
    const std::vector<LevelText>& Levels(game::GameMode mode) const;
};

}  // namespace content
