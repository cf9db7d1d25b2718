// Hierarchy search and the fading message label of Helper.
#include "game/state/Helper.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Graphic.h"

namespace game {

GameObject* Helper::FindChild(GameObject* parent, std::string_view name) {
    if (parent == nullptr) return nullptr;
    if (parent->name == name) return parent;
    // Each child's whole subtree is searched before its next sibling, so a match deep under the
    // first child wins over a second child that matches directly.
    for (Transform* child : parent->GetTransform().Children())
        if (GameObject* found = FindChild(&child->GetGameObject(), name)) return found;
    return nullptr;
}

void Helper::ShowMessage(Text* messageUi, std::string msg, Color textClr, float stayDuration) {
    if (messageUi == nullptr) return;
    messageUi->text = std::move(msg);
    messageUi->GetGameObject().SetActive(true);
    messageUi->color = textClr.WithAlpha(0);
    // The callbacks run after this call has returned, when the label may be gone, so each looks it
    // up again. With a stayDuration of 2 the label is hidden 0.3 + 2 + 0.3 = 2.6 seconds after the
    // call.
    Ref<Text> label = messageUi;
    TweenManager::FadeTo(messageUi, 1, 0.3f).OnComplete([label, stayDuration] {
        Text* l = label.Get();
        if (l == nullptr) return;
        TweenManager::FadeTo(l, 0, 0.3f).SetDelay(stayDuration).OnComplete([label] {
            if (Text* hidden = label.Get()) hidden->GetGameObject().SetActive(false);
        });
    });
}

}  // namespace game
