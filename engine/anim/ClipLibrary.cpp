// The built-in clips. Humanoid motion is written as pose functions of time over the standard
// rig: each clip samples its function once per distinct time and hands every bone track its
// share of the pose. Angles follow the engine's Euler convention, so on a bone that hangs down
// (arms, legs) a negative X swings it forwards and a positive Z moves it towards the
// character's right; on an upright bone (spine, neck, head) a positive X bows it forwards.
#include "engine/anim/ClipLibrary.h"

#include <array>
#include <cmath>
#include <functional>

#include "engine/anim/Animator.h"
#include "engine/anim/HumanoidRig.h"
#include "engine/core/Transform.h"

namespace engine {
namespace {

using B = HumanBone;
constexpr float kTau = 2.0f * Mathf::PI;

struct BodyPose {
    std::array<Vector3, HumanBoneCount> euler{};
    Vector3 hips;
    Vector3& operator[](HumanBone bone) { return euler[static_cast<int>(bone)]; }
};

using PoseFunction = std::function<void(float time, const HumanoidMeasures&, BodyPose&)>;

enum class Side { Left, Right };

float Wave(float time, float period, float phase = 0) {
    return std::sin(kTau * (time / period + phase));
}
float Smooth01(float x) {
    x = Mathf::Clamp01(x);
    return x * x * (3 - 2 * x);
}

// `forward`: degrees the upper arm swings forwards; `outward`: degrees it is raised away from
// the body (negative: across it); `elbow`: degrees the forearm bends forwards.
void SetArm(BodyPose& p, Side side, float forward, float outward, float elbow, float twist = 0) {
    const float sign = side == Side::Left ? -1.0f : 1.0f;
    p[side == Side::Left ? B::LeftUpperArm : B::RightUpperArm] = {-forward, twist * sign,
                                                                  outward * sign};
    p[side == Side::Left ? B::LeftLowerArm : B::RightLowerArm] = {-elbow, 0, 0};
}

// `forward`: degrees the thigh swings forwards; `knee`: degrees the shin bends back. The foot
// turns back towards level by `flatten` (1: sole parallel to the floor).
void SetLeg(BodyPose& p, Side side, float forward, float knee, float flatten = 1) {
    const bool left = side == Side::Left;
    p[left ? B::LeftUpperLeg : B::RightUpperLeg] = {-forward, 0, 0};
    p[left ? B::LeftLowerLeg : B::RightLowerLeg] = {knee, 0, 0};
    p[left ? B::LeftFoot : B::RightFoot] = {(forward - knee) * flatten, 0, 0};
}

// Bends both knees by twice `degrees` with the thighs forward by `degrees`, lowering the hips
// by as much as the legs shorten, so the feet stay on the floor.
void Crouch(BodyPose& p, const HumanoidMeasures& m, float degrees) {
    for (Side side : {Side::Left, Side::Right}) SetLeg(p, side, degrees, 2 * degrees);
    p.hips.y -= (m.upperLegLength + m.lowerLegLength) * (1 - std::cos(degrees * Mathf::Deg2Rad));
}

// Thighs level and shins upright, with the hips as high as the shins hold them.
void SitDown(BodyPose& p, const HumanoidMeasures& m) {
    const float ankleHeight = m.hipsHeight - m.hipJointDrop - m.upperLegLength - m.lowerLegLength;
    for (Side side : {Side::Left, Side::Right}) SetLeg(p, side, 90, 90);
    p.hips.y = ankleHeight + m.lowerLegLength + m.hipJointDrop;
}

void Breathe(BodyPose& p, float t, float period = 3.5f) {
    p[B::Chest].x += -1.5f * Wave(t, period);
    p[B::Spine].x += 0.8f * Wave(t, period);
    p[B::Head].x += 1.2f * Wave(t, period, 0.25f);
}

// A talking hand: the forearm lifts and falls, the upper arm follows a little.
void Gesture(BodyPose& p, Side side, float t, float period, float phase, float amount) {
    const float w = Wave(t, period, phase);
    const float lift = std::max(0.0f, Wave(t, period * 0.5f, phase));
    SetArm(p, side, 15 + 12 * amount * w, 10 + 6 * amount * lift, 55 + 30 * amount * lift,
           10 * amount * w);
}

void Nod(BodyPose& p, float t, float period, float degrees) {
    p[B::Head].x += degrees * Wave(t, period);
    p[B::Neck].x += 0.5f * degrees * Wave(t, period, 0.1f);
}

struct ClipRecipe {
    const char* name;
    float length;
    bool loop;
    PoseFunction pose;
};

const std::vector<ClipRecipe>& Recipes() {
    static const std::vector<ClipRecipe> recipes = {
        {"Idle", 3.5f, true,
         [](float t, const HumanoidMeasures&, BodyPose& p) {
             Breathe(p, t);
             for (Side s : {Side::Left, Side::Right}) SetArm(p, s, 2, 8 + Wave(t, 3.5f), 10);
             p.hips.y += 0.004f * Wave(t, 3.5f);
         }},
        {"idle 1", 4.0f, true,
         [](float t, const HumanoidMeasures&, BodyPose& p) {
             // Hands held together in front, weight shifting from foot to foot.
             Breathe(p, t, 4.0f);
             for (Side s : {Side::Left, Side::Right}) SetArm(p, s, 18, -14, 48, 6);
             p[B::Spine].z += 2.0f * Wave(t, 4.0f);
             p[B::Head].z += -3.5f * Wave(t, 4.0f);
             p[B::Head].y += 6.0f * Wave(t, 4.0f, 0.25f);
         }},
        {"Walk", 1.0f, true,
         [](float t, const HumanoidMeasures&, BodyPose& p) {
             const float phase = kTau * t;
             for (Side s : {Side::Left, Side::Right}) {
                 const float at = phase + (s == Side::Left ? 0.0f : Mathf::PI);
                 const float swing = std::sin(at);
                 SetLeg(p, s, 25 * swing, 5 + 40 * std::max(0.0f, std::cos(at)), 0.7f);
                 SetArm(p, s, -20 * swing, 7, 15 + 10 * std::max(0.0f, swing));
             }
             const float spread = std::sin(phase);
             p.hips.y -= 0.035f * spread * spread;
             p[B::Hips].y = 6 * std::sin(phase);
             p[B::Chest].y = -8 * std::sin(phase);
             p[B::Chest].x = 3;
             p[B::Head].x = -2;
         }},
        {"Run", 0.66f, true,
         [](float t, const HumanoidMeasures&, BodyPose& p) {
             const float phase = kTau * t / 0.66f;
             for (Side s : {Side::Left, Side::Right}) {
                 const float at = phase + (s == Side::Left ? 0.0f : Mathf::PI);
                 const float swing = std::sin(at);
                 SetLeg(p, s, 40 * swing, 20 + 80 * std::max(0.0f, std::cos(at)), 0.6f);
                 SetArm(p, s, -40 * swing, 10, 80);
             }
             const float spread = std::sin(phase);
             p.hips.y -= 0.04f * spread * spread;
             p[B::Hips].y = 8 * std::sin(phase);
             p[B::Spine].x = 8;
             p[B::Chest].x = 4;
             p[B::Chest].y = -10 * std::sin(phase);
             p[B::Head].x = -8;
         }},
        {"Jump", 0.5f, false,
         [](float t, const HumanoidMeasures&, BodyPose& p) {
             const float k = 0.5f + 0.5f * Smooth01(t / 0.5f);
             for (Side s : {Side::Left, Side::Right}) SetArm(p, s, 40 * k, 25 * k, 30 * k);
             SetLeg(p, Side::Left, 45 * k, 80 * k);
             SetLeg(p, Side::Right, -10 * k, 40 * k);
             p[B::Spine].x = -4 * k;
             p[B::Head].x = -5 * k;
         }},
        {"Fall", 1.2f, true,
         [](float t, const HumanoidMeasures&, BodyPose& p) {
             for (Side s : {Side::Left, Side::Right}) {
                 const float w = Wave(t, 1.2f, s == Side::Left ? 0.0f : 0.5f);
                 SetArm(p, s, 20, 60 + 8 * w, 20 + 8 * w);
             }
             SetLeg(p, Side::Left, 20 + 4 * Wave(t, 1.2f), 35);
             SetLeg(p, Side::Right, 5 - 4 * Wave(t, 1.2f), 20);
             p[B::Spine].x = 4;
         }},
        {"Sit", 4.0f, true,
         [](float t, const HumanoidMeasures& m, BodyPose& p) {
             SitDown(p, m);
             Breathe(p, t, 4.0f);
             for (Side s : {Side::Left, Side::Right}) SetArm(p, s, 30, 4, 30);
         }},
        {"Sitting", 3.0f, true,
         [](float t, const HumanoidMeasures& m, BodyPose& p) {
             SitDown(p, m);
             Breathe(p, t, 3.0f);
             SetArm(p, Side::Left, 30, 4, 30);
             Gesture(p, Side::Right, t, 3.0f, 0, 0.8f);
             Nod(p, t, 1.5f, 4);
             p[B::Head].y += 8 * Wave(t, 3.0f, 0.25f);
         }},
        {"Talking", 2.0f, true,
         [](float t, const HumanoidMeasures&, BodyPose& p) {
             Breathe(p, t, 2.0f);
             SetArm(p, Side::Right, 2, 8, 10);
             Gesture(p, Side::Left, t, 2.0f, 0, 1);
             Nod(p, t, 1.0f, 4);
         }},
        {"Talkingg", 2.4f, true,
         [](float t, const HumanoidMeasures&, BodyPose& p) {
             Breathe(p, t, 2.4f);
             SetArm(p, Side::Left, 2, 8, 10);
             Gesture(p, Side::Right, t, 2.4f, 0, 1);
             Nod(p, t, 1.2f, 4);
             p[B::Head].z += 3 * Wave(t, 2.4f);
         }},
        {"Talkingg 0", 3.0f, true,
         [](float t, const HumanoidMeasures&, BodyPose& p) {
             Breathe(p, t, 3.0f);
             Gesture(p, Side::Right, t, 3.0f, 0, 1);
             Gesture(p, Side::Left, t, 3.0f, 0.35f, 0.6f);
             Nod(p, t, 1.5f, 4);
             p[B::Chest].y += 5 * Wave(t, 3.0f);
         }},
        {"Talkingg_H", 3.2f, true,
         [](float t, const HumanoidMeasures&, BodyPose& p) {
             // One hand on the hip, the other making broad points.
             Breathe(p, t, 3.2f);
             p[B::LeftUpperArm] = {5, 0, -40};
             p[B::LeftLowerArm] = {-10, 0, 95};
             const float w = Wave(t, 3.2f);
             SetArm(p, Side::Right, 35 + 20 * w, 15 + 10 * std::max(0.0f, w), 70 - 20 * w);
             Nod(p, t, 1.6f, 3);
             p[B::Chest].y += -6 * w;
         }},
        {"Explaining 0", 3.0f, true,
         [](float t, const HumanoidMeasures&, BodyPose& p) {
             // Both arms open, palms up, moving apart and together.
             Breathe(p, t, 3.0f);
             for (Side s : {Side::Left, Side::Right}) {
                 const float w = Wave(t, 1.5f, s == Side::Left ? 0.0f : 0.5f);
                 SetArm(p, s, 30 + 5 * w, 25 + 10 * w, 60 + 15 * w, 20);
             }
             Nod(p, t, 1.5f, 3);
             p[B::Chest].y += 6 * Wave(t, 3.0f);
         }},
        {"SadTalking", 4.0f, true,
         [](float t, const HumanoidMeasures&, BodyPose& p) {
             // Head down, shoulders slumped, slow small gestures.
             Breathe(p, t, 4.0f);
             p[B::Spine].x += 6;
             p[B::Chest].x += 6;
             p[B::Neck].x += 8;
             p[B::Head].x += 22 + 3 * Wave(t, 2.0f);
             SetArm(p, Side::Left, 8, -2, 20);
             SetArm(p, Side::Right, 8 + 6 * Wave(t, 4.0f), -2,
                    20 + 15 * std::max(0.0f, Wave(t, 4.0f)));
         }},
        {"Singing", 2.0f, true,
         [](float t, const HumanoidMeasures&, BodyPose& p) {
             // The right hand holds a microphone at the mouth; the left arm sways out.
             Breathe(p, t, 2.0f);
             SetArm(p, Side::Right, 50, -25, 110);
             p[B::RightHand] = {-20, 0, 0};
             const float w = Wave(t, 2.0f);
             SetArm(p, Side::Left, 20, 35 + 10 * w, 25 + 10 * w);
             p[B::Spine].z += 4 * w;
             p[B::Head].z += -5 * w;
             p[B::Head].y += 6 * Wave(t, 4.0f);
         }},
        {"Place", 1.4f, false,
         [](float t, const HumanoidMeasures& m, BodyPose& p) {
             // Reach forward and down by 0.5 s, hold, and stand up again by the end.
             const float k = t < 0.5f ? Smooth01(t / 0.5f)
                                      : (t < 0.9f ? 1.0f : 1 - Smooth01((t - 0.9f) / 0.5f));
             // The back bows 60 degrees, which tips the arms back with it: swung 100 degrees
             // forwards of the chest they reach 40 degrees forwards of straight down, so the
             // hands come low and in front.
             Crouch(p, m, 35 * k);
             p[B::Spine].x += 40 * k;
             p[B::Chest].x += 20 * k;
             p[B::Head].x += -15 * k;
             for (Side s : {Side::Left, Side::Right})
                 SetArm(p, s, 2 + 98 * k, 8 - 4 * k, 10 + 5 * k);
         }},
    };
    return recipes;
}

BodyPose RestPose(const HumanoidMeasures& m) {
    BodyPose p;
    p.hips = {0, m.hipsHeight, 0};
    SetArm(p, Side::Left, 0, 8, 10);
    SetArm(p, Side::Right, 0, 8, 10);
    return p;
}

std::shared_ptr<const AnimationClip> BuildHumanoidClip(const ClipRecipe& recipe,
                                                       const HumanoidMeasures& measures) {
    // All bone tracks of one clip read the same pose: compute it once per distinct time.
    struct Cache {
        float time = std::nanf("");
        BodyPose pose;
    };
    auto cache = std::make_shared<Cache>();
    auto sample = [cache, measures, pose = recipe.pose](float t) -> const BodyPose& {
        if (!(cache->time == t)) {
            cache->pose = RestPose(measures);
            pose(t, measures, cache->pose);
            cache->time = t;
        }
        return cache->pose;
    };
    AnimationClip clip;
    clip.name = recipe.name;
    clip.length = recipe.length;
    clip.loop = recipe.loop;
    clip.AddProceduralTrack(HumanoidRig::BonePath(B::Hips), AnimProperty::LocalPosition,
                            [sample](float t) { return sample(t).hips; });
    for (int i = 0; i < HumanBoneCount; ++i)
        clip.AddProceduralTrack(HumanoidRig::BonePath(static_cast<HumanBone>(i)),
                                AnimProperty::LocalRotation,
                                [sample, i](float t) { return sample(t).euler[i]; });
    return std::make_shared<const AnimationClip>(std::move(clip));
}

std::shared_ptr<const AnimationClip> MakeDoorClip(const char* name, float from) {
    AnimationClip clip;
    clip.name = name;
    clip.length = ClipLibrary::DoorSwingSeconds;
    clip.loop = false;
    const float to = 90 - from;
    clip.AddTrack("LeftLeaf", AnimProperty::LocalRotation, Interpolation::Smooth)
        .AddKey(0, {0, from, 0})
        .AddKey(ClipLibrary::DoorSwingSeconds, {0, to, 0});
    clip.AddTrack("RightLeaf", AnimProperty::LocalRotation, Interpolation::Smooth)
        .AddKey(0, {0, -from, 0})
        .AddKey(ClipLibrary::DoorSwingSeconds, {0, -to, 0});
    return std::make_shared<const AnimationClip>(std::move(clip));
}

}  // namespace

const std::vector<std::string>& ClipLibrary::HumanoidStateNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out;
        for (const ClipRecipe& r : Recipes()) out.emplace_back(r.name);
        return out;
    }();
    return names;
}

HumanoidMeasures ClipLibrary::Measure(const Transform& root) {
    HumanoidMeasures m;
    if (const Transform* hips = root.Find(HumanoidRig::BonePath(B::Hips)))
        m.hipsHeight = hips->LocalPosition().y;
    if (const Transform* t = root.Find(HumanoidRig::BonePath(B::LeftUpperLeg)))
        m.hipJointDrop = -t->LocalPosition().y;
    if (const Transform* t = root.Find(HumanoidRig::BonePath(B::LeftLowerLeg)))
        m.upperLegLength = t->LocalPosition().Magnitude();
    if (const Transform* t = root.Find(HumanoidRig::BonePath(B::LeftFoot)))
        m.lowerLegLength = t->LocalPosition().Magnitude();
    return m;
}

std::shared_ptr<const AnimationClip> ClipLibrary::MakeHumanoidClip(
    const std::string& name, const HumanoidMeasures& measures) {
    for (const ClipRecipe& r : Recipes())
        if (name == r.name) return BuildHumanoidClip(r, measures);
    return nullptr;
}

void ClipLibrary::AddHumanoidStates(Animator& animator) {
    const HumanoidMeasures measures = Measure(animator.GetTransform());
    for (const ClipRecipe& r : Recipes()) animator.AddState(r.name, BuildHumanoidClip(r, measures));
    animator.SetExitTransition("Place", "Idle", 0.25f);
    if (animator.CurrentStateName().empty()) animator.Play("Idle");
}

void ClipLibrary::AddDoorStates(Animator& animator) {
    animator.AddState("DoorDouble_Open", MakeDoorClip("DoorDouble_Open", 0));
    animator.AddState("DoorDouble_Close", MakeDoorClip("DoorDouble_Close", 90));
}

void ClipLibrary::AddBlink(Animator& animator) {
    AnimationClip clip;
    clip.name = "BLINK";
    clip.length = BlinkSeconds;
    clip.loop = false;
    clip.AddTrack("", AnimProperty::LocalScale, Interpolation::Smooth)
        .AddKey(0, Vector3::One())
        .AddKey(BlinkSeconds * 0.5f, Vector3::One() * 1.2f)
        .AddKey(BlinkSeconds, Vector3::One());
    animator.AddState("BLINK", std::move(clip));
}

}  // namespace engine
