// The rule of the dialogue system's services (the managers, the dialogue keys, the choice
// component): the newest one made is the one instance, and the component of the one before it
// is destroyed.
#pragma once

#include "engine/core/GameObject.h"
#include "game/Common.h"

namespace game {

// Makes `self` the instance in `slot`, destroying the component that held it before.
template <class T>
void TakeInstanceSlot(Ref<T>& slot, T* self) {
    if (T* previous = slot.Get(); previous != nullptr && previous != self) Destroy(previous);
    slot = self;
}

// Empties `slot` when `self` holds it (a replaced instance leaves its successor in place).
template <class T>
void LeaveInstanceSlot(Ref<T>& slot, const T* self) {
    if (slot.Get() == self) slot.Reset();
}

}  // namespace game
