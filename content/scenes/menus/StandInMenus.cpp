// Stand-ins for the mode selection ("ModeSelection"), the wardrobe ("PlayerSelection") and the
// level selection ("LevelSelection") until those screens are built, so the front end can be
// walked from the consent to a level: each shows its title, the counters, a back button to the
// screen before it and a Next button ("NextButton") to the next scene of the chain. The level
// selection's Next plays the furthest open level of the session's mode.
#include <algorithm>
#include <string>

#include "content/BuildList.h"
#include "content/levels/LevelTable.h"
#include "content/prefabs/MenuKit.h"
#include "content/prefabs/SharedServices.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "game/screens/MenuScreen.h"
#include "game/state/GameDataManager.h"
#include "game/state/GameManager.h"

namespace content {
namespace {

using namespace engine;

// Takes the menu MREC of the previous screen's loading away, as the real screens do.
class StandInScreen final : public game::MenuScreen {
public:
    StandInScreen() : MenuScreen(3.0f, false) {}
    void Start() override { RemoveMenuMrec(); }
};

// The furthest open level of the session's mode, within the levels that mode has.
void ChooseFurthestOpenLevel() {
    game::GameManager& session = game::GameManager::Instance();
    const game::GameData& data = game::GameDataManager::Instance().gameData;
    const int open = session.currentGameMode == game::GameMode::CAREER
                         ? data.unlockedCareerModeLevels
                         : data.unlockedHighSchoolLevels;
    const int count = static_cast<int>(LevelTable::Defaults().Levels(session.currentGameMode).size());
    const int chosen = std::clamp(open - 1, 0, std::max(count - 1, 0));
    if (chosen != open - 1)
        Log::Error("Level selection: " + std::to_string(open) + " open levels saved for a mode of " +
                   std::to_string(count) + "; level " + std::to_string(chosen + 1) + " is played");
    session.selectedLevelIndex = chosen;
}

void BuildStandIn(const std::string& title, const std::string& previous, const std::string& next,
                  void (*beforeNext)() = nullptr) {
    BuildSharedServices();
    GameObject::Create("Main Camera")->AddComponent<Camera>()->clearColor =
        Color(0.55f, 0.72f, 0.98f);
    Canvas* canvas = menukit::MenuCanvas(title + " Canvas");
    Transform* root = &canvas->GetTransform();
    menukit::Backdrop(root, menukit::kSkyTop, menukit::kSkyBottom);
    Button* back = menukit::BackButton(root);
    const menukit::Counters money = menukit::CurrencyCounters(root);
    const game::GameData& data = game::GameDataManager::Instance().gameData;
    money.coins->text = std::to_string(data.coins);
    money.gems->text = std::to_string(data.gems);
    menukit::Title(root, title);
    menukit::Label(root, "ComingSoon", "This screen is on its way.", menukit::kBodySize,
                   {0.5f, 0.5f}, {0, 60}, {600, 80}, menukit::kSoftInk);
    Button* forward = menukit::BigButton(root, "NextButton", "Next", menukit::kGreen,
                                         {0.5f, 0.5f}, {0, -100});
    canvas->GetGameObject().AddComponent<StandInScreen>();
    back->onClick.AddPersistentListener([previous] { SceneManager::LoadScene(previous); });
    forward->onClick.AddPersistentListener([next, beforeNext] {
        if (beforeNext) beforeNext();
        SceneManager::LoadScene(next);
    });
}

}  // namespace

void BuildModeSelectionScene() {
    BuildStandIn("Choose a mode", "MainMenu", "PlayerSelection");
}

void BuildPlayerSelectionScene() {
    BuildStandIn("Dress up", "ModeSelection", "LevelSelection");
}

void BuildLevelSelectionScene() {
    BuildStandIn("Choose a level", "PlayerSelection", "Gameplay", ChooseFurthestOpenLevel);
}

}  // namespace content
