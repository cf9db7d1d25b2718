// Placeholder until the tween library lands: the engine advances tweens once per frame.
#pragma once

namespace engine {

class TweenManager {
public:
    // Advances game-time tweens by `deltaTime` and real-time tweens by `unscaledDeltaTime`.
    static void Update(float deltaTime, float unscaledDeltaTime);
    static void KillAll();
};

}  // namespace engine
