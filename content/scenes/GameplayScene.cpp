// "Gameplay": the school with every level of both modes, the level controller that plays the
// session's chosen one, the player character's templates, the follow camera and the gameplay
// screen. The levels are built from the level files content/levels/levels.json lists.
#include "content/BuildList.h"
#include "content/levels/LevelTable.h"
#include "content/prefabs/AdServices.h"
#include "content/prefabs/DialoguePanel.h"
#include "content/prefabs/FrontEndServices.h"
#include "content/prefabs/SharedServices.h"
#include "content/scenes/gameplay/GameplayScreen.h"
#include "content/scenes/gameplay/Levels.h"
#include "content/scenes/gameplay/PlayerPrefab.h"
#include "content/scenes/gameplay/School.h"
#include "engine/core/GameObject.h"
#include "game/level/GameplayController.h"
#include "game/services/ScreenFader.h"

namespace content {

void BuildGameplayScene() {
    using namespace gameplay;
    BuildSharedServices();
    // The level controller fades the level in from dark when it starts, on the frame after this
    // one; the screen is dark already for the frame the scene is built in, which would otherwise
    // show the school from the unplaced camera before the level has set anything up.
    if (game::ScreenFader* fader = game::ScreenFader::Instance.Get())
        fader->DoFade(1, 1, 0, nullptr, false);
    // Made by the front end already; a level started straight away (--mode, --level, --scene)
    // gets its own.
    BuildAnalytics();
    BuildAdServices();
    const School school = BuildSchool();
    engine::Camera* camera = BuildPlayerCamera();
    const GameplayScreen screen = BuildGameplayScreen();
    // The scripted dialogues' system and panel; a level brings its speakers. Drawn under the
    // gameplay screen, so its panels (pause, the end screens) cover an open dialogue.
    BuildDialogueUi({}, -1);
    BuildRateUsDialog();

    auto* controller =
        engine::GameObject::Create("GameplayController")->AddComponent<game::GameplayController>();
    controller->env = school.env;
    controller->playerCamera = camera;
    PlayerTemplates templates = MakePlayerTemplates(camera);
    controller->highSchoolGirl = templates.highSchoolGirl;
    controller->playersPrefabs = templates.playersPrefabs;
    controller->nextSceneName = "Gameplay";
    WireGameplayScreen(*controller, screen);
    BuildLevels(*controller, LevelTable::Load(LevelTable::DefaultPath()), school, screen);
}

}  // namespace content
