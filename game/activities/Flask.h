// A flask of the science-lab puzzle: the colour it gives the mixture when it is one of the right
// ingredients, its hint marker, and its own answer to a tap, which hands the puzzle its number.
// Its second child is its pouring effect, shown only while it pours.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "game/Common.h"

namespace game {

class Flask : public Component {
public:
    // The colour the mixture takes when this flask is a right choice.
    Color flaskLiquidColor = Color::White();
    // Optional: a hint marker over the flask, hidden once it is poured.
    Ref<GameObject> pointer;

    // A tap on the flask (the ray from the main camera meets it first) finds the puzzle in the
    // scene and asks it to pour this flask.
    void Update() override;
};

}  // namespace game
