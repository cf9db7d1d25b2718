// Relays the player walking into a trigger zone, or bumping into this object, to scene-wired
// event lists. Each relay is armed by the scene, disarms for a cool-down after it fires so one
// walk through a zone does not fire twice, and can remove itself after its first use: the zone
// relay destroys its whole object, the contact relay only this component.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Events.h"
#include "game/Common.h"

namespace game {

class CollissionAndTriggerEnter : public Component {
public:
    // Seconds a relay stays disarmed after it fires.
    static constexpr float RearmDelaySeconds = 3.0f;

    // Tag the other body's object must carry.
    std::string comparingTag = "Player";

    // Contact relay: armed, removes this component after the first contact, contact start and
    // contact end.
    bool isCollisionToBeCalled = false;
    bool isDestroyAfterCollision = false;
    EventList<> CollisionCallBack;
    EventList<> CollisionExitBack;

    // Zone relay: armed, destroys the whole object after the first entry, entry and exit.
    bool isTriggerToBeCalled = false;
    bool isDestroyAfterTrigger = false;
    EventList<> TriggerCallBack;
    EventList<> TriggerExitBack;

    void OnTriggerEnter(Collider& other) override;
    // Raised for every body that leaves, whatever its tag and whether the relay is armed.
    void OnTriggerExit(Collider& other) override;
    void OnCollisionEnter(const Collision& collision) override;
    // Raised for every body that stops touching, whatever its tag.
    void OnCollisionExit(const Collision& collision) override;
};

}  // namespace game
