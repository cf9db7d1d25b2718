// "MainMenu": the painted pictures of the school day cross-fading behind the title, the coin and
// gem counters, Play, a video for free coins, and the rate, more-apps and privacy links; Escape
// asks whether to quit, unless a panel is open, which the key closes. The Shop button opens the
// store (a video paid there shows on the menu's counters at once), the gear the settings.
#include "content/BuildList.h"
#include "content/menus/MenuLinks.h"
#include "content/prefabs/AdServices.h"
#include "content/prefabs/FrontEndServices.h"
#include "content/prefabs/MenuKit.h"
#include "content/prefabs/MenuPictures.h"
#include "content/prefabs/SettingsPanel.h"
#include "content/prefabs/SharedServices.h"
#include "content/prefabs/StorePanel.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/UiFactory.h"
#include "game/screens/BackgroundChanger.h"
#include "game/screens/MainMenu.h"
#include "game/screens/Store.h"

namespace content {

using namespace engine;

namespace {

// Coins the free-coins video pays.
constexpr int kVideoCoins = 100;

void BuildSlideshow(Canvas& canvas, Transform* root) {
    RectTransform* holder = UiFactory::CreateRect(root, "Slideshow");
    holder->FillParent();
    // The pictures share one size, so both images take the first one's.
    Transform* slides = &holder->GetTransform();
    Image* first = menukit::PictureBackdrop(canvas, slides, MenuPictures().front(), "BackgroundA");
    Image* second = menukit::PictureBackdrop(canvas, slides, MenuPictures().front(), "BackgroundB");
    auto* slideshow = holder->GetGameObject().AddComponent<game::BackgroundChanger>();
    slideshow->currentImage = first;
    slideshow->nextImage = second;
    slideshow->bgSprites = MenuPictures();
    slideshow->changeDelay = 4.0f;
    slideshow->fadeDuration = 0.8f;
    // The buttons read better over a darker foot of the picture.
    Image* shade = UiFactory::CreateImage(root, "Shade");
    shade->sprite =
        menukit::GradientTexture(Color(0.2f, 0.1f, 0.3f, 0), Color(0.2f, 0.1f, 0.3f, 0.55f));
    shade->raycastTarget = false;
    RectTransform& shadeRect = UiFactory::RectOf(*shade);
    shadeRect.FillParent();
    shadeRect.anchorMax = {1, 0.6f};
}

}  // namespace

void BuildMainMenuScene() {
    BuildSharedServices();
    // Made by the splash already; a main menu opened on its own (--scene) gets its own.
    BuildAdServices();
    BuildConnectivityWatcher();
    GameObject::Create("Main Camera")->AddComponent<Camera>()->clearColor =
        Color(0.55f, 0.72f, 0.98f);

    Canvas* canvas = menukit::MenuCanvas("MainMenuCanvas");
    Transform* root = &canvas->GetTransform();
    const float band = menukit::AdBand(*canvas);
    BuildSlideshow(*canvas, root);
    const menukit::Counters money = menukit::CurrencyCounters(root);
    menukit::Title(root, "School Day");

    Button* play = menukit::BigButton(root, "PlayButton", "Play", menukit::kGreen, {0.5f, 0},
                                      {0, band + 370}, {460, 140}, menukit::kTitleSize);
    Button* coins = menukit::BigButton(root, "FreeCoinsButton",
                                       "\u25B6  +" + std::to_string(kVideoCoins) + " coins",
                                       menukit::kYellow, {0.5f, 0}, {0, band + 250}, {460, 100});
    // The store under Play.
    Button* shop = menukit::BigButton(root, "StoreButton", "Shop", menukit::kBlue, {0.5f, 0},
                                      {0, band + 130}, {460, 100});

    struct Link {
        const char* name;
        const char* text;
        float x;
    };
    Button* links[3] = {};
    const Link row[] = {{"RateUsButton", "Rate us", -224},
                        {"MoreAppsButton", "More apps", 0},
                        {"PrivacyButton", "Privacy", 224}};
    for (int i = 0; i < 3; ++i)
        links[i] = menukit::BigButton(root, row[i].name, row[i].text, menukit::kPurple, {0.5f, 0},
                                      {row[i].x, band + 16}, {208, 76}, menukit::kSmallSize);

    // Over the menu's controls, under the loading screen.
    GameObject* store = BuildStorePanel(root);
    OpensStore(*shop, store);
    // The gear at the top bar's left, where other screens have Back, its middle level with the
    // counters'.
    GameObject* settings = BuildSettingsPanel(root);
    SettingsButton(root, settings, {0, 1}, {24, -(band + 4)});
    // The open store covers the gear too.
    menukit::BringToFront(store);

    const menukit::LoadingScreen loading = menukit::BuildLoadingScreen(root);

    auto* menu = canvas->GetGameObject().AddComponent<game::MainMenu>();
    menu->nextSceneName = "ModeSelection";
    menu->moreAppsUrl = MenuLinks::Current().moreApps;
    menu->privacyUrl = MenuLinks::Current().privacyPolicy;
    menu->availableCoins = money.coins;
    menu->availableGems = money.gems;
    menu->loadingScreen = loading.loadingScreen;
    menu->loadingBarFg = loading.loadingBarFg;
    menu->loadingPercentageText = loading.loadingPercentageText;

    Ref<game::MainMenu> self = menu;
    auto bind = [self](Button* button, auto action) {
        button->onClick.AddPersistentListener([self, action] {
            if (game::MainMenu* m = self.Get()) action(*m);
        });
    };
    bind(play, [](game::MainMenu& m) { m.PlayBtnClick(); });
    bind(coins, [](game::MainMenu& m) { m.WatchVideoGetCoins(kVideoCoins); });
    bind(links[0], [](game::MainMenu& m) { m.RateUsBtnClick(); });
    bind(links[1], [](game::MainMenu& m) { m.MoreAppsBtnClick(); });
    bind(links[2], [](game::MainMenu& m) { m.PrivacyBtnClick(); });
    store->GetComponent<game::Store>()->onCurrencyChanged.AddPersistentListener([self] {
        if (game::MainMenu* m = self.Get()) m->UpdateAvailableCoins();
    });
}

}  // namespace content
