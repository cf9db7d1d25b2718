// The Rigidbody marker: telling physics that the set of bodies changed.
#include "engine/physics/Rigidbody.h"

#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

void Rigidbody::OnEnable() {
    if (!isKinematic && !warned_) {
        warned_ = true;
        Log::Warning("Rigidbody on '" + Name() +
                     "' is not kinematic, but no dynamics are simulated: it moves only when code "
                     "moves it");
    }
    physics_detail::PhysicsWorld::Get().BodiesChanged();
}

void Rigidbody::OnDisable() {
    physics_detail::PhysicsWorld::Get().BodiesChanged();
}

}  // namespace engine
