// One level's authored description: its content root, where the character stands, its
// cutscenes, its timer, rewards and objective, and the outfit it asks for. The scene builds one
// per level into the level controller's lists; the controller copies the chosen one whole into
// `currentLevelRef` when the level starts.
#pragma once

#include <string>

#include "engine/anim/Cutscene.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/Common.h"

namespace game {

struct LevelInfo {
    // Root of the level's content: kept for the current level, destroyed for all others.
    Ref<GameObject> levelObject;
    // Where the character is spawned and where gameplay begins.
    Ref<Transform> spawnPosition;
    // Optional: where the character stands while the start cutscene plays.
    Ref<Transform> startCutscenePosition;
    // Where the character is put for the finish cutscene.
    Ref<Transform> finishCutscenePosition;
    // The level's interactive items: shown once the start cutscene has ended, hidden at
    // completion.
    Ref<GameObject> levelItems;
    // Optional cutscenes. The alternative finish plays instead of the finish when the level
    // offered a dress and the character does not wear it.
    Ref<CutscenePlayer> startCutscene;
    Ref<CutscenePlayer> finishCutscene;
    Ref<CutscenePlayer> alternativeFinishCutscene;
    bool isTimeBased = false;
    float timeInMinutes = 0;
    int coinsReward = 0;
    int gemsReward = 0;
    std::string levelObjText;
    // The level opens the dress-change panel at start and expects dress `dressToEquip`.
    bool showDressChangePanel = false;
    int dressToEquip = 0;
    // The character wears school outfit `startingDress` in this level.
    bool isHighSchoolLevel = false;
    int startingDress = 0;
    // Optional: where the carry code puts a held prop down.
    Ref<Transform> itemPlacementPos;
};

}  // namespace game
