// The highlight of an object the player can use: an outline drawn around every mesh of the
// object and its children, switched on, off, or on for a while. It works through the outline
// fields of each MeshRenderer's material, so the renderer draws it with no further setup.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Outline final : public Component {
public:
    Color color{1.0f, 0.85f, 0.1f, 1.0f};
    // In screen pixels.
    float width = 4.0f;

    // Shows the outline until OutlineOff; a timed showing running now no longer ends it.
    void OutlineOn();
    // Hides the outline and cancels a timed showing.
    void OutlineOff();
    // Shows the outline for `seconds` of game time, then hides it unless OutlineOn holds it.
    // A later call starts the time again from its own `seconds`.
    void ShowTemporarily(float seconds);

    bool IsShown() const { return permanent_ || temporaryLeft_ > 0; }
    // Seconds of the timed showing left; 0 when none runs.
    float TemporaryTimeLeft() const { return temporaryLeft_; }

    void Update() override;

private:
    // Writes the current state to every mesh renderer below this object, inactive ones too, so
    // parts shown later already carry it.
    void Apply() const;

    bool permanent_ = false;
    float temporaryLeft_ = 0;
};

}  // namespace engine
