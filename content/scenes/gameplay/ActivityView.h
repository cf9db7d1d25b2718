// The stage of a class activity played at a piece of furniture (the flask puzzle at its bench,
// the drawing board at its easel): its root at the activity's place, turned as it faces, and
// the camera the activity is played from. While the stage is in play the view camera shows it
// over the follow camera (cutscene cameras still come first), and she stands where the level
// put her, in view and still: her movement controls and the crosshair are hidden and her
// controller is in its cutscene state, so taps go to the activity and the keys move nothing.
#pragma once

#include <string>

#include "content/levels/ActivityStage.h"
#include "engine/core/Events.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"

namespace game {
class GameplayController;
}

namespace content::gameplay {

struct ActivityStageObjects {
    engine::Transform* root = nullptr;
    engine::Camera* view = nullptr;
};

// The view camera's depth: above the follow camera (0), below the cutscenes' cameras (5).
inline constexpr float kActivityViewDepth = 2;
// The level's completion follows an activity's end after this many seconds.
inline constexpr float kActivityCompletionDelay = 0.1f;

// Builds the stage called `name` under the level's root.
ActivityStageObjects BuildActivityStage(engine::Transform* levelRoot, const std::string& name,
                                        const ActivityStage& stage);
// Wires `onEnd` to the level's completion.
void CompleteLevelOn(engine::EventList<>& onEnd, engine::Ref<game::GameplayController> level);

}  // namespace content::gameplay
