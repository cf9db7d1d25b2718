/*
 * Turns the placement fields of an activity object into an ActivityStage, reporting bad values
 * through the same Fields reader and still returning a stage.
 */
#include "content/levels/ActivityStage.h"

#include "content/levels/LevelFields.h"
#include "content/scenes/gameplay/School.h"

namespace content {

ActivityStage ReadActivityStage(Fields& f) {
    Anchors places;
    // The school's places become the names that "at" may be given from.
    for (const gameplay::Place& place : gameplay::kPlaces)
        places.emplace_back(place.name, place.at);
    ActivityStage stage;
    stage.at = f.Position("at", places);
    stage.yaw = f.Number("yaw", -360, 360, 0.0f);
    f.Object("view", true, [&](Fields& view) {
        stage.viewAt = view.Vector("at");
        stage.viewLookAt = view.Vector("lookAt");
        stage.fieldOfView = view.Number("fieldOfView", 20, 90, stage.fieldOfView);
        // Two nearly equal points give no usable view direction. A camera at [0, 2.3, 3.9] looking
        // at [0, 1, 0] is about 4.1 away and passes.
        if ((stage.viewAt - stage.viewLookAt).Magnitude() < 0.1f)
            view.Report("lookAt", "is where the camera is: the view needs a direction");
        view.Finish();
    });
    return stage;
}

}  // namespace content
