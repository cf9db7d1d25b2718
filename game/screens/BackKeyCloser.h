// The back key (Escape) as a panel's way out: while the panel that carries it is shown, a press
// of the key invokes `onBack` once, the same action as the panel's close button. With several
// such panels shown, only the one shown last takes the press, so a panel opened over another
// closes alone.
//
// A screen that has its own use for the back key (the main menu's quit dialog) leaves the key
// to an open panel by asking AnyShown() in its Update: the panel takes the press later in the
// same frame (LateUpdate), so it is still shown when the screen asks.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Events.h"
#include "game/Common.h"

namespace game {

class BackKeyCloser : public Component {
public:
    // Scene-authored: what closing the panel does.
    EventList<> onBack;

    // Whether a panel with a back-key closer is shown now.
    static bool AnyShown();

    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    // The shown closers, in the order they were shown.
    static std::vector<Ref<BackKeyCloser>>& Shown();
    // The frame whose press a panel took, or -1.
    static inline int64_t takenInFrame_ = -1;
};

}  // namespace game
