// What the active camera's picture is made of, without drawing it: a grid of rays through the
// screen, each finding the nearest opaque mesh drawn at that point. Tests use it to tell a
// picture filled by one thing from one that shows the scene.
#pragma once

#include <vector>

#include "engine/core/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderScene.h"

namespace testsupport {

// For each of `columns` x `rows` screen points (cell centres, row by row from the top-left), the
// nearest opaque mesh renderer the active camera sees there, or null where it sees only the
// clear colour. Empty when there is no active camera.
inline std::vector<const engine::MeshRenderer*> ProbeView(int columns, int rows) {
    std::vector<const engine::MeshRenderer*> seen;
    const engine::Camera* camera = engine::Camera::Main();
    if (camera == nullptr) return seen;
    const engine::CameraView view =
        engine::CameraView::Of(*camera, engine::Screen::Width(), engine::Screen::Height());
    const engine::DrawnMeshes meshes(view.position, view.farClipPlane);
    seen.reserve(static_cast<size_t>(columns * rows));
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < columns; ++column) {
            const engine::Vector2 pixel{(column + 0.5f) * view.width / columns,
                                        (row + 0.5f) * view.height / rows};
            engine::MeshHit hit;
            const bool any = meshes.Raycast(view.ScreenPointToRay(pixel), view.farClipPlane, hit);
            seen.push_back(any ? hit.renderer : nullptr);
        }
    return seen;
}

}  // namespace testsupport
