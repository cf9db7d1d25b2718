// Shared pieces of the animation and character tests: an engine fixture with the animation
// phase installed, clip makers, and measures of where a figure's meshes reach in the world.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "support/EngineFixture.h"

namespace animtest {

inline constexpr float kFrame = 1.0f / 60.0f;

class AnimTest : public testsupport::EngineTest {
protected:
    AnimTest() { engine::Animation::Install(Frames()); }
};

// A clip holding one child's X rotation (degrees) and Y position at constant values.
inline engine::AnimationClip HoldClip(const char* path, float degrees, float height) {
    engine::AnimationClip clip;
    clip.length = 1;
    clip.loop = true;
    clip.AddTrack(path, engine::AnimProperty::LocalRotation).AddKey(0, {degrees, 0, 0});
    clip.AddTrack(path, engine::AnimProperty::LocalPosition).AddKey(0, {0, height, 0});
    return clip;
}

// A clip turning a child about X from 0 to `degrees` over `length` seconds, linearly.
inline engine::AnimationClip RampClip(const char* path, float degrees, float length, bool loop) {
    engine::AnimationClip clip;
    clip.length = length;
    clip.loop = loop;
    clip.AddTrack(path, engine::AnimProperty::LocalRotation)
        .AddKey(0, {0, 0, 0})
        .AddKey(length, {degrees, 0, 0});
    return clip;
}

// The lowest and highest world y reached by the meshes of enabled renderers below `root`.
struct Extent {
    float low = std::numeric_limits<float>::max();
    float high = std::numeric_limits<float>::lowest();
};
inline Extent VerticalExtent(const engine::GameObject& root) {
    Extent e;
    for (const engine::MeshRenderer* r : root.GetComponentsInChildren<engine::MeshRenderer>()) {
        const engine::Matrix4x4 m = r->GetTransform().LocalToWorldMatrix();
        for (const engine::MeshVertex& v : engine::PrimitiveMesh(r->mesh).vertices) {
            const float y = m.MultiplyPoint(v.position).y;
            e.low = std::min(e.low, y);
            e.high = std::max(e.high, y);
        }
    }
    return e;
}

}  // namespace animtest
