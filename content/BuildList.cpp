#include "content/BuildList.h"

#include "engine/core/Scene.h"

namespace content {

void RegisterBuildList() {
    engine::SceneManager::ClearBuildList();
    engine::SceneManager::AddToBuildList("Boot", BuildBootScene);
    engine::SceneManager::AddToBuildList("Gallery", BuildGalleryScene);
    engine::SceneManager::AddToBuildList("Playground", BuildPlaygroundScene);
    engine::SceneManager::AddToBuildList("AdsTest", BuildAdsTestScene);
    engine::SceneManager::AddToBuildList("Gameplay", BuildGameplayScene);
    engine::SceneManager::AddToBuildList("MainMenu", BuildMainMenuScene);
    engine::SceneManager::AddToBuildList("ModeSelection", BuildModeSelectionScene);
    engine::SceneManager::AddToBuildList("PlayerSelection", BuildPlayerSelectionScene);
    engine::SceneManager::AddToBuildList("LevelSelection", BuildLevelSelectionScene);
}

}  // namespace content
