// The bot's skills for the class activities played by tapping the 3D view, as a player does:
// in a flask puzzle it taps the right flasks (the level's recipe) where the puzzle's camera
// shows them, one pour at a time, and on a drawing board it taps the board once and watches.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "app/PlayBot.h"
#include "engine/core/Screen.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/UiSystem.h"
#include "game/activities/DrawingBoard3DBrush.h"
#include "game/activities/ScienceLabPuzzle.h"
#include "game/activities/ScreenTap.h"

namespace app {

using namespace engine;

bool PlayBot::HandleActivities() {
    if (auto* puzzle = FindObjectOfType<game::ScienceLabPuzzle>())
        if (!puzzle->isFinished) return HandleFlaskPuzzle(*puzzle);
    if (auto* board = FindObjectOfType<game::DrawingBoard3DBrush>())
        return HandleDrawingBoard(*board);
    return false;
}

bool PlayBot::HandleFlaskPuzzle(game::ScienceLabPuzzle& puzzle) {
    if (activity_.Get() != &puzzle) {
        activity_ = &puzzle;
        flasksPoured_ = 0;
        flaskPlan_.clear();
        const std::vector<int>& right = puzzle.correctFlaskIndexes;
        if (options_.pourWrongAndRepeatedFlasksFirst && !right.empty()) {
            for (int i = 0; i < static_cast<int>(puzzle.flasks.size()); ++i)
                if (std::find(right.begin(), right.end(), i) == right.end()) {
                    flaskPlan_.push_back(i);
                    break;
                }
            flaskPlan_.insert(flaskPlan_.end(), {right[0], right[0]});
        }
        Note("flask puzzle: " + std::to_string(right.size()) + " right flask(s) of " +
             std::to_string(puzzle.flasks.size()));
    }
    StopMoving();
    const Camera* camera = puzzle.cam.Get();
    if (puzzle.isAnimating || camera == nullptr) {
        trying_ = "watching a flask pour";
        Frame();
        return true;
    }
    // The planned detour first, then each right flask not in the mixture yet.
    int next = -1;
    if (flasksPoured_ < flaskPlan_.size()) {
        next = flaskPlan_[flasksPoured_];
    } else {
        for (int right : puzzle.correctFlaskIndexes)
            if (puzzle.selectedCorrectFlasks.count(right) == 0) {
                next = right;
                break;
            }
    }
    Transform* flask = next >= 0 && next < static_cast<int>(puzzle.flasks.size())
                           ? puzzle.flasks[static_cast<size_t>(next)].Get()
                           : nullptr;
    if (flask == nullptr) {
        trying_ = "waiting for the mixture";
        Frame();
        return true;
    }
    const auto& right = puzzle.correctFlaskIndexes;
    const bool isRight = std::find(right.begin(), right.end(), next) != right.end();
    trying_ = "pour " + flask->GetGameObject().name;
    if (!TapInWorld(*camera, *flask, isRight ? "a right flask" : "a wrong flask")) {
        Frame();  // covered (the objective, a fade): a player waits until it shows
        return true;
    }
    if (puzzle.isAnimating) ++flasksPoured_;
    return true;
}

bool PlayBot::HandleDrawingBoard(game::DrawingBoard3DBrush& board) {
    if (activity_.Get() != &board) {
        activity_ = &board;
        boardTapped_ = false;
    }
    if (boardTapped_) return false;  // drawing: watch like any finish
    const Camera* camera = board.cam.Get();
    if (camera == nullptr) return false;
    StopMoving();
    trying_ = "tap the drawing board";
    const bool tapped = TapInWorld(*camera, board.GetTransform(), "draw");
    if (!tapped) Frame();
    // The tap has started the drawing when the brush came out or the picture began to show.
    const Transform* brush = board.brush3D.Get();
    const MeshRenderer* picture = board.drawingImage.Get();
    boardTapped_ = tapped && ((brush != nullptr && brush->GetGameObject().ActiveSelf()) ||
                              (picture != nullptr && picture->material.color.a > 0));
    return true;
}

bool PlayBot::TapInWorld(const Camera& camera, Transform& object, std::string_view why) {
    const Collider* volume = object.GetGameObject().GetComponent<Collider>();
    if (volume == nullptr) return false;
    // The middle of what it is touched by first, then points around it, as a finger tries
    // what it sees of it.
    const ColliderVolume v = volume->WorldVolume();
    std::vector<Vector3> tries{v.center};
    for (const Vector3& axis : {Vector3::Up(), Vector3::Right(), Vector3::Forward()})
        for (float side : {0.5f, -0.5f})
            tries.push_back(v.center + v.rotation * Vector3::Scale(axis, v.halfExtents) * side);
    for (const Vector3& world : tries) {
        const Vector3 screen = camera.WorldToScreenPoint(world);
        const Vector2 point{screen.x, screen.y};
        if (screen.z <= 0 || point.x < 0 || point.y < 0 || point.x >= Screen::Width() ||
            point.y >= Screen::Height())
            continue;
        if (UI::IsPointerOverUI(point) || game::TappedTransform(camera, point) != &object) continue;
        char where[48];
        std::snprintf(where, sizeof where, " at (%.0f, %.0f)", point.x, point.y);
        Note("tap " + object.GetGameObject().name + where + " - " + std::string(why));
        TapAt(point);
        return true;
    }
    return false;
}

}  // namespace app
