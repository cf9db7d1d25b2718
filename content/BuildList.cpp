#include "content/BuildList.h"

#include "engine/core/Scene.h"

namespace content {

void RegisterBuildList() {
    engine::SceneManager::ClearBuildList();
    engine::SceneManager::AddToBuildList("Boot", BuildBootScene);
    engine::SceneManager::AddToBuildList("Gallery", BuildGalleryScene);
    engine::SceneManager::AddToBuildList("Playground", BuildPlaygroundScene);
    engine::SceneManager::AddToBuildList("AdsTest", BuildAdsTestScene);
}

}  // namespace content
