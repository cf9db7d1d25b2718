// The renderer-side lists of enabled cameras, lights and mesh renderers, kept by the
// components' OnEnable and OnDisable, so a frame finds what to draw without walking every
// object. Internal to engine/render.
#pragma once

#include <algorithm>
#include <vector>

namespace engine {

class Camera;
class Light;
class MeshRenderer;

namespace detail {

// In enabling order; removal keeps the order of the rest.
template <class T>
class EnabledList {
public:
    void Add(T* item) {
        if (std::find(items_.begin(), items_.end(), item) == items_.end()) items_.push_back(item);
    }
    void Remove(T* item) { std::erase(items_, item); }
    const std::vector<T*>& Items() const { return items_; }

private:
    std::vector<T*> items_;
};

EnabledList<Camera>& EnabledCameras();
EnabledList<Light>& EnabledLights();

// Mesh renderers come and go in thousands, so removal is by swapping with the last: the
// order is the order of enabling only until something is removed.
void AddMeshRenderer(MeshRenderer* renderer);
void RemoveMeshRenderer(MeshRenderer* renderer);
const std::vector<MeshRenderer*>& EnabledMeshRenderers();

}  // namespace detail
}  // namespace engine
