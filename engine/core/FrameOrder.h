// The phases of one frame, in the order the engine runs them, and why that order holds.
// Game code relies on it; change it only with the reasons below in mind.
// Every phase calls game code through SafeCall (SafeCall.h): an exception is logged and the
// phase goes on with the next component, routine, tween or callback.
#pragma once

namespace engine {

enum class FramePhase {
    // The clock reports the real delta (capped at Time::MaximumDeltaTime) and game time
    // advances by it times the game-time scale. First, so every later phase sees this frame's
    // time and a scale set during the previous frame takes effect at a frame boundary.
    Clock,
    // Touches, keys and on-screen controls are sampled once (the backend's event pump, then the
    // UI's pointer dispatch), so every component reads the same input this frame.
    Input,
    // Results handed over by other threads (analytics checks, SDK notifications) run now,
    // before game code, so they are seen by this frame's Start and Update.
    MainThreadQueue,
    // Physics steps, then trigger and contact callbacks are delivered. They are buffered and
    // delivered after the step, never from inside the physics library, because a callback may
    // create, move or destroy bodies.
    Physics,
    // Start of every component enabled since the previous Start phase, before its first
    // Update. Components enabled later in the frame start on the next frame.
    Start,
    // Update of every enabled component on an active object, over the list as it stood when
    // the phase began.
    Update,
    // Routines whose wait ended resume, then due delayed calls run. After Update, so a routine
    // that waits one frame sees that frame's Update results.
    Routines,
    // Game-time tweens advance by the game delta, real-time tweens by the real delta.
    // After routines, so a tween started by a routine moves in the same frame.
    Tweens,
    // LateUpdate of every enabled component: cameras and followers read final positions.
    LateUpdate,
    // Animation poses and the inverse-kinematics pass, after all movement of the frame.
    Animation,
    // Requested scene loads and deferred destructions. Last before drawing, because code
    // earlier in the frame may still use an object it destroyed: it must be removed only once
    // nothing in this frame can touch it.
    EndOfFrame,
    // The frame is drawn from the scene as it now stands.
    Render,
};

}  // namespace engine
