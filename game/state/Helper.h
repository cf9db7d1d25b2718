// Small static helpers for scene objects that any screen uses.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "game/Common.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace game {

class Helper : public Component {
public:
    // The first object named exactly `name` (case-sensitive) among `parent` and all its
    // descendants, hidden ones included: `parent` first, then depth first in child order.
    // Null when none matches or `parent` is null.
    static GameObject* FindChild(GameObject* parent, std::string_view name);

    // Shows `msg` on the label in `textClr`, fading in over 0.3 s, keeps it `stayDuration`
    // seconds, fades it out over 0.3 s and hides the label (game time, default easing). A second
    // call while one runs starts its own fades on the same label; nothing cancels the first.
    static void ShowMessage(Text* messageUi, std::string msg, Color textClr, float stayDuration);
};

}  // namespace game
