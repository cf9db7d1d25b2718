// An animated double door with a trigger volume: it opens when the player character walks in
// and closes when it walks out. Bodies without a DetectionManager in their parent chain (other
// characters, props) are ignored.
#pragma once

#include <vector>

#include "engine/anim/Animator.h"
#include "engine/character/Outline.h"
#include "engine/core/Component.h"
#include "game/Common.h"

namespace game {

class Door : public Component {
public:
    // Holds the states "DoorDouble_Open" and "DoorDouble_Close".
    Ref<Animator> doorAnimator;
    bool isOpen = false;
    // Every outline highlight in the door's children, collected when the component starts.
    std::vector<Ref<Outline>> outlines;

    // Seconds ShowOutLine shows the highlights for.
    static constexpr float OutlineShowSeconds = 2.0f;

    void Start() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

    // Plays the open or close state (by `isOpen`) and flips `isOpen`; nothing without an
    // animator.
    void OpenCloseDoor();
    // Shows every highlight of the door for a while.
    void ShowOutLine();
};

}  // namespace game
