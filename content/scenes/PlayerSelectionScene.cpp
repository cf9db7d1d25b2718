// "PlayerSelection": the wardrobe between the mode selection and the level selection. The
// character stands on a turntable in a small dressing room; the dress, hair and glasses screens
// sell what she does not own yet, at the prices of content/wardrobe/wardrobe.json. The glasses
// screen's Play goes on to "LevelSelection", the back button to "ModeSelection". The shop
// button beside Back opens the store, whose videos pay onto the wardrobe's counters at once.
#include "content/BuildList.h"
#include "content/prefabs/AdServices.h"
#include "content/prefabs/MenuKit.h"
#include "content/prefabs/SharedServices.h"
#include "content/prefabs/StorePanel.h"
#include "content/scenes/wardrobe/WardrobeScreen.h"
#include "content/wardrobe/WardrobeOffers.h"
#include "engine/render/RenderSettings.h"
#include "game/screens/DressHairSelection.h"
#include "game/screens/Store.h"

namespace content {

void BuildPlayerSelectionScene() {
    BuildSharedServices();
    // Made by the splash already; a wardrobe opened on its own (--scene) gets its own, so its
    // videos and loading screen ads have their services.
    BuildAdServices();
    engine::RenderSettings::ambientLight = {0.52f, 0.48f, 0.56f, 1.0f};
    engine::RenderSettings::fog = false;

    engine::Canvas* canvas = menukit::MenuCanvas("PlayerSelectionCanvas");
    const wardrobe::WardrobeParts parts = wardrobe::BuildWardrobe(
        &canvas->GetTransform(), WardrobeOffers::Load(WardrobeOffers::DefaultPath()));
    game::DressHairSelection* selection = parts.selection;
    selection->nextSceneName = "LevelSelection";
    selection->previousSceneName = "ModeSelection";
    engine::Ref<game::DressHairSelection> self = selection;
    parts.finish->onClick.AddPersistentListener([self] {
        if (game::DressHairSelection* s = self.Get()) s->NextScene();
    });
    parts.back->onClick.AddPersistentListener([self] {
        if (game::DressHairSelection* s = self.Get()) s->BackBtnClick();
    });

    // Over the wardrobe's screens and under its loading screen; the shop button in the top bar
    // beside Back, its middle level with it.
    engine::Transform* root = &parts.screen->GetTransform();
    engine::GameObject* store = BuildStorePanel(root);
    StoreButton(root, store, {0, 1}, {132, -(menukit::AdBand(*canvas) + 4)});
    menukit::BringToFront(selection->loadingScreen.Get());
    store->GetComponent<game::Store>()->onCurrencyChanged.AddPersistentListener([self] {
        if (game::DressHairSelection* s = self.Get()) s->UpdateAvailableCoins();
    });
}

}  // namespace content
