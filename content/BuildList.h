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
// Placeholders of the menu screens (MenuScenes.cpp).
void BuildMainMenuScene();
void BuildModeSelectionScene();
void BuildLevelSelectionScene();
// The wardrobe (PlayerSelectionScene.cpp).
void BuildPlayerSelectionScene();

}  // namespace content
