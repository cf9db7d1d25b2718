// The built girl: her rig roles, outfit slots and hand sockets, her size and placement on the
// floor, her looks (colours, dress pattern), and the hair and glasses builders.
#include <gtest/gtest.h>

#include <string>

#include "engine/anim/Animator.h"
#include "engine/anim/HumanoidRig.h"
#include "engine/character/Humanoid.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ProceduralTextures.h"
#include "tests/engine/anim/AnimTestSupport.h"

using namespace engine;
using animtest::AnimTest;

namespace {

using HumanoidTest = AnimTest;

// Returns the first match, or null when there is none. For a name that several parts share, such
// as "Lens", that is just one of them.
const MeshRenderer* RendererNamed(const GameObject& root, const std::string& name) {
    for (const MeshRenderer* r : root.GetComponentsInChildren<MeshRenderer>(true))
        if (r->GetGameObject().name == name) return r;
    return nullptr;
}

TEST_F(HumanoidTest, BuildMapsEveryBoneRoleAndProvidesTheSlotsAndSockets) {
    GameObject* parent = GameObject::Create("Spawn");
    // Standing the parent away from the origin exposes a build that ignores it, and makes x = 3
    // her midline for the hand checks below.
    parent->GetTransform().SetPosition({3, 0, -2});
    GameObject* girl = Humanoid::Build(&parent->GetTransform());
    EXPECT_EQ(girl->name, "Girl");
    EXPECT_EQ(girl->GetTransform().Parent(), &parent->GetTransform());
    const auto* rig = girl->GetComponent<HumanoidRig>();
    ASSERT_NE(rig, nullptr);
    ASSERT_NE(girl->GetComponent<Animator>(), nullptr);
    for (int i = 0; i < HumanBoneCount; ++i) {
        const auto bone = static_cast<HumanBone>(i);
        SCOPED_TRACE(HumanoidRig::BoneName(bone));
        ASSERT_NE(rig->GetBone(bone), nullptr);
        // Looking the bone up by path from her root proves that the rig's mapping and the actual
        // hierarchy agree, not merely that some bone was assigned.
        EXPECT_EQ(rig->GetBone(bone), girl->GetTransform().Find(HumanoidRig::BonePath(bone)));
        EXPECT_EQ(rig->GetBone(bone)->Name(), HumanoidRig::BoneName(bone));
        // With unit scale on every bone, whatever is hung on one keeps its own size.
        EXPECT_EQ(rig->GetBone(bone)->LocalScale(), Vector3::One());
    }
    for (AvatarIKGoal goal : {AvatarIKGoal::LeftHand, AvatarIKGoal::RightHand,
                              AvatarIKGoal::LeftFoot, AvatarIKGoal::RightFoot})
        EXPECT_TRUE(rig->HasLimb(goal));
    EXPECT_EQ(HumanoidRig::BonePath(HumanBone::LeftUpperArm), "Hips/Spine/Chest/LeftUpperArm");

    const Transform* head = rig->GetBone(HumanBone::Head);
    EXPECT_NE(head->Find("HairSlot"), nullptr);
    EXPECT_NE(head->Find("GlassesSlot"), nullptr);
    EXPECT_NE(rig->GetBone(HumanBone::LeftHand)->Find("LeftHandSocket"), nullptr);
    EXPECT_NE(rig->GetBone(HumanBone::RightHand)->Find("RightHandSocket"), nullptr);
    // Facing +Z with her left hand on the -X side.
    EXPECT_GT(head->Find("LeftEye")->Position().z, head->Position().z + 0.05f);
    // World positions, so the sides are judged against the parent's x of 3 and not against 0.
    EXPECT_LT(rig->GetBone(HumanBone::LeftHand)->Position().x, 3.0f);
    EXPECT_GT(rig->GetBone(HumanBone::RightHand)->Position().x, 3.0f);
}

TEST_F(HumanoidTest, SheIsAboutOnePointSixTallWithHerFeetOnTheFloor) {
    // Without a parent she is built at the scene's root, so the floor is taken as y = 0.
    GameObject* girl = Humanoid::Build(nullptr);
    animtest::Extent e = animtest::VerticalExtent(*girl);
    EXPECT_NEAR(e.low, 0, 0.005f);
    EXPECT_GT(e.high, 1.55f);
    EXPECT_LT(e.high, 1.7f);
    Run(30);  // the idle pose keeps her standing on it
    e = animtest::VerticalExtent(*girl);
    // The tolerance is twice that of the freshly built pose, as the idle animation is now moving
    // her.
    EXPECT_NEAR(e.low, 0, 0.01f);
}

TEST_F(HumanoidTest, TheLookColoursHerAndTheDressTakesAPattern) {
    // Only the name, dress and pattern are set. Skin, blouse and hair keep the defaults of
    // HumanoidLook, and are checked against this same object so that changing a default does not
    // break the test.
    HumanoidLook look;
    look.name = "Mia";
    look.dress = Color(0.2f, 0.4f, 0.9f);
    look.dressPattern = MakeCheckerTexture(Color::White(), Color(0.8f, 0.8f, 0.8f));
    GameObject* girl = Humanoid::Build(nullptr, look);
    EXPECT_EQ(girl->name, "Mia");
    EXPECT_EQ(RendererNamed(*girl, "Face")->material.color, look.skin);
    EXPECT_EQ(RendererNamed(*girl, "Blouse")->material.color, look.blouse);
    EXPECT_EQ(RendererNamed(*girl, "Cap")->material.color, look.hair);
    // This list is collected once and read again after each SetDress, so SetDress has to change
    // the existing renderers' materials rather than replace the renderers.
    const auto dress = Humanoid::DressRenderers(*girl);
    ASSERT_EQ(dress.size(), 3u);
    for (const MeshRenderer* r : dress) {
        EXPECT_EQ(r->material.color, look.dress);
        EXPECT_EQ(r->material.texture, look.dressPattern);
    }

    const auto stripes = MakeStripesTexture(Color::White(), Color::Red());
    Humanoid::SetDress(*girl, Color::White(), stripes, {4, 4});
    for (const MeshRenderer* r : dress) {
        EXPECT_EQ(r->material.color, Color::White());
        EXPECT_EQ(r->material.texture, stripes);
        EXPECT_EQ(r->material.textureScale, Vector2(4, 4));
    }
    // A null pattern must remove the earlier texture, not leave the stripes in place.
    Humanoid::SetDress(*girl, look.dress, nullptr);
    EXPECT_EQ(dress.front()->material.texture, nullptr);
}

TEST_F(HumanoidTest, EveryHairStyleAndPairOfGlassesBuildsIntoItsSlot) {
    HumanoidLook bald;
    // -1 asks for no hair, and the default look has no glasses. Both slots must exist all the
    // same, so that hair or glasses can be added later.
    bald.hairStyle = -1;
    GameObject* girl = Humanoid::Build(nullptr, bald);
    Transform* hairSlot = girl->GetTransform().Find("Hips/Spine/Chest/Neck/Head/HairSlot");
    Transform* glassesSlot = girl->GetTransform().Find("Hips/Spine/Chest/Neck/Head/GlassesSlot");
    ASSERT_NE(hairSlot, nullptr);
    ASSERT_NE(glassesSlot, nullptr);
    EXPECT_EQ(hairSlot->ChildCount(), 0);
    EXPECT_EQ(glassesSlot->ChildCount(), 0);

    const Color brown{0.4f, 0.25f, 0.1f};
    // Hair styles count from 0, so valid ones run up to HairStyleCount - 1.
    for (int style = 0; style < Humanoid::HairStyleCount; ++style) {
        SCOPED_TRACE(style);
        GameObject* hair = Humanoid::BuildHair(hairSlot, style, brown);
        ASSERT_NE(hair, nullptr);
        EXPECT_EQ(hair->name, "Hair");
        EXPECT_EQ(hair->GetTransform().Parent(), hairSlot);
        const auto parts = hair->GetComponentsInChildren<MeshRenderer>();
        EXPECT_GE(parts.size(), 3u);
        // The search starts at the new hair and not at the girl, so a cap left over from another
        // style cannot satisfy it.
        EXPECT_EQ(RendererNamed(*hair, "Cap")->material.color, brown);
        Destroy(hair);
    }
    // Starts at 1 because index 0 stands for no glasses, which is checked separately below.
    for (int index = 1; index < Humanoid::GlassesCount; ++index) {
        SCOPED_TRACE(index);
        GameObject* glasses = Humanoid::BuildGlasses(glassesSlot, index);
        ASSERT_NE(glasses, nullptr);
        EXPECT_EQ(glasses->GetTransform().Parent(), glassesSlot);
        // Lenses are counted by part name, so renaming that part in the builder would fail the
        // count of two.
        int lenses = 0;
        for (const MeshRenderer* r : glasses->GetComponentsInChildren<MeshRenderer>())
            if (r->GetGameObject().name == "Lens") {
                ++lenses;
                EXPECT_TRUE(r->material.IsTransparent());
            }
        EXPECT_EQ(lenses, 2);
        Destroy(glasses);
    }

    // Begins after the loops, so the count of warnings covers only the calls below.
    LogCapture log;
    EXPECT_EQ(Humanoid::BuildGlasses(glassesSlot, 0), nullptr);
    // Index 0 is a valid choice that builds nothing, so it gives null without a warning. The count
    // has to be read here, before the bad calls that follow add warnings of their own.
    EXPECT_EQ(log.Count(LogLevel::Warning), 0);
    // Out-of-range indexes and a missing slot each give null and a warning of their own. The call
    // without a slot uses the valid style 0, so the slot is the only thing wrong with it.
    EXPECT_EQ(Humanoid::BuildHair(hairSlot, 10, brown), nullptr);
    EXPECT_EQ(Humanoid::BuildGlasses(glassesSlot, 9), nullptr);
    EXPECT_EQ(Humanoid::BuildHair(nullptr, 0, brown), nullptr);
    EXPECT_TRUE(log.Has(LogLevel::Warning, "Humanoid::BuildHair: no hair style 10"));
    EXPECT_TRUE(log.Has(LogLevel::Warning, "Humanoid::BuildGlasses: no glasses 9"));
    EXPECT_TRUE(log.Has(LogLevel::Warning, "Humanoid::BuildHair was given no slot"));
}

TEST_F(HumanoidTest, TheLookBuildsTheChosenHairAndGlasses) {
    HumanoidLook look;
    look.hairStyle = 4;
    look.glasses = 5;
    GameObject* girl = Humanoid::Build(nullptr, look);
    // Style 4 is recognised by its "Bun" part, so reordering the hair styles would break this
    // check.
    EXPECT_NE(RendererNamed(*girl, "Bun"), nullptr);
    const MeshRenderer* lens = RendererNamed(*girl, "Lens");
    // The lens is dereferenced next, so a missing one has to end the test here.
    ASSERT_NE(lens, nullptr);
    EXPECT_GT(lens->material.color.a, 0.5f);  // the dark lenses of the sunglasses
}

}  // namespace
