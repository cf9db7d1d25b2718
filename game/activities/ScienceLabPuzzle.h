// The science-lab flask puzzle: flasks stand on a bench, and a tap on one sends it flying to the
// pour position, where it tilts, pours with its effect and the adding-chemical sound, waits, and
// flies back to where it stood; then the mixture in the mixing vessel changes colour. Choosing
// every right flask once solves the puzzle: the mixture turns to its final colour and, two
// seconds of real time later, `onLevelComplete` is invoked. A right flask chosen a second time
// spoils the mixture, which turns red, and the progress starts over; a wrong flask pours and
// changes nothing. One pour runs at a time: taps during a pour are ignored.
#pragma once

#include <set>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Events.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/routine/Routine.h"
#include "engine/tween/Ease.h"
#include "game/Common.h"

namespace game {

class ScienceLabPuzzle : public Component {
public:
    // The flasks; a flask's number is its index here. Each has a Flask component and its
    // pouring effect as its second child.
    std::vector<Ref<Transform>> flasks;
    // The world position and rotation a flask takes while it pours.
    Ref<Transform> pourPosition;
    // Seconds of each move or turn, and the extra seconds a flask stays pouring.
    float moveDuration = 0.5f;
    float waitDuration = 1.0f;
    Ease moveEase = Ease::OutQuad;
    // The right flasks: distinct indexes into `flasks`.
    std::vector<int> correctFlaskIndexes;
    // Invoked 2 s of real time after the puzzle is solved (the scene wires it to the level's
    // completion).
    EventList<> onLevelComplete;
    // Run-time: a pour is running.
    bool isAnimating = false;
    // Run-time: each flask's world position and rotation when the component started.
    std::vector<Vector3> startPositions;
    std::vector<Quaternion> startRotations;
    // Run-time: the right flasks chosen so far.
    std::set<int> selectedCorrectFlasks;
    // Turns taps into rays.
    Ref<Camera> cam;
    // Run-time: the puzzle is solved; no more pours.
    bool isFinished = false;
    // The mixing vessel's contents, whose material colour shows the mixture.
    Ref<MeshRenderer> flaskRenderer;
    // The mixture's final colour, and the seconds of each colour change.
    Color targetColor{1, 0, 1, 1};
    float duration = 1.5f;

    // Records the flasks' start poses, gives every flask without a collider a box around its
    // look, and clears the screen from dark over a second.
    void Start() override;
    // A tap that meets a flask first (through `cam`) pours it, until the puzzle is solved.
    void Update() override;

    // Starts the pour of flask `index`; ignored while a pour runs, once solved, and for an index
    // outside `flasks`.
    void OnFlaskClick(int index);
    // The number of `flask` in `flasks`, or -1.
    int IndexOf(const Transform& flask) const;

private:
    Routine PourRoutine(int index);
    // Judges a flask that has poured and come back.
    void Judge(int index);
    // Tweens the mixture's colour to `colour` over `duration`.
    void TweenMixture(Color colour);
};

}  // namespace game
