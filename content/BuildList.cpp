/*
 * Fills the scene manager's list with pairs of scene name and builder function. A scene's build
 * index follows from its position in these calls: "Consent" is 0, "SplashScreen" 1 and "Gameplay"
 * 6. The developer scenes come last, so adding or removing one there leaves the game's own indexes
 * unchanged.
 */
#include "content/BuildList.h"

#include "engine/core/Scene.h"

namespace content {

void RegisterBuildList() {
    // Drops scenes a caller registered itself too, so extra ones, such as a benchmark's "Empty",
    // must be added after this call.
    engine::SceneManager::ClearBuildList();
    // The front door first: the connectivity retry restarts the boot from build index 0.
    engine::SceneManager::AddToBuildList("Consent", BuildConsentScene);
    engine::SceneManager::AddToBuildList("SplashScreen", BuildSplashScene);
    engine::SceneManager::AddToBuildList("MainMenu", BuildMainMenuScene);
    engine::SceneManager::AddToBuildList("ModeSelection", BuildModeSelectionScene);
    engine::SceneManager::AddToBuildList("PlayerSelection", BuildPlayerSelectionScene);
    engine::SceneManager::AddToBuildList("LevelSelection", BuildLevelSelectionScene);
    engine::SceneManager::AddToBuildList("Gameplay", BuildGameplayScene);
    // Developer scenes.
    engine::SceneManager::AddToBuildList("Gallery", BuildGalleryScene);
    engine::SceneManager::AddToBuildList("Playground", BuildPlaygroundScene);
    engine::SceneManager::AddToBuildList("AdsTest", BuildAdsTestScene);
    engine::SceneManager::AddToBuildList("DialogueTest", BuildDialogueTestScene);
}

}  // namespace content
