// Where a dialogue's choices would be shown: the dialogue manager hands it the template of a
// choice button and the container they would go in. The text stories offer no choices, so the
// container is kept hidden. One at a time: the newest one made replaces the one before.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "game/Common.h"

namespace game {

class ChoiceSystem : public Component {
public:
    static inline Ref<ChoiceSystem> Instance;

    Prefab choicePrefab;
    Ref<GameObject> choicesContainer;

    // Takes the choice template and container (and hides the container: there is nothing to
    // choose).
    void SetChoiceSystem(Prefab choiceTemplate, Ref<GameObject> container);
    // Shows the choices of the current line: a text story has none, so the container stays
    // hidden.
    void DisplayChoices();

    void Awake() override;
    void OnDestroy() override;
};

}  // namespace game
