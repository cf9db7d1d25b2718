// The stand-in for the main menu until it is built: "MainMenu" shows a title and two buttons,
// "Career" and "High School", that pick the mode, select its furthest open level (at most its
// last level) and load "Gameplay".
#include <algorithm>
#include <string>

#include "content/BuildList.h"
#include "content/levels/LevelTable.h"
#include "content/prefabs/MenuKit.h"
#include "content/prefabs/SharedServices.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/ui/UiFactory.h"
#include "game/state/GameDataManager.h"
#include "game/state/GameManager.h"

namespace content {
namespace {

using namespace engine;

// The level a mode's button starts: the furthest open one, within the levels the scene has.
int FurthestOpenLevel(game::GameMode mode) {
    const game::GameData& data = game::GameDataManager::Instance().gameData;
    const int open = mode == game::GameMode::CAREER ? data.unlockedCareerModeLevels
                                                    : data.unlockedHighSchoolLevels;
    const int count = static_cast<int>(LevelTable::Defaults().Levels(mode).size());
    return std::clamp(open - 1, 0, std::max(count - 1, 0));
}

void StartMode(game::GameMode mode) {
    game::GameManager& session = game::GameManager::Instance();
    session.currentGameMode = mode;
    session.selectedLevelIndex = FurthestOpenLevel(mode);
    SceneManager::LoadScene("Gameplay");
}

void BuildMenu(const std::string& title, Color background) {
    BuildSharedServices();
    GameObject* cameraObject = GameObject::Create("Main Camera");
    cameraObject->AddComponent<Camera>()->clearColor = background;
    Canvas* canvas = menukit::MenuCanvas("Menu Canvas");
    Transform* root = &canvas->GetTransform();
    menukit::Backdrop(root, menukit::kSkyTop, menukit::kSkyBottom);
    menukit::BackButton(root);
    const menukit::Counters money = menukit::CurrencyCounters(root);
    const game::GameData& data = game::GameDataManager::Instance().gameData;
    money.coins->text = std::to_string(data.coins);
    money.gems->text = std::to_string(data.gems);
    menukit::Title(root, title);
    struct Choice {
        const char* name;
        const char* label;
        game::GameMode mode;
        Color colour;
        float y;
    };
    const Choice choices[] = {
        {"Career", "Career", game::GameMode::CAREER, menukit::kBlue, 60},
        {"HighSchool", "High School", game::GameMode::HIGHSCHOOL, menukit::kPink, -100},
    };
    for (const Choice& c : choices) {
        Button* button =
            menukit::BigButton(root, c.name, c.label, c.colour, {0.5f, 0.5f}, {0, c.y});
        const game::GameMode mode = c.mode;
        button->onClick.AddPersistentListener([mode] { StartMode(mode); });
    }
}

}  // namespace

void BuildMainMenuScene() {
    BuildMenu("School Day", Color(0.55f, 0.4f, 0.75f));
}

}  // namespace content
