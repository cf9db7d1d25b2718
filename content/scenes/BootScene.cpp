// The first scene of the build until the menus exist: it starts the ad-mediation controller,
// opens the save record (creating "GameData.json" on the first run of a fresh data folder),
// reports what it holds, and goes on to the gameplay scene, which plays the session's mode and
// level (--mode, --level).
#include "content/BuildList.h"
#include "content/prefabs/AdServices.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "game/analytics/FirebaseManager.h"
#include "game/analytics/PreemptANRs.h"
#include "game/state/GameDataManager.h"

namespace content {
namespace {

class SaveRecordReport final : public engine::Component {
public:
    std::string nextSceneName = "Gameplay";

    void Start() override {
        const game::GameData& data = game::GameDataManager::Instance().gameData;
        engine::Log::Info(
            "Save record: " + std::to_string(data.coins) + " coins, " + std::to_string(data.gems) +
            " gems, career levels open " + std::to_string(data.unlockedCareerModeLevels) +
            ", high school levels open " + std::to_string(data.unlockedHighSchoolLevels));
        engine::SceneManager::LoadScene(nextSceneName);
    }
};

}  // namespace

void BuildBootScene() {
    // Analytics and the stall watchdog start with the game and survive every scene load.
    engine::GameObject* analytics = engine::GameObject::Create("Analytics");
    analytics->AddComponent<game::FirebaseManager>();
    analytics->AddComponent<game::PreemptANRs>();
    // The mediation controller's start-up (with its configuration fetch) belongs before play,
    // and the MAX manager reads the ad switch it decides.
    BuildMediationController();
    engine::GameObject::Create("Save Record")->AddComponent<SaveRecordReport>();
}

}  // namespace content
