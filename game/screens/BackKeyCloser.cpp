// Closing the panel shown last on a press of the back key.
#include "game/screens/BackKeyCloser.h"

#include <algorithm>
#include <cstdint>

#include "engine/input/Input.h"
#include "engine/time/Time.h"

namespace game {

std::vector<Ref<BackKeyCloser>>& BackKeyCloser::Shown() {
    static std::vector<Ref<BackKeyCloser>> shown;
    return shown;
}

bool BackKeyCloser::AnyShown() {
    return std::any_of(Shown().begin(), Shown().end(),
                       [](const Ref<BackKeyCloser>& closer) { return closer.Get() != nullptr; });
}

void BackKeyCloser::OnEnable() {
    Shown().push_back(this);
}

void BackKeyCloser::OnDisable() {
    std::erase_if(Shown(), [this](const Ref<BackKeyCloser>& c) { return !c || c.Get() == this; });
    // With none left, no other panel can take this frame's press; and a new engine (whose frame
    // numbers start again) begins with none.
    if (Shown().empty()) takenInFrame_ = -1;
}

void BackKeyCloser::LateUpdate() {
    // One panel per press: the one closed first leaves the list, and the panel under it must
    // not take the same press.
    if (!Input::GetKeyDown(KeyCode::Escape) || takenInFrame_ == Time::FrameCount()) return;
    std::erase_if(Shown(), [](const Ref<BackKeyCloser>& c) { return !c; });
    if (Shown().empty() || Shown().back().Get() != this) return;
    takenInFrame_ = Time::FrameCount();
    onBack.Invoke();
}

}  // namespace game
