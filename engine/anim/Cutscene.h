// Cutscenes: a Timeline is the authored data (a duration and tracks that move transforms, show
// and hide objects, start animation states and raise signals at set times); a CutscenePlayer
// plays one on game time and tells its listeners when it stops.
//
// A player advances in its own Update by the game-time delta, so at a time scale of 0 a
// cutscene stands still. Each frame it first writes the transform and activation tracks at the
// new time, then fires, in time order, every animation cue and signal whose time the playhead
// has now reached (all of them, also when one long frame passes several), and then, once the
// playhead has reached the duration, stops and raises `stopped`.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/core/Component.h"
#include "engine/core/Events.h"
#include "engine/core/Math.h"

namespace engine {

class Animator;
class GameObject;
class Transform;

struct TransformKey {
    float time = 0;
    Vector3 position;
    Quaternion rotation;
};

// Moves a transform (a camera, a character) through world positions and rotations. It takes
// the transform over from its first key on and holds the last key after it; before the first
// key it leaves the transform alone, so shots on one camera follow each other. Of two tracks
// that both hold a transform, the later in the list wins.
struct TransformTrack {
    Ref<Transform> target;
    Interpolation interpolation = Interpolation::Smooth;
    std::vector<TransformKey> keys;  // kept sorted by time by AddKey

    TransformTrack& AddKey(float time, Vector3 position, Quaternion rotation);
};

// What an activation track leaves its object as once the cutscene stops.
enum class PostPlayback { Revert, Active, Inactive, LeaveAsIs };

// Shows the target while the playhead is in [start, end) and hides it outside.
struct ActivationTrack {
    Ref<GameObject> target;
    float start = 0;
    float end = 0;
    PostPlayback postPlayback = PostPlayback::Revert;
};

// Cross-fades the target Animator into `state` when the playhead reaches `time`.
struct AnimationCue {
    Ref<Animator> target;
    std::string state;
    float time = 0;
    float fadeDuration = 0;
};

// Calls `callback`, then `events`, when the playhead reaches `time`.
struct Signal {
    float time = 0;
    std::function<void()> callback;
    EventList<> events;
};

struct Timeline {
    float duration = 0;
    std::vector<TransformTrack> transformTracks;
    std::vector<ActivationTrack> activationTracks;
    std::vector<AnimationCue> animationCues;
    std::vector<Signal> signals;

    TransformTrack& AddTransformTrack(Transform* target,
                                      Interpolation interpolation = Interpolation::Smooth);
    ActivationTrack& AddActivation(GameObject* target, float start, float end);
    AnimationCue& AddAnimation(Animator* target, std::string state, float time,
                               float fadeDuration = 0);
    Signal& AddSignal(float time, std::function<void()> callback = {});
};

class CutscenePlayer final : public Component {
public:
    std::shared_ptr<Timeline> timeline;
    // Plays as soon as the component wakes.
    bool playOnAwake = false;

    // Raised once each time a play ends: when the playhead reaches the duration or Stop() is
    // called while playing. Never for a player that is not playing. Listeners are added and
    // removed by token, so a handler can unregister itself from inside the call.
    CallbackList<CutscenePlayer&> stopped{"stopped"};

    // Plays from the beginning (restarting a play in progress without raising `stopped`): the
    // tracks are applied at time 0 at once and cues at time 0 fire. Without a timeline it logs
    // "CutscenePlayer on '<object>' has no timeline to play" and changes nothing.
    void Play();
    // Stops a play in progress, applies the activation tracks' post-playback states and raises
    // `stopped`; does nothing when not playing.
    void Stop();
    bool IsPlaying() const { return playing_; }
    // The playhead in seconds; where it stopped once a play has ended.
    float Time() const { return static_cast<float>(time_); }

    void Awake() override;
    void Update() override;

private:
    struct Cue {
        float time;
        bool isAnimation;
        size_t index;
    };
    void ApplyTracks();
    // Fires the cues up to the playhead; false when one of them stopped or restarted the play.
    bool FireCues();
    void Finish();

    bool playing_ = false;
    // Summed in double so that whole frames land on the authored times instead of just short.
    double time_ = 0;
    uint64_t playId_ = 0;
    std::shared_ptr<Timeline> playingTimeline_;
    std::vector<Cue> cues_;
    size_t nextCue_ = 0;
    // The activation tracks' objects' own active flags when the play began.
    std::vector<bool> activeBefore_;
};

}  // namespace engine
