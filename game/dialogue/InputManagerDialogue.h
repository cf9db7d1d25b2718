// The keys of the dialogue system: "I" talks (a trigger zone opens its dialogue) and Space
// continues (the manager shows the next line). The keys count while the input manager is
// present and enabled, so a scene turns them off by disabling it. One at a time: the newest
// one made replaces the one before.
#pragma once

#include "engine/core/Component.h"
#include "game/Common.h"

namespace game {

class InputManagerDialogue : public Component {
public:
    static inline Ref<InputManagerDialogue> instance;

    // The "I" key went down this frame.
    static bool isInteracting();
    // The Space key went down this frame.
    static bool isContinuing();

    void Awake() override;
    void OnDestroy() override;
};

}  // namespace game
