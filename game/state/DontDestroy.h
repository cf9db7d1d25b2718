// Marks its object (with the whole hierarchy it belongs to) to survive scene loads. Unlike a
// PersistentSingleton it checks nothing: every copy that wakes survives.
#pragma once

#include "engine/core/Component.h"
#include "game/Common.h"

namespace game {

class DontDestroy : public Component {
public:
    void Awake() override;
};

}  // namespace game
