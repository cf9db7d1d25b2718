// The game's build list: every scene, in build-index order, with the function that builds it.
#pragma once

namespace content {

// Registers every scene with the scene manager. Idempotent: clears the list first.
void RegisterBuildList();

// Scene builders, one per scene file.
void BuildBootScene();
void BuildGalleryScene();
void BuildPlaygroundScene();
void BuildAdsTestScene();
void BuildGameplayScene();
// Placeholder of the main menu (MenuScenes.cpp).
void BuildMainMenuScene();
// The mode and level selection screens (ModeSelectionScene.cpp, LevelSelectionScene.cpp).
void BuildModeSelectionScene();
void BuildLevelSelectionScene();

}  // namespace content
