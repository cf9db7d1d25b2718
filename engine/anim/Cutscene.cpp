// Timeline building helpers and the cutscene player's playhead, tracks, cues and stop.
#include "engine/anim/Cutscene.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SafeCall.h"
#include "engine/core/Transform.h"
#include "engine/time/Time.h"

namespace engine {
namespace {

// Slope of the positions at key i, from its neighbours; flat at the first and last key.
Vector3 PositionTangent(const std::vector<TransformKey>& keys, size_t i) {
    if (i == 0 || i + 1 >= keys.size()) return Vector3::Zero();
    const float span = keys[i + 1].time - keys[i - 1].time;
    // Keys at 0, 1 and 3 s with x at 0, 2 and 9 give the middle key a slope of (9 - 0) / 3 = 3
    // units per second. Neighbours with almost no time between them would make the division blow
    // up, so they count as flat.
    return span > 1e-6f ? (keys[i + 1].position - keys[i - 1].position) / span : Vector3::Zero();
}

// The placement of a track at `time` (not before its first key).
void Evaluate(const TransformTrack& track, float time, Vector3& position, Quaternion& rotation) {
    const auto& keys = track.keys;
    // Besides holding the last key, this return guarantees that the search below finds a later
    // key. Together with the caller's check against the first key, it keeps i0 and i1 in range.
    if (time >= keys.back().time) {
        position = keys.back().position;
        rotation = keys.back().rotation;
        return;
    }
    auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                 [](float t, const TransformKey& k) { return t < k.time; });
    const size_t i1 = static_cast<size_t>(next - keys.begin());
    const size_t i0 = i1 - 1;
    const TransformKey& a = keys[i0];
    const TransformKey& b = keys[i1];
    const float span = b.time - a.time;
    // Keys sharing a time make a jump: the search passes all of them, so the last one added
    // becomes `a`.
    const float s = span > 1e-6f ? (time - a.time) / span : 1.0f;
    if (track.interpolation == Interpolation::Linear) {
        position = Vector3::LerpUnclamped(a.position, b.position, s);
        rotation = Quaternion::Slerp(a.rotation, b.rotation, s);
        return;
    }
    const float s2 = s * s;
    const float s3 = s2 * s;
    // Cubic Hermite curve. Tangents are per second, so they are scaled by the span to match s,
    // which runs 0 to 1. At s = 0.5 the four weights are 0.5, 0.125, 0.5 and -0.125.
    position = a.position * (2 * s3 - 3 * s2 + 1) +
               PositionTangent(keys, i0) * ((s3 - 2 * s2 + s) * span) +
               b.position * (-2 * s3 + 3 * s2) + PositionTangent(keys, i1) * ((s3 - s2) * span);
    // Rotation has no tangents: it eases in and out between each pair of keys, so turning pauses
    // at every key even where the position moves straight through. A quarter of the way in time is
    // about 0.16 of the turn.
    rotation = Quaternion::Slerp(a.rotation, b.rotation, s2 * (3 - 2 * s));
}

}  // namespace

TransformTrack& TransformTrack::AddKey(float time, Vector3 position, Quaternion rotation) {
    // Keys may be added in any order; Evaluate's binary search needs them sorted by time. An equal
    // time goes after the keys already there.
    auto at = std::upper_bound(keys.begin(), keys.end(), time,
                               [](float t, const TransformKey& k) { return t < k.time; });
    keys.insert(at, TransformKey{time, position, rotation.Normalized()});
    return *this;
}

// The track moves nothing until it has a key, because ApplyTracks skips empty ones.
TransformTrack& Timeline::AddTransformTrack(Transform* target, Interpolation interpolation) {
    TransformTrack& track = transformTracks.emplace_back();
    track.target = target;
    track.interpolation = interpolation;
    return track;
}

ActivationTrack& Timeline::AddActivation(GameObject* target, float start, float end) {
    ActivationTrack& track = activationTracks.emplace_back();
    track.target = target;
    track.start = start;
    track.end = end;
    return track;
}

AnimationCue& Timeline::AddAnimation(Animator* target, std::string state, float time,
                                     float fadeDuration) {
    AnimationCue& cue = animationCues.emplace_back();
    cue.target = target;
    cue.state = std::move(state);
    cue.time = time;
    cue.fadeDuration = fadeDuration;
    return cue;
}

Signal& Timeline::AddSignal(float time, std::function<void()> callback) {
    Signal& signal = signals.emplace_back();
    signal.time = time;
    signal.callback = std::move(callback);
    return signal;
}

void CutscenePlayer::Awake() {
    if (playOnAwake) Play();
}

void CutscenePlayer::Play() {
    // A play already running is left untouched by this return.
    if (timeline == nullptr) {
        Log::Warning("CutscenePlayer on '" + Name() + "' has no timeline to play");
        return;
    }
    // A restart keeps the active flags from before the first play, so Revert still restores
    // the scene as it was; a restart with another timeline first puts the old one's back.
    if (playing_ && timeline != playingTimeline_) {
        for (size_t i = 0;
             i < playingTimeline_->activationTracks.size() && i < activeBefore_.size(); ++i)
            if (GameObject* go = playingTimeline_->activationTracks[i].target.Get())
                go->SetActive(activeBefore_[i]);
        // Makes the block below record flags for the new timeline. `stopped` is not invoked for
        // the play cut short here.
        playing_ = false;
    }
    if (!playing_) {
        activeBefore_.clear();
        for (const ActivationTrack& track : timeline->activationTracks) {
            const GameObject* go = track.target.Get();
            // A missing target still gets an entry, so index i keeps matching activation track i.
            activeBefore_.push_back(go != nullptr && go->ActiveSelf());
        }
    }
    playingTimeline_ = timeline;
    playing_ = true;
    // Tells a FireCues call further up the stack that its play has been replaced.
    ++playId_;
    time_ = 0;

    cues_.clear();
    for (size_t i = 0; i < timeline->animationCues.size(); ++i)
        cues_.push_back({timeline->animationCues[i].time, true, i});
    for (size_t i = 0; i < timeline->signals.size(); ++i)
        cues_.push_back({timeline->signals[i].time, false, i});
    // Stability settles ties: at equal times animation cues come before signals, each kind in the
    // order it was added.
    std::stable_sort(cues_.begin(), cues_.end(),
                     [](const Cue& a, const Cue& b) { return a.time < b.time; });
    nextCue_ = 0;

    // The opening placement and the cues at time 0 take effect inside this call, without waiting
    // for the first Update.
    ApplyTracks();
    FireCues();
}

void CutscenePlayer::Stop() {
    // Ends the play where it stands: the playhead does not jump to the end, and the remaining cues
    // do not fire.
    if (playing_) Finish();
}

void CutscenePlayer::Update() {
    if (!playing_) return;
    const double duration = std::max(playingTimeline_->duration, 0.0f);
    time_ += engine::Time::DeltaTime();
    // Within a hundredth of a millisecond of the end counts as the end.
    if (time_ >= duration - 1e-5) time_ = duration;
    // Tracks go first, so signal handlers see the scene already placed for this time.
    ApplyTracks();
    // False means a cue stopped or restarted the play; going on to Finish would end the new play
    // or finish the old one twice.
    if (!FireCues()) return;
    if (time_ >= duration) Finish();
}

void CutscenePlayer::ApplyTracks() {
    const Timeline& tl = *playingTimeline_;
    const float time = static_cast<float>(time_);
    // The end is exclusive: a track from 1 to 3 s is on at 1 and off at 3. Targets are also
    // switched off before their start.
    for (const ActivationTrack& track : tl.activationTracks)
        if (GameObject* go = track.target.Get())
            go->SetActive(time_ >= track.start && time_ < track.end);
    for (const TransformTrack& track : tl.transformTracks) {
        Transform* target = track.target.Get();
        // Before its first key a track leaves the target where it is.
        if (target == nullptr || track.keys.empty() || time_ < track.keys.front().time) continue;
        Vector3 position;
        Quaternion rotation;
        Evaluate(track, time, position, rotation);
        target->SetPosition(position);
        target->SetRotation(rotation);
    }
}

bool CutscenePlayer::FireCues() {
    const uint64_t play = playId_;
    // Held here: a cue may replace `timeline` or restart with another one.
    const std::shared_ptr<Timeline> tl = playingTimeline_;
    // A long frame can pass several cues; they all fire now, in time order.
    while (nextCue_ < cues_.size() && cues_[nextCue_].time <= time_) {
        // Copied, and the index advanced, before anything runs: a callback that calls Play
        // rebuilds `cues_` and resets `nextCue_`.
        const Cue cue = cues_[nextCue_++];
        if (cue.isAnimation) {
            const AnimationCue& a = tl->animationCues[cue.index];
            if (Animator* animator = a.target.Get()) animator->CrossFade(a.state, a.fadeDuration);
        } else {
            const Signal& s = tl->signals[cue.index];
            if (s.callback) SafeCall({this, "cutscene signal"}, s.callback);
            // A callback that stopped or restarted the play also cancels this signal's events.
            if (playing_ && playId_ == play) s.events.Invoke();
        }
        if (!playing_ || playId_ != play) return false;
    }
    return true;
}

void CutscenePlayer::Finish() {
    // Cleared first, so a Stop call made by a `stopped` handler does nothing.
    playing_ = false;
    const Timeline& tl = *playingTimeline_;
    // Tracks added to the timeline during the play have no recorded flag to revert to.
    for (size_t i = 0; i < tl.activationTracks.size() && i < activeBefore_.size(); ++i) {
        GameObject* go = tl.activationTracks[i].target.Get();
        if (go == nullptr) continue;
        switch (tl.activationTracks[i].postPlayback) {
            case PostPlayback::Revert:
                go->SetActive(activeBefore_[i]);
                break;
            case PostPlayback::Active:
                go->SetActive(true);
                break;
            case PostPlayback::Inactive:
                go->SetActive(false);
                break;
            // Keeps what ApplyTracks last set. A track ending exactly at the timeline's duration
            // was already switched off by the final Update, so it stays off.
            case PostPlayback::LeaveAsIs:
                break;
        }
    }
    // Comes last, so handlers find the flags settled and may call Play again.
    stopped.Invoke(*this);
}

}  // namespace engine
