// Animator states, sampling and cross-fades, the IK pass, and the registry the Animation phase
// walks.
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/TwoBoneIK.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SafeCall.h"
#include "engine/core/Transform.h"
#include "engine/time/Time.h"

namespace engine {
namespace {

// Enabled Animators in the order they were enabled.
std::vector<Animator*>& Registry() {
    // A function-local static is built on first use, so an Animator enabled early still finds a
    // constructed list.
    static std::vector<Animator*> animators;
    return animators;
}

// Tolerance in seconds for deciding that a clip or a fade has reached its end.
constexpr float kReached = 1e-5f;

int GoalIndex(AvatarIKGoal goal) {
    // A goal value outside the enum lands on the nearest valid index, so the goals_ lookups stay
    // in bounds.
    return Mathf::Clamp(static_cast<int>(goal), 0, AvatarIKGoalCount - 1);
}

}  // namespace

Animator::~Animator() {
    // The registry holds raw pointers, so an Animator destroyed while still registered has to take
    // itself out.
    if (registered_) std::erase(Registry(), this);
}

void Animator::OnEnable() {
    // The flag keeps an Animator from being listed twice, which would advance it twice per frame.
    if (!registered_) Registry().push_back(this);
    registered_ = true;
}

void Animator::OnDisable() {
    if (registered_) std::erase(Registry(), this);
    registered_ = false;
}

void Animator::AddState(std::string name, std::shared_ptr<const AnimationClip> clip) {
    // Refusing null here is what lets Play and Enter use a state's clip without checking it.
    if (clip == nullptr) {
        Log::Warning("Animator on '" + Name() + "': state '" + name + "' has no clip");
        return;
    }
    const int existing = FindState(name);
    if (existing >= 0) {
        // Replacing the clip in place keeps the state's index, so current_ stays valid. If the
        // state is playing, playing_ still holds the old clip and the new one starts at the next
        // Enter.
        states_[existing].clip = std::move(clip);
        // The new clip may name other paths, so its missing targets deserve a warning of their
        // own.
        states_[existing].warnedMissing = false;
        return;
    }
    State& state = states_.emplace_back();
    state.name = std::move(name);
    state.clip = std::move(clip);
}

void Animator::AddState(std::string name, AnimationClip clip) {
    AddState(std::move(name), std::make_shared<const AnimationClip>(std::move(clip)));
}

// Both states must have been added before this call; otherwise it warns and changes nothing.
// Evaluate follows the transition once `from` has finished, which a looping clip never does.
void Animator::SetExitTransition(std::string_view from, std::string to, float fadeDuration) {
    const int source = FindStateOrWarn(from);
    if (source < 0 || FindStateOrWarn(to) < 0) return;
    states_[source].exitTo = std::move(to);
    states_[source].exitFade = std::max(fadeDuration, 0.0f);
}

bool Animator::HasState(std::string_view name) const {
    return FindState(name) >= 0;
}

std::vector<std::string> Animator::StateNames() const {
    std::vector<std::string> names;
    names.reserve(states_.size());
    for (const State& s : states_) names.push_back(s.name);
    return names;
}

int Animator::FindState(std::string_view name) const {
    for (size_t i = 0; i < states_.size(); ++i)
        if (states_[i].name == name) return static_cast<int>(i);
    return -1;
}

int Animator::FindStateOrWarn(std::string_view name) const {
    const int state = FindState(name);
    if (state < 0)
        Log::Warning("Animator on '" + Name() + "' has no state named '" + std::string(name) + "'");
    return state;
}

void Animator::Play(std::string_view name) {
    const int state = FindStateOrWarn(name);
    if (state < 0) return;
    // Playing the state that is already running does not restart it; it only ends a fade in
    // progress, so the next sample shows the clip at full weight. A finished state falls through
    // and starts again from 0.
    if (state == current_ && !IsFinished()) {
        fadeDuration_ = 0;
        return;
    }
    Enter(state, 0, 0);
}

void Animator::Play(std::string_view name, float normalizedTime) {
    const int state = FindStateOrWarn(name);
    if (state < 0) return;
    // Unlike the overload without a time, this one re-enters even the running state. For a clip of
    // 2 seconds, 0.5 starts it at 1 second.
    Enter(state, normalizedTime * std::max(states_[state].clip->length, 0.0f), 0);
}

void Animator::CrossFade(std::string_view name, float duration) {
    if (duration <= 0) {
        Play(name);
        return;
    }
    const int state = FindStateOrWarn(name);
    if (state < 0) return;
    // Asking each frame for the state already running is harmless: neither its time nor a fade
    // under way is reset.
    if (state == current_ && !IsFinished()) return;
    Enter(state, 0, duration);
}

const std::string& Animator::CurrentStateName() const {
    static const std::string none;
    return current_ >= 0 ? states_[current_].name : none;
}

bool Animator::IsInState(std::string_view name) const {
    return current_ >= 0 && states_[current_].name == name;
}

float Animator::NormalizedTime() const {
    if (current_ < 0) return 0;
    const float length = playing_->length;
    // A loop keeps counting past 1: a 2 second loop that has played 5 seconds gives 2.5. A still
    // pose of length 0 counts as complete.
    return length > 0 ? static_cast<float>(time_ / length) : 1.0f;
}

bool Animator::IsFinished() const {
    return current_ >= 0 && !playing_->loop && time_ >= playing_->length;
}

// Every state change goes through here. It takes hold of the clip, resolves the track paths and
// records the current pose as the start of a fade.
void Animator::Enter(int state, float time, float fadeDuration) {
    State& s = states_[state];
    // Channels point at tracks inside this clip, so playing_ must keep it alive even when AddState
    // swaps the state's own clip.
    playing_ = s.clip;
    current_ = state;
    time_ = playing_->loop ? time : std::clamp(time, 0.0f, std::max(playing_->length, 0.0f));
    fadeDuration_ = fadeDuration;
    fadeElapsed_ = 0;

    channels_.clear();
    channels_.reserve(playing_->tracks.size());
    for (const AnimationTrack& track : playing_->tracks) {
        // Paths are resolved only on entry; a child added or renamed later is not picked up until
        // the state is entered again.
        Transform* target = GetTransform().Find(track.path);
        if (target == nullptr) {
            if (!s.warnedMissing)
                Log::Warning("Animator on '" + Name() + "': state '" + s.name + "' animates '" +
                             track.path + "', which does not exist");
            // Set at the first missing path, so later ones, and later entries into the state, stay
            // silent until AddState replaces the clip.
            s.warnedMissing = true;
            continue;
        }
        Channel& channel = channels_.emplace_back();
        channel.target = target;
        channel.track = &track;
        // The start pose is read from the transform and not from the previous clip, so a fade that
        // interrupts another begins at the blended pose on screen.
        channel.fromRotation = target->LocalRotation();
        channel.fromVector = track.property == AnimProperty::LocalPosition ? target->LocalPosition()
                                                                           : target->LocalScale();
    }
}

void Animator::Evaluate(float deltaTime) {
    if (current_ >= 0) {
        // `speed` scales the clip only; the fade below runs on the plain delta. A negative speed
        // holds a non-looping clip at 0.
        time_ += static_cast<double>(deltaTime) * speed;
        if (!playing_->loop) {
            // Within kReached of the end counts as the end, so a clip of whole frames ends on
            // its last frame despite rounding in the summed deltas.
            const double length = std::max(playing_->length, 0.0f);
            time_ = time_ >= length - kReached ? length : std::max(time_, 0.0);
        }
        if (fadeDuration_ > 0) {
            fadeElapsed_ += deltaTime;
            // A zero fadeDuration_ is how Sample knows that no fade is running.
            if (fadeElapsed_ >= fadeDuration_ - kReached) fadeDuration_ = 0;
        }
        const State& state = states_[current_];
        // Checked before Sample, so the frame in which a clip ends already samples the state that
        // follows. That state starts at 0; time beyond the end is not carried over.
        if (!state.exitTo.empty() && IsFinished()) CrossFade(state.exitTo, state.exitFade);
        Sample();
    }
    // Receivers run after Sample and before SolveIK, so they see this frame's animated pose and
    // the goals they set take effect in the same frame. Both steps run even when no state is
    // playing.
    CallReceivers();
    SolveIK();
}

void Animator::Sample() {
    // Loops wrap in double first, so the float clip time stays exact however long they run.
    const bool wraps = playing_->loop && playing_->length > 0;
    const float t =
        playing_->ClipTime(static_cast<float>(wraps ? std::fmod(time_, playing_->length) : time_));
    const bool fading = fadeDuration_ > 0;
    // Grows from 0 to 1 over the fade: 0.1 seconds into a 0.4 second fade gives 0.25, a quarter of
    // the way from the recorded pose to the clip.
    const float w = fading ? fadeElapsed_ / fadeDuration_ : 1.0f;
    for (const Channel& channel : channels_) {
        Transform* target = channel.target.Get();
        // The transform may have gone since Enter; its channel is skipped and the others play on.
        if (target == nullptr) continue;
        const Vector3 value = channel.track->Evaluate(t);
        switch (channel.track->property) {
            case AnimProperty::LocalRotation: {
                const Quaternion q = Quaternion::Euler(value);
                target->SetLocalRotation(fading ? Quaternion::Slerp(channel.fromRotation, q, w)
                                                : q);
                break;
            }
            case AnimProperty::LocalPosition:
                target->SetLocalPosition(fading ? Vector3::Lerp(channel.fromVector, value, w)
                                                : value);
                break;
            case AnimProperty::LocalScale:
                target->SetLocalScale(fading ? Vector3::Lerp(channel.fromVector, value, w) : value);
                break;
        }
    }
}

void Animator::CallReceivers() {
    const GameObject& go = GetGameObject();
    // By index: a receiver may add components, which moves the list.
    for (size_t i = 0; i < go.Components().size(); ++i) {
        Component* c = go.Components()[i].get();
        auto* receiver = dynamic_cast<AnimatorIKReceiver*>(c);
        // Disabled receivers are skipped.
        if (receiver != nullptr && c->IsActiveAndEnabled())
            SafeCall({c, "OnAnimatorIK"}, [&] { receiver->OnAnimatorIK(*this); });
    }
}

void Animator::SolveIK() {
    // Testing the weights first means an Animator that uses no IK neither looks for a rig nor
    // warns about a missing one.
    const bool any = std::any_of(goals_.begin(), goals_.end(), [](const Goal& g) {
        return g.positionWeight > 0 || g.rotationWeight > 0;
    });
    if (!any) return;
    const HumanoidRig* rig = GetComponent<HumanoidRig>();
    if (rig == nullptr) {
        if (!warnedNoRig_)
            Log::Warning("Animator on '" + Name() + "' has IK goals but no HumanoidRig");
        warnedNoRig_ = true;
        return;
    }
    const Quaternion body = GetTransform().Rotation();
    for (int i = 0; i < AvatarIKGoalCount; ++i) {
        const Goal& goal = goals_[i];
        if (goal.positionWeight <= 0 && goal.rotationWeight <= 0) continue;
        const auto which = static_cast<AvatarIKGoal>(i);
        // A rig without this limb skips the goal silently, and the other goals are still solved.
        if (!rig->HasLimb(which)) continue;
        const auto limb = HumanoidRig::LimbOf(which);
        Transform* upper = rig->GetBone(limb[0]);
        Transform* middle = rig->GetBone(limb[1]);
        Transform* end = rig->GetBone(limb[2]);
        if (goal.positionWeight > 0) {
            // The weight moves the target, not the joints: at 0.5 the limb reaches for the point
            // halfway between the animated hand or foot and the goal.
            const Vector3 target =
                Vector3::Lerp(end->Position(), goal.position, goal.positionWeight);
            // Elbows bend back and a little outwards, knees forwards.
            const bool arm = which == AvatarIKGoal::LeftHand || which == AvatarIKGoal::RightHand;
            const float side = which == AvatarIKGoal::LeftHand ? -1.0f : 1.0f;
            // The hint is built in the body's space and turned into the world, so joints bend the
            // right way whichever way the character faces. The left arm uses (-0.3, 0, -1), the
            // right arm (0.3, 0, -1).
            const Vector3 hint = body * (arm ? Vector3(0.3f * side, 0, -1) : Vector3::Forward());
            SolveTwoBoneIK(*upper, *middle, *end, target, hint);
        }
        // Done after the position solve, which turns the bones above the end and would carry a
        // rotation set earlier along with it.
        if (goal.rotationWeight > 0)
            end->SetRotation(
                Quaternion::Slerp(end->Rotation(), goal.rotation, goal.rotationWeight));
    }
}

void Animator::SetIKPositionWeight(AvatarIKGoal goal, float weight) {
    // Evaluate does not clear the goals, so a weight stays in force on later frames until it is
    // set again.
    goals_[GoalIndex(goal)].positionWeight = Mathf::Clamp01(weight);
}
void Animator::SetIKRotationWeight(AvatarIKGoal goal, float weight) {
    goals_[GoalIndex(goal)].rotationWeight = Mathf::Clamp01(weight);
}
void Animator::SetIKPosition(AvatarIKGoal goal, Vector3 worldPosition) {
    goals_[GoalIndex(goal)].position = worldPosition;
}
void Animator::SetIKRotation(AvatarIKGoal goal, Quaternion worldRotation) {
    // Normalized because SolveIK feeds it to Slerp, which expects unit quaternions.
    goals_[GoalIndex(goal)].rotation = worldRotation.Normalized();
}
float Animator::GetIKPositionWeight(AvatarIKGoal goal) const {
    return goals_[GoalIndex(goal)].positionWeight;
}
float Animator::GetIKRotationWeight(AvatarIKGoal goal) const {
    return goals_[GoalIndex(goal)].rotationWeight;
}
Vector3 Animator::GetIKPosition(AvatarIKGoal goal) const {
    return goals_[GoalIndex(goal)].position;
}
Quaternion Animator::GetIKRotation(AvatarIKGoal goal) const {
    return goals_[GoalIndex(goal)].rotation;
}

void Animation::Install(Engine& engine) {
    engine.SetHook(FramePhase::Animation, &Animation::EvaluateAll);
}

void Animation::EvaluateAll() {
    // Over a copy: an IK receiver may enable or disable Animators. Those enabled during the
    // pass are first evaluated next frame; those disabled are skipped.
    static std::vector<Ref<Animator>> snapshot;
    // The static vector keeps its capacity between frames, so a steady number of Animators needs
    // no new allocation.
    snapshot.assign(Registry().begin(), Registry().end());
    for (const Ref<Animator>& ref : snapshot) {
        Animator* animator = ref.Get();
        // Null covers an Animator destroyed by a receiver earlier in this same pass.
        if (animator == nullptr || !animator->IsActiveAndEnabled()) continue;
        // With unscaledTime set, the Animator follows the unscaled clock and so ignores the game's
        // time scale.
        animator->Evaluate(animator->unscaledTime ? Time::UnscaledDeltaTime() : Time::DeltaTime());
    }
    snapshot.clear();
}

}  // namespace engine
