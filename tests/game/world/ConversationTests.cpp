// Conversations with the level's characters: the talk button in a character's volume, the chat
// behind a rewarded video (none ready: the warning; walking away meanwhile: no talk), the
// dialogue view (controls hidden, the camera on the character's head, the character turning to
// her), the bubbles alternating line by line and across conversations, the end behind a fade
// that keeps a camera of the conversation's on until the follow camera is back, a character
// with no lines; and the activator that wakes only the characters within 20 units of her.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/character/ThirdPersonController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture.h"
#include "engine/ui/Graphic.h"
#include "game/services/Toaster.h"
#include "game/world/NPC.h"
#include "game/world/NPCActivator.h"
#include "game/world/PlayerInteraction.h"
#include "sdk/common/TestAdScreens.h"
#include "support/StandInAds.h"
#include "tests/game/level/LevelFixture.h"
#include "tests/game/world/WorldFixture.h"

namespace game {
namespace {

using namespace engine;
namespace standinads = testsupport::standinads;

// The character stands 4 units ahead of her, beyond her reach; 1 unit ahead she is in its
// volume (1.5 around it).
constexpr Vector3 kPersonAt{0, 0, 4};
constexpr Vector3 kInside{0, 0, 3};
constexpr Vector3 kOutside{0, 0, 0};
// The character first looks along +X, away from her.
constexpr float kPersonYaw = 90;

class ConversationTest : public testsupport::LevelTest {
protected:
    ConversationTest() {
        Physics::Install(Frames());
        Animation::Install(Frames());
        standinads::ResetSdks();
        decoratePlayer = [](GameObject& root) {
            root.tag = "Player";
            auto* body = root.AddComponent<CapsuleCollider>(0.3f, 1.6f);
            body->center = {0, 0.8f, 0};
            body->isBody = true;
            root.GetComponent<ThirdPersonController>()->readInput = false;
            GameObject* lens = GameObject::Create("DialogueCamera", &root.GetTransform());
            lens->GetTransform().SetLocalPosition({0.5f, 1.6f, -1.5f});
            Camera* camera = lens->AddComponent<Camera>();
            camera->depth = 1;
            lens->SetActive(false);
            root.AddComponent<PlayerInteraction>()->cam = camera;
        };
        decorateController = [this](GameplayController& c) {
            c.dialoguePanel->AddComponent<Image>();
            c.chatBubbles = {herBubble, theirBubble};
        };
    }
    void TearDown() override {
        LevelTest::TearDown();
        standinads::Restore();
    }

    // The level in play, a rewarded video ready when `withVideo`, and the character ahead.
    NPC* Start(std::vector<std::string> lines, bool withVideo = true) {
        if (withVideo) standinads::StartMaxWithRewardedVideo(Frames());
        StartLevel();
        GameObject* go = GameObject::Create("Classmate");
        go->tag = "NPC";
        go->GetTransform().SetPosition(kPersonAt);
        go->GetTransform().SetRotation(Quaternion::Euler(0, kPersonYaw, 0));
        auto* zone = go->AddComponent<SphereCollider>(1.5f);
        zone->isTrigger = true;
        auto* npc = go->AddComponent<NPC>();
        npc->dialogueLines = std::move(lines);
        npc->onConversationEnded.AddPersistentListener([this] { ++endedEvents; });
        Run(2);
        return npc;
    }
    GameObject& Player() { return *controller->spawnedPlayer.Get(); }
    PlayerInteraction& Talk() { return *Player().GetComponent<PlayerInteraction>(); }
    Camera& DialogueCamera() { return *Talk().cam.Get(); }
    void WalkTo(Vector3 at) {
        Player().GetTransform().SetPosition(at);
        Run();
    }
    // In the character's volume, the chat button pressed and its video watched to the end.
    void Chat() {
        WalkTo(kInside);
        controller->interectionPanel->SetActive(true);  // the scene's talk button opens it
        controller->chatBtn->onClick.Invoke();
        Run(2);
        standinads::WatchShowingVideo(Frames());
    }
    void Next() {
        controller->nextdialogueBtn->onClick.Invoke();
        Run();
    }
    std::string Line() const { return controller->dialogueText->text; }
    std::shared_ptr<Texture> Bubble() const {
        return controller->dialoguePanel->GetComponent<Image>()->sprite;
    }
    static float Facing(const Transform& t, Vector3 towards) {
        return Vector3::Dot(t.Forward(), (towards - t.Position()).Normalized());
    }
    static Vector3 Flat(Vector3 v) { return {v.x, 0, v.z}; }

    const std::shared_ptr<Texture> herBubble = Texture::Create(1, 1);
    const std::shared_ptr<Texture> theirBubble = Texture::Create(1, 1);
    int endedEvents = 0;
};

TEST_F(ConversationTest, TheTalkButtonShowsOnlyWhileSheStandsInACharactersVolume) {
    NPC* npc = Start({"Hello!", "Hi!"});
    GameObject& button = controller->interectBtn->GetGameObject();
    EXPECT_FALSE(button.ActiveSelf());
    EXPECT_FALSE(controller->dialoguePanel->ActiveSelf());
    // A volume that is not a character's offers nothing.
    GameObject* zone = GameObject::Create("Zone");
    zone->GetTransform().SetPosition({5, 0, 0});
    zone->AddComponent<SphereCollider>(1.0f)->isTrigger = true;
    WalkTo({5, 0, 0});
    EXPECT_FALSE(button.ActiveSelf());

    WalkTo(kInside);
    EXPECT_TRUE(button.ActiveSelf());
    EXPECT_TRUE(Talk().canInteract);
    EXPECT_EQ(Talk().currentNPC.Get(), npc);
    WalkTo(kOutside);
    EXPECT_FALSE(button.ActiveSelf());
    EXPECT_FALSE(Talk().canInteract);
    EXPECT_EQ(Talk().currentNPC.Get(), nullptr);
}

TEST_F(ConversationTest, TheChatVideoOpensTheViewWithTheCameraOnTheHeadAndTheCharacterTurning) {
    NPC* npc = Start({"Have you seen my folder?", "It is in the library."});
    // She stands turned away from the character when she asks.
    Player().GetTransform().SetRotation(Quaternion::Euler(0, 150, 0));
    WalkTo(kInside);
    controller->interectionPanel->SetActive(true);
    controller->chatBtn->onClick.Invoke();
    Run(2);
    // Nothing happens before the video has been watched.
    EXPECT_FALSE(controller->dialoguePanel->ActiveSelf());
    standinads::WatchShowingVideo(Frames());

    EXPECT_TRUE(Talk().isDialogueActive);
    EXPECT_TRUE(controller->dialoguePanel->ActiveSelf());
    for (GameObject* hidden :
         {&controller->interectBtn->GetGameObject(), controller->interectionPanel.Get(),
          controller->movementPanel.Get(), &controller->playerCamera->GetGameObject(),
          &controller->crossHair->GetGameObject()})
        EXPECT_FALSE(hidden->ActiveSelf()) << hidden->name;
    EXPECT_TRUE(Player().GetComponent<ThirdPersonController>()->IsInCutscene);
    EXPECT_EQ(Camera::Main(), &DialogueCamera());
    EXPECT_EQ(Line(), "Have you seen my folder?");
    EXPECT_EQ(Bubble(), herBubble);

    RunSeconds(PlayerInteraction::CameraTurnSeconds);
    const Vector3 head = kPersonAt + Vector3{0, PlayerInteraction::LookHeight, 0};
    EXPECT_GT(Facing(DialogueCamera().GetTransform(), head), 0.9999f);
    // She turned to the character, and it turns to her over a second.
    EXPECT_GT(Facing(Player().GetTransform(), kPersonAt), 0.9999f);
    EXPECT_LT(Facing(npc->GetTransform(), Player().GetTransform().Position()), 0.99f);
    RunSeconds(NPC::TurnSeconds);
    EXPECT_GT(Facing(npc->GetTransform(), Flat(Player().GetTransform().Position())), 0.9999f);
}

// The dialogue camera stands at its place behind her shoulder unless something stands between
// her and that place, a wall with a body or a door leaf that is only drawn: then it comes in, in
// front of it.
TEST_F(ConversationTest, TheDialogueCameraStaysInFrontOfWhateverStandsBehindHer) {
    struct Case {
        const char* what;
        bool body;
        bool drawn;
    };
    const Case cases[] = {
        {"nothing", false, false}, {"a wall", true, false}, {"a door leaf", false, true}};
    // She stands at z 3 facing the character; the camera's place is 1.5 behind her.
    constexpr float kBehind = 2.2f;
    Start({"Hello!"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject* wall = GameObject::Create("Wall");
        wall->GetTransform().SetPosition({0, 1.5f, kBehind});
        wall->GetTransform().SetLocalScale({4, 3, 0.1f});
        if (c.body) wall->AddComponent<BoxCollider>(Vector3{1, 1, 1});
        if (c.drawn) wall->AddComponent<MeshRenderer>(PrimitiveType::Box);
        Run();
        Chat();
        ASSERT_TRUE(Talk().isDialogueActive);
        const Vector3 lens = DialogueCamera().GetTransform().Position();
        if (c.body || c.drawn) {
            EXPECT_GT(lens.z, kBehind + 0.05f + PlayerInteraction::WallMargin * 0.9f);
            EXPECT_LT(lens.z, kInside.z);
        } else {
            EXPECT_NEAR(lens.z, kInside.z - 1.5f, 1e-3f);
        }
        EXPECT_NEAR(lens.y - Player().GetTransform().Position().y, 1.6f, 1e-3f);
        Next();
        RunSeconds(1.2f);
        Destroy(wall);
        WalkTo(kOutside);
    }
}

TEST_F(ConversationTest, ThreeLinesAlternateBubblesAndTheThirdNextEndsBehindAFade) {
    NPC* npc = Start({"One", "Two", "Three"});
    // No conversation runs yet: Next does nothing.
    Next();
    EXPECT_EQ(Talk().currentLineIndex, 0);
    EXPECT_FALSE(controller->dialoguePanel->ActiveSelf());

    Chat();
    EXPECT_EQ(Line(), "One");
    EXPECT_EQ(Bubble(), herBubble);
    Next();
    EXPECT_EQ(Line(), "Two");
    EXPECT_EQ(Bubble(), theirBubble);
    Next();
    EXPECT_EQ(Line(), "Three");
    EXPECT_EQ(Bubble(), herBubble);
    RunSeconds(NPC::TurnSeconds);
    Next();

    EXPECT_FALSE(Talk().isDialogueActive);
    EXPECT_FALSE(controller->dialoguePanel->ActiveSelf());
    EXPECT_TRUE(controller->movementPanel->ActiveSelf());
    EXPECT_TRUE(controller->crossHair->GetGameObject().ActiveSelf());
    EXPECT_FALSE(Player().GetComponent<ThirdPersonController>()->IsInCutscene);
    EXPECT_FALSE(controller->interectBtn->GetGameObject().ActiveSelf());
    // While the screen darkens the conversation's camera stays on; once it is dark the follow
    // camera is back, and the character has turned back by the time the screen clears.
    RunSeconds(0.3f);
    EXPECT_EQ(Camera::Main(), &DialogueCamera());
    EXPECT_EQ(endedEvents, 0);
    RunSeconds(0.3f);
    EXPECT_TRUE(controller->playerCamera->GetGameObject().ActiveSelf());
    EXPECT_FALSE(DialogueCamera().GetGameObject().ActiveSelf());
    EXPECT_EQ(endedEvents, 0);
    RunSeconds(0.6f);
    EXPECT_EQ(endedEvents, 1);
    EXPECT_GT(Quaternion::Dot(npc->GetTransform().Rotation(), Quaternion::Euler(0, kPersonYaw, 0)),
              0.9999f);
    EXPECT_GT(
        Quaternion::Dot(DialogueCamera().GetTransform().LocalRotation(), Quaternion::Identity()),
        0.9999f);

    // The button comes back when she next walks in; the bubbles carry on from the last line.
    WalkTo(kOutside);
    Chat();
    EXPECT_EQ(Line(), "One");
    EXPECT_EQ(Bubble(), theirBubble);
}

TEST_F(ConversationTest, WithoutAVideoTheWarningShowsAndNoConversationStarts) {
    Start({"Hello!", "Hi!"}, false);
    WalkTo(kInside);
    controller->chatBtn->onClick.Invoke();
    Run();
    EXPECT_EQ(sdk::common::TestAdScreen::Showing(), nullptr);
    EXPECT_TRUE(toaster->toastObj->ActiveSelf());
    EXPECT_EQ(toaster->toastText->text, "No video is available right now. Try again later!");
    EXPECT_FALSE(Talk().isDialogueActive);
    EXPECT_FALSE(controller->dialoguePanel->ActiveSelf());
    EXPECT_TRUE(controller->playerCamera->GetGameObject().ActiveSelf());
    RunSeconds(1.6f);
    EXPECT_FALSE(toaster->toastObj->ActiveSelf());
}

TEST_F(ConversationTest, WalkingAwayWhileTheVideoPlaysCancelsTheConversation) {
    Start({"Hello!", "Hi!"});
    WalkTo(kInside);
    controller->chatBtn->onClick.Invoke();
    Run(2);
    WalkTo(kOutside);
    standinads::WatchShowingVideo(Frames());
    EXPECT_FALSE(Talk().isDialogueActive);
    EXPECT_FALSE(controller->dialoguePanel->ActiveSelf());
    EXPECT_TRUE(controller->playerCamera->GetGameObject().ActiveSelf());
    EXPECT_FALSE(DialogueCamera().GetGameObject().ActiveSelf());
    EXPECT_TRUE(controller->movementPanel->ActiveSelf());
}

TEST_F(ConversationTest, ACharacterWithNoLinesOpensTheViewAndTheFirstNextEndsIt) {
    NPC* npc = Start({});
    controller->dialogueText->text = "";
    Chat();
    EXPECT_TRUE(Talk().isDialogueActive);
    EXPECT_TRUE(controller->dialoguePanel->ActiveSelf());
    EXPECT_EQ(Line(), "");
    RunSeconds(NPC::TurnSeconds);
    const Vector3 head = kPersonAt + Vector3{0, PlayerInteraction::LookHeight, 0};
    EXPECT_GT(Facing(DialogueCamera().GetTransform(), head), 0.9999f);
    EXPECT_GT(Facing(npc->GetTransform(), Flat(Player().GetTransform().Position())), 0.9999f);
    Next();
    EXPECT_FALSE(Talk().isDialogueActive);
    EXPECT_FALSE(controller->dialoguePanel->ActiveSelf());
    RunSeconds(1.2f);
    EXPECT_EQ(endedEvents, 1);
}

// ---- The activator ----

using ActivatorTest = worldtest::WorldTest;

TEST_F(ActivatorTest, OnlyCharactersWithinTwentyUnitsOfHerAreActive) {
    struct Case {
        const char* name;
        float x;
    };
    const Case cases[] = {{"Near", 19.9f}, {"AtTheEdge", 20.0f}, {"Far", 20.1f}, {"VeryFar", 45}};
    auto* activator = GameObject::Create("Activator")->AddComponent<NPCActivator>();
    std::vector<GameObject*> people;
    for (const Case& c : cases) {
        GameObject* person = GameObject::Create(c.name);
        person->GetTransform().SetPosition({c.x, 0, 0});
        people.push_back(person);
        activator->npcs.emplace_back(person);
    }
    activator->npcs.emplace_back();  // an empty entry is skipped
    auto shown = [&] {
        std::vector<bool> active;
        for (GameObject* p : people) active.push_back(p->ActiveSelf());
        return active;
    };
    // The first frame takes her from the level controller and switches nothing.
    Run();
    EXPECT_EQ(activator->player.Get(), &player->GetTransform());
    EXPECT_EQ(shown(), (std::vector<bool>{true, true, true, true}));
    Run();
    EXPECT_EQ(shown(), (std::vector<bool>{true, true, false, false}));
    // Walking towards them wakes the far one; walking back puts it to sleep again.
    player->GetTransform().SetPosition({10, 0, 0});
    Run();
    EXPECT_EQ(shown(), (std::vector<bool>{true, true, true, false}));
    player->GetTransform().SetPosition({-0.05f, 0, 0});
    Run();
    EXPECT_EQ(shown(), (std::vector<bool>{true, false, false, false}));
}

}  // namespace
}  // namespace game
