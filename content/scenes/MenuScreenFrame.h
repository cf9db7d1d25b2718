// The frame the menu screens' scenes share, so each scene builds only what is its own: the
// shared services, a camera, the menu canvas on the sky backdrop with the screen's component on
// it, the back button calling the component's BackBtnClick, the coin and gem counters and the
// title; and, built last so it covers everything, the shared loading screen handed to the
// component.
//
//   auto frame = BuildMenuScreenFrame<game::LevelSelection>("LevelSelectionCanvas", "Choose a
//   level"); frame.screen->availableCoinsText = frame.counters.coins;
//   ... the screen's own controls on frame.root ...
//   AttachLoadingScreen(*frame.screen, frame.root);
#pragma once

#include <string>

#include "content/prefabs/MenuKit.h"
#include "content/prefabs/SharedServices.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "game/screens/MenuScreen.h"

namespace content {

template <class Screen>
struct MenuScreenFrame {
    Screen* screen = nullptr;
    engine::Canvas* canvas = nullptr;
    engine::Transform* root = nullptr;
    menukit::Counters counters;
};

template <class Screen>
MenuScreenFrame<Screen> BuildMenuScreenFrame(const std::string& canvasName,
                                             const std::string& title) {
    using namespace engine;
    BuildSharedServices();
    GameObject::Create("Main Camera")->AddComponent<Camera>()->clearColor = menukit::kSkyTop;
    Canvas* canvas = menukit::MenuCanvas(canvasName);
    MenuScreenFrame<Screen> frame;
    frame.canvas = canvas;
    frame.root = &canvas->GetTransform();
    menukit::Backdrop(frame.root, menukit::kSkyTop, menukit::kSkyBottom);
    frame.screen = canvas->GetGameObject().AddComponent<Screen>();
    Ref<Screen> self = frame.screen;
    menukit::BackButton(frame.root)->onClick.AddPersistentListener([self] {
        if (Screen* s = self.Get()) s->BackBtnClick();
    });
    frame.counters = menukit::CurrencyCounters(frame.root);
    menukit::Title(frame.root, title);
    return frame;
}

// The shared loading screen over everything built so far on `root`, handed to `screen`.
inline void AttachLoadingScreen(game::MenuScreen& screen, engine::Transform* root) {
    const menukit::LoadingScreen loading = menukit::BuildLoadingScreen(root);
    screen.loadingScreen = loading.loadingScreen;
    screen.loadingBarFg = loading.loadingBarFg;
    screen.loadingPercentageText = loading.loadingPercentageText;
}

}  // namespace content
