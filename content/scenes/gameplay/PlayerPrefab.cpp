/*
 * Builds the schoolgirl as code-made templates, together with the camera that follows her.
 * MakePlayerTemplates stores closures that call BuildGirl when a template is spawned; BuildGirl
 * makes a root with the movement, interaction and animation components and hangs the body from
 * BuildDressableBody under it. Outfits, props, hair and glasses are built up front, mostly hidden,
 * and handed to the CharacterCustomizer as lists whose index is the number of the choice, so the
 * order of building is part of the contract. DressPattern and WornLook read the same dress table,
 * which keeps portraits and offers in step with the model. The camera is made without a target and
 * picks up the spawned character in its own update.
 */
#include "content/scenes/gameplay/PlayerPrefab.h"

#include <memory>
#include <string>

#include "content/prefabs/DialoguePrefabs.h"
#include "content/prefabs/Looks.h"
#include "content/prefabs/Primitives.h"
#include "engine/audio/AudioSource.h"
#include "engine/character/FollowCamera.h"
#include "engine/character/Humanoid.h"
#include "engine/character/ThirdPersonController.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ProceduralTextures.h"
#include "game/level/CharacterAnimator.h"
#include "game/level/CharacterCustomizer.h"
#include "game/level/GameplayController.h"
#include "game/world/CarryGrip.h"
#include "game/world/DetectionManager.h"
#include "game/world/HumanoidIKController.h"
#include "game/world/PlayerInteraction.h"

namespace content::gameplay {
namespace {

using namespace engine;

// Keeps the FollowCamera on the level controller's spawned character: the character is made
// when the level starts and replaced when a dress offer swaps her, after the scene was built.
class FollowSpawnedPlayer final : public Component {
public:
    // Compares the level's current character with the camera's target each frame and acts only
    // when they differ, so the player's own turning of the camera is left alone between swaps.
    // While no character is spawned the old target stays as it is.
    void Update() override {
        auto* follow = GetComponent<FollowCamera>();
        game::GameplayController* level = game::GameplayController::Instance.Get();
        if (follow == nullptr || level == nullptr) return;
        GameObject* player = level->spawnedPlayer.Get();
        Transform* wanted = player != nullptr ? &player->GetTransform() : nullptr;
        if (wanted == nullptr || follow->target.Get() == wanted) return;
        follow->target = wanted;
        // The yaw is set before the snap, so the new character's heading is already in place when
        // the camera jumps to her.
        follow->SetYaw(wanted->EulerAngles().y);
        follow->SnapToTarget();
    }
};

// One row of the dress table: the base colour, and the pattern DressPattern paints with it. The
// bodice uses a darkened version of the same colour.
struct Dress {
    Color colour;
    int pattern;  // 0 checks, 1 stripes, 2 dots
};

// Dress numbers 0..7; number 4 is the party dress the lunch level offers.
const Dress kDresses[kDressCount] = {
    {{0.86f, 0.27f, 0.42f}, 0}, {{0.36f, 0.45f, 0.82f}, 1}, {{0.35f, 0.72f, 0.6f}, 2},
    {{0.66f, 0.45f, 0.85f}, 0}, {{0.98f, 0.78f, 0.25f}, 2}, {{0.98f, 0.5f, 0.4f}, 1},
    {{0.45f, 0.75f, 0.98f}, 2}, {{0.55f, 0.25f, 0.5f}, 1},
};

// Finds a bone or socket by name anywhere under the body. An unknown name gives the body's own
// transform instead of null, so callers need no check, but a misspelt name then shows up as a prop
// sitting at the body's origin.
Transform* Bone(GameObject& body, const char* name) {
    GameObject* found = FindDeep(body.GetTransform(), name);
    return found != nullptr ? &found->GetTransform() : &body.GetTransform();
}

// Makes an empty, inactive holder. Shapes added to it afterwards stay hidden with it, so one
// SetActive on the holder shows or hides the whole prop.
GameObject* Prop(const std::string& name, Transform* parent) {
    GameObject* prop = GameObject::Create(name, parent);
    prop->SetActive(false);
    return prop;
}

// The props her story hands her, each hidden on the socket that holds it.
void BuildProps(GameObject& body, game::CharacterCustomizer& dresser) {
    // Several props share a socket: the microphone and the roses are both on the right hand, the
    // book and the card both on the left. Nothing here stops two of them from being shown at once;
    // that is up to whoever activates them.
    Transform* left = Bone(body, "LeftHandSocket");
    Transform* right = Bone(body, "RightHandSocket");
    Transform* chest = Bone(body, "Chest");
    Transform* hair = Bone(body, "HairSlot");

    GameObject* mic = Prop("Mic", right);
    Shape("Handle", PrimitiveType::Cylinder, {0, 0.02f, 0.02f}, {0.03f, 0.07f, 0.03f},
          Plain(Color(0.2f, 0.2f, 0.25f)), &mic->GetTransform());
    Shape("Head", PrimitiveType::Sphere, {0, 0.1f, 0.02f}, {0.06f, 0.06f, 0.06f},
          Plain(Color(0.75f, 0.78f, 0.82f)), &mic->GetTransform());
    GameObject* book = Prop("Book", left);
    Shape("Cover", PrimitiveType::Box, {0, 0, 0.04f}, {0.03f, 0.2f, 0.15f},
          Plain(Color(0.35f, 0.55f, 0.9f)), &book->GetTransform());
    GameObject* card = Prop("SchoolCard", left);
    Shape("Card", PrimitiveType::Box, {0, 0, 0.04f}, {0.01f, 0.06f, 0.09f},
          Plain(Color(0.98f, 0.95f, 0.7f)), &card->GetTransform());
    GameObject* bag = Prop("SchoolBag", chest);
    Shape("Bag", PrimitiveType::Box, {0, 0.02f, -0.17f}, {0.24f, 0.28f, 0.1f},
          Plain(Color(0.95f, 0.45f, 0.55f)), &bag->GetTransform());
    GameObject* cap = Prop("GraduationCap", hair);
    Shape("Board", PrimitiveType::Box, {0, 0.13f, 0}, {0.3f, 0.02f, 0.3f},
          Plain(Color(0.12f, 0.12f, 0.16f)), &cap->GetTransform());
    Shape("Crown", PrimitiveType::Cylinder, {0, 0.09f, 0}, {0.2f, 0.04f, 0.2f},
          Plain(Color(0.12f, 0.12f, 0.16f)), &cap->GetTransform());
    GameObject* roses = Prop("RoseBouquet", right);
    Shape("Stems", PrimitiveType::Cylinder, {0, 0.02f, 0.02f}, {0.04f, 0.08f, 0.04f},
          Plain(Color(0.3f, 0.6f, 0.3f)), &roses->GetTransform());
    Shape("Roses", PrimitiveType::Sphere, {0, 0.12f, 0.02f}, {0.13f, 0.1f, 0.13f},
          Plain(Color(0.9f, 0.2f, 0.3f)), &roses->GetTransform());

    // The mystery gift's props, one of each gift look, in the order of the gift looks.
    for (const GiftLook& gift : GiftLooks()) {
        // The position in mystryGiftOptions is the position in GiftLooks(), so reordering the
        // looks changes which prop an index shows. A socket name the body lacks puts the gift on
        // the body itself, through Bone.
        GameObject* prop = Prop(std::string("Gift_") + gift.name, Bone(body, gift.socket));
        gift.build(&prop->GetTransform());
        dresser.mystryGiftOptions.push_back(prop);
    }

    dresser.mic = mic;
    dresser.book = book;
    dresser.card = card;
    dresser.schoolBag = bag;
    dresser.graduationCap = cap;
    dresser.roseboke = roses;
    // An empty marker at the same offset from the left hand as the book's cover, 0.04 along Z.
    // Unlike the props it is left active.
    GameObject* bookPos = GameObject::Create("BookPos", left);
    bookPos->GetTransform().SetLocalPosition({0, 0, 0.04f});
    dresser.bookPos = &bookPos->GetTransform();
}

// Three school outfits worn over the dress: a navy blazer with a tie, a sailor collar with a
// scarf, and a pink cardigan. All start hidden; a high-school level puts one on.
void BuildOutfits(GameObject& body, game::CharacterCustomizer& dresser) {
    Transform* chest = Bone(body, "Chest");
    // Makes one hidden outfit with its coloured top and returns its transform, so trimmings can be
    // added under it. Each call appends to currentDress, so the order of the calls fixes the
    // numbers: blazer 0, sailor top 1, cardigan 2.
    auto outfit = [&](const char* name, Color colour) {
        GameObject* o = GameObject::Create(name, chest);
        Shape("Top", PrimitiveType::Capsule, {0, 0.08f, 0}, {0.29f, 0.148f, 0.196f}, Plain(colour),
              &o->GetTransform());
        o->SetActive(false);
        dresser.currentDress.push_back(o);
        return &o->GetTransform();
    };
    Transform* blazer = outfit("NavyBlazer", Color(0.2f, 0.24f, 0.45f));
    Shape("Tie", PrimitiveType::Box, {0, 0.1f, 0.1f}, {0.04f, 0.14f, 0.01f},
          Plain(Color(0.85f, 0.2f, 0.3f)), blazer);
    Transform* sailor = outfit("SailorTop", Color(0.97f, 0.97f, 1.0f));
    Shape("Collar", PrimitiveType::Cylinder, {0, 0.19f, -0.01f}, {0.32f, 0.012f, 0.25f},
          Plain(Color(0.2f, 0.3f, 0.6f)), sailor);
    Shape("Scarf", PrimitiveType::Sphere, {0, 0.16f, 0.1f}, {0.07f, 0.05f, 0.03f},
          Plain(Color(0.9f, 0.25f, 0.3f)), sailor);
    Transform* cardigan = outfit("PinkCardigan", Color(0.98f, 0.7f, 0.78f));
    // Three buttons up the front, at heights 0.02, 0.08 and 0.14 from the chest.
    for (int i = 0; i < 3; ++i)
        Shape("Button", PrimitiveType::Sphere, {0, 0.02f + 0.06f * i, 0.1f}, {0.02f, 0.02f, 0.01f},
              Plain(Color::White()), cardigan);
}

// Three pale streaks behind her back, grouped under one hidden object that the CharacterAnimator
// receives, so it can switch them together.
void BuildSpeedParticles(GameObject& root, game::CharacterAnimator& animator) {
    GameObject* streaks = GameObject::Create("SpeedParticles", &root.GetTransform());
    Material trail = Plain(Color(1, 1, 1, 0.45f));
    trail.unlit = true;
    // The comparison counts as 1 for the middle streak and 0 for the others, so the heights are
    // 0.6, 0.9 and 0.6. Each streak is 0.9 long and centred 0.6 behind her, reaching from 0.15 to
    // 1.05 back.
    for (float x : {-0.35f, 0.0f, 0.35f})
        Shape("Streak", PrimitiveType::Box, {x, 0.6f + 0.3f * (x == 0), -0.6f},
              {0.03f, 0.03f, 0.9f}, trail, &streaks->GetTransform());
    streaks->SetActive(false);
    animator.speedParticles = streaks;
}

// One character. `dressNumber` picks her dress colour; `fixedDress` makes every pattern entry
// that dress's own (the variants the dress offer swaps in keep their dress whatever the session
// record says), otherwise entry n is dress n's pattern.
GameObject* BuildGirl(Ref<Camera> camera, int dressNumber, bool fixedDress) {
    GameObject* root = GameObject::Create("HighSchoolGirl");
    root->tag = "Player";
    // The centre lies at half of the 1.6 height, so the capsule's bottom is at the root's origin,
    // level with her feet.
    auto* capsule = root->AddComponent<CapsuleCollider>(0.3f, 1.6f);
    capsule->center = {0, 0.8f, 0};
    capsule->isBody = true;
    root->AddComponent<AudioSource>()->volume = 0.6f;

    // The body has to be built before any other child of the root, and the carry point straight
    // after it: they are child 0 and child 1, and the quiz's ShowCharacter switches exactly those
    // two back on by index.
    const DressableBody dressable = BuildDressableBody(&root->GetTransform(), dressNumber);
    GameObject* body = dressable.body;

    // Child 1: the carry marker in front of her chest, with the two hand goals the carry grip
    // puts on a carried item's sides; and the point a tray handed to her is held at, with the
    // goals on its edges. The goals turn her hands to point forward along the item's sides.
    GameObject* carry = GameObject::Create("CarryPoint", &root->GetTransform());
    carry->GetTransform().SetLocalPosition({0, 1.08f, 0.3f});
    auto grip = [](const char* name, GameObject* on, Vector3 at) {
        Transform* t = &GameObject::Create(name, &on->GetTransform())->GetTransform();
        t->SetLocalPosition(at);
        t->SetLocalRotation(Quaternion::Euler(-90, 0, 0));
        return t;
    };
    // The carry goals are 0.3 apart, for an item held between the hands; the tray goals below are
    // 0.54 apart and slightly nearer to her than the tray's centre.
    Transform* carryLeft = grip("CarryGripLeft", carry, {-0.15f, 0, 0});
    Transform* carryRight = grip("CarryGripRight", carry, {0.15f, 0, 0});
    GameObject* tray = GameObject::Create("TrayPoint", &root->GetTransform());
    tray->GetTransform().SetLocalPosition({0, 1.0f, 0.33f});
    Transform* leftGrip = grip("TrayGripLeft", tray, {-0.27f, 0, -0.04f});
    Transform* rightGrip = grip("TrayGripRight", tray, {0.27f, 0, -0.04f});

    auto* controller = root->AddComponent<ThirdPersonController>();
    controller->walkStepInterval = 0.42f;
    controller->runStepInterval = 0.3f;
    controller->walkFootsteps = Footsteps("footstep_walk_");
    controller->runFootsteps = Footsteps("footstep_run_");
    controller->idleState = "idle 1";
    // The template runs later than the scene's building, so the camera is looked up through its
    // Ref at that moment. If it is gone, cameraTransform keeps its default.
    if (Camera* c = camera.Get()) controller->cameraTransform = &c->GetTransform();
    // She stands still while a scripted dialogue is open, and Space continues it.
    HoldStillInDialogues(*controller);

    auto* animator = root->AddComponent<game::CharacterAnimator>();
    animator->controller = controller;
    BuildSpeedParticles(*root, *animator);

    auto* dresser = root->AddComponent<game::CharacterCustomizer>();
    // Null entries are copied too, so that an index in these lists is still the hair or glasses
    // number.
    dresser->hairOptions = {dressable.hairOptions.begin(), dressable.hairOptions.end()};
    dresser->glassesOptions = {dressable.glassesOptions.begin(), dressable.glassesOptions.end()};
    BuildOutfits(*body, *dresser);
    // Fills one entry per dress number. For a fixed dress 4 the eight entries are all dress 4's
    // dots, so whichever entry is picked she keeps that dress; otherwise entry 4 is the dots and
    // entry 1 the stripes.
    for (int n = 0; n < kDressCount; ++n)
        dresser->dressTexture.push_back(DressPattern(fixedDress ? dressNumber : n));
    // Puts the list's own texture on the skirt in place of the one BuildDressableBody gave it.
    // Here dressNumber is a plain index with no range check, so it must be 0 to 7, as both callers
    // in MakePlayerTemplates ensure.
    dressable.skirt->material.texture = dresser->dressTexture[dressNumber];
    dresser->schoolDressRenderer = dressable.skirt;
    BuildProps(*body, *dresser);

    auto* detector = root->AddComponent<game::DetectionManager>();
    detector->placementTransform = &carry->GetTransform();
    detector->trayPos = &tray->GetTransform();
    detector->maxDistance = 1;
    detector->defaultCrosshairSize = 36;
    detector->doorCrosshairSize = 84;
    detector->itemCrosshairSize = 72;
    // The four rings differ by colour: white at rest, blue for a door, yellow for something to
    // pick up and green for a place to put it.
    detector->defaultCrosshairSprite = MakeRingTexture(Color(1, 1, 1, 0.9f), 0.3f);
    detector->doorCrosshairSprite = MakeRingTexture(Color(0.45f, 0.7f, 1.0f));
    detector->pickableCrosshairSprite = MakeRingTexture(Color(1.0f, 0.85f, 0.25f));
    detector->placementCrosshairSprite = MakeRingTexture(Color(0.45f, 0.9f, 0.5f));

    // Conversations: the dialogue camera stands behind her right shoulder, hidden until she talks
    // to someone; at rest it looks the way she faces.
    GameObject* dialogueCamera = GameObject::Create("DialogueCamera", &root->GetTransform());
    dialogueCamera->GetTransform().SetLocalPosition({0.95f, 1.7f, -1.8f});
    Camera* lens = dialogueCamera->AddComponent<Camera>();
    lens->depth = 1;
    lens->fieldOfView = 45;
    lens->clearColor = {0.62f, 0.82f, 0.98f, 1.0f};
    dialogueCamera->SetActive(false);
    root->AddComponent<game::PlayerInteraction>()->cam = lens;

    auto* ik = body->AddComponent<game::HumanoidIKController>();
    ik->enableIK = false;  // carrying switches it on
    // The IK starts out aimed at the tray goals, while the goals of the carry point go to the
    // CarryGrip below.
    ik->leftHandTarget = leftGrip;
    ik->rightHandTarget = rightGrip;
    auto* hands = root->AddComponent<game::CarryGrip>();
    hands->leftGrip = carryLeft;
    hands->rightGrip = carryRight;
    return root;
}

}  // namespace

// Builds the humanoid in a white dress, then colours it: the skirt takes the pattern and the other
// dress parts a darker plain colour. A dress number outside 0 to 7 counts as 0.
DressableBody BuildDressableBody(Transform* parent, int dressNumber) {
    const int dress = dressNumber >= 0 && dressNumber < kDressCount ? dressNumber : 0;
    HumanoidLook look;
    look.name = "Body";
    look.hairStyle = -1;  // every style is built below, for the wardrobe to choose from
    look.glasses = 0;
    // White keeps the skirt's pattern untinted, because the loop below leaves the skirt's own
    // colour as it was built and recolours only the other parts.
    look.dress = Color::White();
    look.ribbon = {0.95f, 0.3f, 0.45f};
    DressableBody made;
    made.body = Humanoid::Build(parent, look);
    // A quarter of the way to black: dress 0's red of 0.86 becomes 0.645.
    const Color pinafore = Color::Lerp(kDresses[dress].colour, Color::Black(), 0.25f);
    for (MeshRenderer* part : Humanoid::DressRenderers(*made.body)) {
        if (part->GetGameObject().name != "Skirt") part->material.color = pinafore;
        if (part->GetGameObject().name == "Skirt") {
            part->material.texture = DressPattern(dress);
            made.skirt = part;
        }
    }
    Transform* hairSlot = Bone(*made.body, "HairSlot");
    for (int style = 0; style < Humanoid::HairStyleCount; ++style) {
        GameObject* hair = Humanoid::BuildHair(hairSlot, style, look.hair);
        if (hair != nullptr) {
            hair->name = "Hair_" + std::to_string(style);
            hair->SetActive(style == 0);
        }
        // A null hair is stored as well. Skipping it would shift the later styles, and the index
        // would no longer be the hair number.
        made.hairOptions.push_back(hair);
    }
    Transform* glassesSlot = Bone(*made.body, "GlassesSlot");
    made.glassesOptions.push_back(nullptr);  // glasses 0: none
    for (int index = 1; index < Humanoid::GlassesCount; ++index) {
        GameObject* glasses = Humanoid::BuildGlasses(glassesSlot, index);
        if (glasses != nullptr) {
            glasses->name = "Glasses_" + std::to_string(index);
            glasses->SetActive(false);
        }
        made.glassesOptions.push_back(glasses);
    }
    return made;
}

// Repeats the ribbon colour and the quarter darkening of BuildDressableBody, so the two have to be
// changed together for a portrait to match the model. The look holds a single dress colour, so the
// skirt's pattern is not part of it.
HumanoidLook WornLook(int dress, int hair, int glasses) {
    const Dress& d = kDresses[dress >= 0 && dress < kDressCount ? dress : 0];
    HumanoidLook look;
    look.hairStyle = hair >= 0 && hair < Humanoid::HairStyleCount ? hair : 0;
    look.glasses = glasses >= 0 && glasses < Humanoid::GlassesCount ? glasses : 0;
    look.dress = Color::Lerp(d.colour, Color::Black(), 0.25f);
    look.ribbon = {0.95f, 0.3f, 0.45f};
    return look;
}

// Paints the pattern in the dress colour and a lighter shade, 55 percent of the way to white:
// dress 1's red of 0.36 becomes 0.712. Pattern 2 is handled by the default branch, and an unknown
// dress number gives dress 0.
std::shared_ptr<Texture> DressPattern(int number) {
    const Dress& d = kDresses[number >= 0 && number < kDressCount ? number : 0];
    const Color light = Color::Lerp(d.colour, Color::White(), 0.55f);
    switch (d.pattern) {
        case 0:
            return MakeCheckerTexture(d.colour, light, 4);
        case 1:
            return MakeStripesTexture(d.colour, light, 6);
        default:
            return MakeDotsTexture(d.colour, light, 5, 0.25f);
    }
}

// The closures capture by value, because they run long after this function has returned. The
// starting character has dress 0 with all patterns available; the offer's variants are one per
// dress number, each fixed to its own dress.
PlayerTemplates MakePlayerTemplates(Camera* camera) {
    PlayerTemplates templates;
    Ref<Camera> follow = camera;
    templates.highSchoolGirl = Prefab([follow] { return BuildGirl(follow, 0, false); });
    for (int n = 0; n < kDressCount; ++n)
        templates.playersPrefabs.push_back(
            Prefab([follow, n] { return BuildGirl(follow, n, true); }));
    return templates;
}

// The components can be added in this order because FollowSpawnedPlayer looks for the FollowCamera
// in its update and not when it is added. The returned camera is the one MakePlayerTemplates
// expects.
Camera* BuildPlayerCamera() {
    GameObject* object = GameObject::Create("PlayerCamera");
    object->AddComponent<FollowSpawnedPlayer>();
    Camera* camera = object->AddComponent<Camera>();
    camera->clearColor = {0.62f, 0.82f, 0.98f, 1.0f};
    camera->fieldOfView = 60;
    object->AddComponent<FollowCamera>();
    object->SetActive(false);
    return camera;
}

}  // namespace content::gameplay
