// Hierarchy search for Helper::FindChild.
#include "game/state/Helper.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace game {

GameObject* Helper::FindChild(GameObject* parent, std::string_view name) {
    if (parent == nullptr) return nullptr;
    if (parent->name == name) return parent;
    for (Transform* child : parent->GetTransform().Children())
        if (GameObject* found = FindChild(&child->GetGameObject(), name)) return found;
    return nullptr;
}

}  // namespace game
