// The gameplay scene as a first launch meets it, for the tests that play its levels through the
// bot, with the save file and the analytics journal to read afterwards.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "content/BuildList.h"
#include "content/levels/LevelTable.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/platform/DataFolder.h"
#include "engine/render/DrawList2D.h"
#include "engine/ui/UiSystem.h"
#include "game/ads/AdmobAdsController.h"
#include "game/analytics/FirebaseManager.h"
#include "game/level/GameplayController.h"
#include "game/state/GameDataManager.h"
#include "game/state/GameManager.h"
#include "sdk/firebase/FirebaseAnalytics.h"
#include "sdk/firebase/FirebaseApp.h"
#include "support/FirstLaunch.h"

namespace testsupport {

// A first launch (FirstLaunchTest), with Firebase made ready before the first level starts (so
// its started event is recorded).
class GameplaySliceTest : public FirstLaunchTest {
protected:
    // The session record as the level selection leaves it, then the gameplay scene, with
    // Firebase made ready first by a manager that survives the load (as the boot leaves it).
    void StartGameplay(game::GameMode mode, int levelIndex) {
        engine::GameObject::Create("Firebase")->AddComponent<game::FirebaseManager>();
        Run(1);
        sdk::firebase::FirebaseApp::JoinPendingChecks();
        Run(1);
        ASSERT_TRUE(game::FirebaseManager::isReady);
        game::GameManager::Instance().currentGameMode = mode;
        game::GameManager::Instance().selectedLevelIndex = levelIndex;
        engine::SceneManager::LoadScene("Gameplay");
        Run(2);
        ASSERT_NE(game::GameplayController::Instance.Get(), nullptr);
    }
    nlohmann::json SaveFile() const {
        std::ifstream in(Folder() / "GameData.json");
        EXPECT_TRUE(in.good()) << "no save file";
        return in.good() ? nlohmann::json::parse(in) : nlohmann::json::object();
    }
    // The level and rating events of the analytics journal, in order.
    std::vector<std::string> LevelEvents() const {
        std::vector<std::string> names;
        std::ifstream in(Folder() / sdk::firebase::FirebaseAnalytics::kFileName);
        for (std::string line; std::getline(in, line);) {
            const std::string name = nlohmann::json::parse(line).value("name", "");
            if (name.find("_level_") != std::string::npos ||
                name.find("_star_review_submitted") != std::string::npos)
                names.push_back(name);
        }
        return names;
    }
    // Rewards of the shipped levels, summed over every level file the level list names.
    static std::pair<int, int> FileRewards() {
        const std::filesystem::path list = content::LevelTable::DefaultPath();
        const nlohmann::json levels = nlohmann::json::parse(std::ifstream(list)).at("levels");
        int coins = 0, gems = 0;
        for (const char* mode : {"CAREER", "HIGHSCHOOL"})
            for (const nlohmann::json& name : levels.at(mode)) {
                std::ifstream in(list.parent_path() / name.get<std::string>());
                const nlohmann::json level = nlohmann::json::parse(in);
                coins += level.at("coinsReward").get<int>();
                gems += level.at("gemsReward").get<int>();
            }
        return {coins, gems};
    }
};

}  // namespace testsupport
