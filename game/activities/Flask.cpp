/*
 * Turns a tap on this flask into a pour request to the scene's puzzle.
 */
#include "game/activities/Flask.h"

#include <optional>

#include "engine/render/Camera.h"
#include "game/activities/ScienceLabPuzzle.h"
#include "game/activities/ScreenTap.h"

namespace game {

void Flask::Update() {
    const std::optional<Vector2> tap = WorldTapThisFrame();
    // Null without a tap as well as without a main camera, so one test covers both.
    const Camera* camera = tap ? Camera::Main() : nullptr;
    if (camera == nullptr || TappedTransform(*camera, *tap) != &GetTransform()) return;
    ScienceLabPuzzle* puzzle = FindObjectOfType<ScienceLabPuzzle>();
    if (puzzle == nullptr) return;
    const int index = puzzle->IndexOf(GetTransform());
    // IndexOf gives -1 for a flask the puzzle does not list.
    if (index >= 0) puzzle->OnFlaskClick(index);
}

}  // namespace game
