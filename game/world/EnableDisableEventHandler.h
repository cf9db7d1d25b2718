// Raises scene-wired event lists whenever its object (or this component) is shown or hidden,
// so scenes can chain behaviour to panels and level content appearing and disappearing.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Events.h"
#include "game/Common.h"

namespace game {

class EnableDisableEventHandler : public Component {
public:
    EventList<> onEnable;
    EventList<> onDisable;

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace game
