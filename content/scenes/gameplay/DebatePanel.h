// The debate and the introduction of a level: the debate panel of the gameplay screen
// ("DebatePanel", hidden until a debate or introduction level shows it: a speech box at the
// bottom with the line being typed, "DebateLine", and the next button, "DebateNext"), and the
// exchange a level builds under its items ("DebateClass": the DebateClassLevel and its
// AutoTypeMessage on that panel, the camera set-ups "DebatePlayerCamera" and
// "DebateOpponentCamera"), wired to the level controller's completion. An introduction's
// "PlayerPos" stands under the level's root, out of its items, which the completion hides.
#pragma once

#include <map>
#include <string>

#include "content/levels/LevelDefinition.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"

namespace game {
class GameplayController;
}

namespace content::gameplay {

struct DebatePanel {
    engine::GameObject* panel = nullptr;
    engine::Text* line = nullptr;
    engine::Button* next = nullptr;
};

// Seconds the closing message shows before the level's completion goes on.
inline constexpr float kDebateCompleteDelay = 1.5f;

// Builds the hidden panel on the gameplay screen's heads-up display (hidden with it while the
// in-level wardrobe is open).
DebatePanel BuildDebatePanel(engine::Transform* hud);

// Builds the level's debate or introduction under `items` (and its PlayerPos under `root`);
// `people` are the level's people by name.
void BuildDebateClass(engine::Transform* root, engine::Transform* items,
                      const DebateActivity& debate, const DebatePanel& panel,
                      const std::map<std::string, engine::GameObject*>& people,
                      engine::Ref<game::GameplayController> level);

}  // namespace content::gameplay
