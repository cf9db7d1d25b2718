// The level lists of the gameplay scene, built from the level table, and the scene-wide pieces
// the level controller takes beside them.
#include "content/scenes/gameplay/Levels.h"

#include <string>
#include <vector>

#include "content/prefabs/Primitives.h"
#include "content/scenes/gameplay/LevelBuilder.h"
#include "engine/render/ProceduralTextures.h"
#include "game/level/GameplayController.h"
#include "game/state/GameManager.h"

namespace content::gameplay {
namespace {

using namespace engine;

// The career nameplate on the corridor's west wall, shown only in CAREER.
GameObject* BuildCareerBanner() {
    GameObject* banner = GameObject::Create("CareerBanner");
    Transform* t = &banner->GetTransform();
    const float x = -kCorridorHalfLength + 0.05f;
    Shape("Banner", PrimitiveType::Box, {x, 1.7f, 0}, {0.04f, 1.3f, 2.4f},
          Tiled(MakeStripesTexture(Color(0.3f, 0.35f, 0.7f), Color(0.99f, 0.82f, 0.4f), 6, true),
                {1, 1}),
          t);
    Shape("Star", PrimitiveType::Sphere, {x + 0.05f, 1.75f, 0}, {0.06f, 0.55f, 0.55f},
          Glowing(Color(1.0f, 0.9f, 0.4f), 0.5f), t);
    return banner;
}

}  // namespace

void BuildLevels(game::GameplayController& controller, const LevelTable& table,
                 const School& school, const GameplayScreen& screen) {
    Transform* seat = &GameObject::Create("SitPosition")->GetTransform();
    seat->SetPosition(kSeatChair);
    controller.sitPos = seat;
    controller.levelObject = BuildCareerBanner();
    controller.levelFailReasons = table.levelFailReasons;

    LevelScene scene;
    scene.env = school.env;
    scene.offerButton = screen.hairVideoButton;
    scene.controller = &controller;
    scene.seat = seat;
    scene.quizPanel = screen.quiz;
    scene.debatePanel = screen.debate;
    for (const LevelDefinition& level : table.career)
        controller.careerModeLevels.push_back(BuildLevel(level, scene));
    for (const LevelDefinition& level : table.highSchool)
        controller.highSchoolModeLevels.push_back(BuildLevel(level, scene));

    // The objective panel's heading names the level this scene is started for.
    const game::GameManager& session = game::GameManager::Instance();
    const std::vector<LevelDefinition>& list = table.Levels(session.currentGameMode);
    if (screen.objectiveTitle != nullptr && !list.empty()) {
        const int index = session.selectedLevelIndex >= 0 &&
                                  session.selectedLevelIndex < static_cast<int>(list.size())
                              ? session.selectedLevelIndex
                              : 0;
        screen.objectiveTitle->text =
            "Level " + std::to_string(index + 1) + ": " + list[static_cast<size_t>(index)].title;
    }
}

}  // namespace content::gameplay
