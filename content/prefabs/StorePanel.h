// The coin and gem store as a scene author places it on a menu screen: a hidden panel on a dim
// backdrop ("StorePanel") with the Store component, the coin and gem counters at the top bar's
// place, and a horizontally scrolling row ("Offers") of video offers, each a card with its
// amount and a "Watch video" button ("WatchVideoCoins", "WatchVideoGems"). The close button
// ("CloseButton") and the back key hide it. A screen adds the store with two calls:
//
//     engine::GameObject* store = content::BuildStorePanel(root);
//     content::StoreButton(root, store, {0, 1}, {24, -230});   // the round shop button
//
// and, to show the new amounts on its own counters after a video paid:
//
//     store->GetComponent<game::Store>()->onCurrencyChanged.AddPersistentListener(refresh);
//
// Build the panel after the screen's other controls, so it is drawn over them.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"

namespace content {

// What one video pays in the store (scene-authored amounts).
inline constexpr int kStoreVideoCoins = 100;
inline constexpr int kStoreVideoGems = 2;

// The hidden store panel under `root` (a full-screen element of a canvas, usually the canvas
// itself); returns the panel's object, which carries the game::Store.
engine::GameObject* BuildStorePanel(engine::Transform* root);

// A round shop button ("StoreButton") at `position` from `anchor` of `parent`, opening
// `storePanel` with a click; the panel is brought to the front of its siblings, so it covers
// the button when open.
engine::Button* StoreButton(engine::Transform* parent, engine::GameObject* storePanel,
                            engine::Vector2 anchor, engine::Vector2 position);

// Makes any button open `storePanel` with a click.
void OpensStore(engine::Button& button, engine::GameObject* storePanel);

}  // namespace content
