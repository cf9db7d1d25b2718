// Game time and real time as the current frame sees them. Game time advances by the real frame
// delta times the game-time scale, so a scale of 0 freezes everything that runs on game time
// (waits, timers, tweens) while real-time fades, counters and loading bars run on. The engine
// sets these values once per frame, before any game code runs; game code only reads them and
// sets the scale.
#pragma once

#include <cstdint>

namespace engine {

class Time {
public:
    // Seconds of game time since the engine started, and this frame's game-time delta.
    static float GameTime() { return static_cast<float>(gameTime_); }
    static double GameTimeAsDouble() { return gameTime_; }
    static float DeltaTime() { return deltaTime_; }
    // Seconds of real time since the engine started (unaffected by the scale), and its delta.
    static float RealTime() { return static_cast<float>(realTime_); }
    static double RealTimeAsDouble() { return realTime_; }
    static float UnscaledDeltaTime() { return unscaledDeltaTime_; }

    static float TimeScale() { return timeScale_; }
    // Negative scales are taken as 0.
    static void SetTimeScale(float scale) { timeScale_ = scale < 0 ? 0.0f : scale; }

    // Frames completed before the current one; the first frame is frame 0.
    static int64_t FrameCount() { return frameCount_; }

    // The frame rate the real clock paces to; 0 or less runs unpaced.
    static int TargetFrameRate() { return targetFrameRate_; }
    static void SetTargetFrameRate(int fps) { targetFrameRate_ = fps; }

    // The longest real delta one frame may report, so a stall (a debugger, a blocking fetch)
    // does not make everything jump.
    static constexpr float MaximumDeltaTime = 1.0f / 3.0f;

private:
    friend class Engine;
    static void Reset();
    static void BeginFrame(double realDelta);

    static inline double gameTime_ = 0;
    static inline double realTime_ = 0;
    static inline float deltaTime_ = 0;
    static inline float unscaledDeltaTime_ = 0;
    static inline float timeScale_ = 1;
    static inline int64_t frameCount_ = -1;
    static inline int targetFrameRate_ = 60;
};

}  // namespace engine
