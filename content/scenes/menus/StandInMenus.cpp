// The stand-in for the wardrobe ("PlayerSelection") until that screen is built, so the front
// end can be walked from the consent to a level: it shows its title, the counters, a back
// button to the mode selection and a Next button ("NextButton") to the level selection.
#include <string>

#include "content/BuildList.h"
#include "content/prefabs/MenuKit.h"
#include "content/prefabs/SharedServices.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "game/screens/MenuScreen.h"
#include "game/state/GameDataManager.h"

namespace content {
namespace {

using namespace engine;

// Takes the menu MREC of the previous screen's loading away, as the real screens do.
class StandInScreen final : public game::MenuScreen {
public:
    StandInScreen() : MenuScreen(3.0f, false) {}
    void Start() override { RemoveMenuMrec(); }
};

void BuildStandIn(const std::string& title, const std::string& previous, const std::string& next) {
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
    Button* forward =
        menukit::BigButton(root, "NextButton", "Next", menukit::kGreen, {0.5f, 0.5f}, {0, -100});
    canvas->GetGameObject().AddComponent<StandInScreen>();
    back->onClick.AddPersistentListener([previous] { SceneManager::LoadScene(previous); });
    forward->onClick.AddPersistentListener([next] { SceneManager::LoadScene(next); });
}

}  // namespace

void BuildPlayerSelectionScene() {
    BuildStandIn("Dress up", "ModeSelection", "LevelSelection");
}

}  // namespace content
