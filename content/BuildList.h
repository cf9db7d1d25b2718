// The game's build list: every scene, in build-index order, with the function that builds it.
#pragma once

namespace content {

// Registers every scene with the scene manager. Idempotent: clears the list first.
void RegisterBuildList();

// Scene builders, one per scene file.
void BuildConsentScene();
void BuildSplashScene();
void BuildMainMenuScene();
// The mode selection (ModeSelectionScene.cpp), the wardrobe (PlayerSelectionScene.cpp) and
// the level selection (LevelSelectionScene.cpp).
void BuildModeSelectionScene();
void BuildPlayerSelectionScene();
void BuildLevelSelectionScene();
void BuildGameplayScene();
void BuildGalleryScene();
void BuildPlaygroundScene();
void BuildAdsTestScene();
// The developer scene of the dialogue system (DialogueTestScene.cpp).
void BuildDialogueTestScene();

}  // namespace content
