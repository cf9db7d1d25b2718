// What the level controller's files share: reaching the run-wide services without starting
// them, the rewarded-video offer, the screen fade that hides a change in the level, and small
// steps on the objects it holds by weak reference.
#pragma once

#include <functional>

#include "engine/core/GameObject.h"
#include "game/Common.h"

namespace game::level {

// The live instance of a run-wide service (the ad singletons), or null. Unlike their Instance(),
// never creates one: making one in the middle of a level would start its whole start-up
// (configuration fetch, SDK initialisation), so an absent service is skipped instead.
template <class T>
T* ExistingService() {
    for (T* found : FindObjectsOfType<T>(true))
        if (!found->IsDestroyPending()) return found;
    return nullptr;
}

// The rewarded-video contract: `reward` runs only when the video reports completion; with no
// video ready (or no MAX manager) the player is told so by a warning toast, when the toaster
// exists.
void OfferRewardedVideo(std::function<void()> reward);

// Runs `action` when the screen is fully dark inside a fade-in-out of the screen fader (1 s,
// 0.1 s in between: dark at 0.5 s, clear at 1.1 s), or at once when there is no fader.
void InsideScreenFade(std::function<void()> action);

// Shows or hides `object`, when it is there.
void SetShown(const Ref<GameObject>& object, bool shown);
// Moves `object` to the position and rotation of `where`, when both are there.
void PlaceAt(GameObject* object, const Ref<Transform>& where);
// The main menu's MREC, when the mediation controller exists (end screens, pause, loading).
void ShowMainMenuMrec();

// Where Next leads when the mode has no further level, and where a mode without levels goes.
inline constexpr const char* kLevelSelectionScene = "LevelSelection";

}  // namespace game::level
