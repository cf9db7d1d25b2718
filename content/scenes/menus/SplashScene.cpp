// "SplashScreen": the game's title over the loading bar while the first ads start. The ad
// services are built here, so the mediation controller's start-up (its configuration fetch
// included) runs on the splash, before any menu and never during a level; the connectivity
// watcher checks the network here too.
#include "content/BuildList.h"
#include "content/prefabs/AdServices.h"
#include "content/prefabs/FrontEndServices.h"
#include "content/prefabs/MenuKit.h"
#include "content/prefabs/MenuPictures.h"
#include "content/prefabs/Primitives.h"
#include "content/prefabs/SharedServices.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/UiFactory.h"
#include "game/screens/SplashScreen.h"

namespace content {

using namespace engine;

void BuildSplashScene() {
    BuildSharedServices();
    BuildAdServices();
    BuildExtraBanner();
    BuildConnectivityWatcher();
    GameObject::Create("Main Camera")->AddComponent<Camera>()->clearColor =
        Color(0.5f, 0.36f, 0.78f);

    Canvas* canvas = menukit::MenuCanvas("SplashCanvas");
    Transform* root = &canvas->GetTransform();
    const menukit::LoadingScreen loading = menukit::BuildLoadingScreen(root);
    loading.loadingScreen->SetActive(true);
    // A framed picture of the school above the title.
    // Portrait like the picture, so the school keeps its shape.
    const Vector2 frame{300, 520};
    Image* card = UiFactory::CreateImage(&loading.loadingScreen->GetTransform(), "SplashPicture",
                                         Color(1, 1, 1, 0.95f));
    menukit::SetRoundedFace(*card, frame, 28);
    card->raycastTarget = false;
    UiFactory::RectOf(*card).Place({0.5f, 1}, {0, -130}, frame);
    Image* picture = UiFactory::CreateImage(&card->GetTransform(), "Picture");
    picture->sprite = MenuPictures().front();
    picture->raycastTarget = false;
    UiFactory::RectOf(*picture).Place({0.5f, 0.5f}, {0, 2}, frame - Vector2{20, 30});
    // The game's title under the picture.
    if (GameObject* title = FindDeep(*root, "LoadingGameTitle"))
        title->GetComponent<RectTransform>()->anchoredPosition = {0, -95};

    auto* splash = canvas->GetGameObject().AddComponent<game::SplashScreen>();
    splash->nextSceneName = "MainMenu";
    splash->loadingBar = loading.loadingBarFg;
    splash->loadingPercentage = loading.loadingPercentageText;
}

}  // namespace content
