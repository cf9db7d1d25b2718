// Dialogue triggers (3D and 2D alike), the start trigger, the prompt hider and the two follow
// cameras. Bodies are moved by code through real physics steps, as a walking player is.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "game/dialogue/CameraFollow.h"
#include "game/dialogue/CameraFollow2D.h"
#include "game/dialogue/ControlDisplayText.h"
#include "game/dialogue/DialogueStartTrigger.h"
#include "game/dialogue/DialogueTrigger2D.h"
#include "game/dialogue/DialogueTrigger3D.h"
#include "tests/game/dialogue/DialogueFixture.h"

namespace game {
namespace {

// Well outside the zone. The zone's box reaches 1 unit from the origin and a body's 0.25, so they
// overlap on an axis below 1.25 units; 0.3 is inside and 20 is far out.
constexpr Vector3 kFarAway{20, 0, 0};

// Runs the same checks on both trigger classes. The base class depends on the template parameter,
// so the tests have to reach its members through this->.
template <class Trigger>
class DialogueTriggerTest : public DialogueTest {
protected:
    // The engine exists once the base set-up is done. Physics is installed on it before the first
    // collider is made, the player's.
    void SetUp() override {
        DialogueTest::SetUp();
        Physics::Install(*engine_);
        player = Body("Player");
    }
    // A trigger on a 2-unit box at the origin, counting its events, made after `configure`
    // has set its fields.
    template <class Configure>
    Trigger* Zone(Configure configure) {
        // The scope ends when Zone returns, so the trigger wakes with its collider, its story, the
        // changes made by configure and the listeners in place. Woken earlier, it would miss
        // settings it reads at that moment.
        ConstructionScope scope;
        GameObject* go = GameObject::Create("TalkZone");
        go->AddComponent<BoxCollider>(Vector3{2, 2, 2})->isTrigger = true;
        auto* trigger = go->AddComponent<Trigger>();
        trigger->TXTFile = Story("Hi there. #speaker:mia\nBye. #speaker:mia");
        // Runs after the default story is set, so a test can replace it or take it away.
        configure(*trigger);
        trigger->dialogueEnterEvent.AddPersistentListener([this] { ++entered; });
        trigger->dialogueExitEvent.AddPersistentListener([this] { ++exited; });
        return trigger;
    }
    Trigger* Zone() {
        return Zone([](Trigger&) {});
    }
    // The tag decides whether a zone takes this body for the player. It starts far away, so making
    // one does not enter a zone at the origin.
    static GameObject* Body(const std::string& tag) {
        GameObject* go = GameObject::Create(tag + "Body");
        go->tag = tag;
        go->GetTransform().SetPosition(kFarAway);
        go->AddComponent<BoxCollider>(Vector3{0.5f, 0.5f, 0.5f})->isBody = true;
        return go;
    }
    // Setting the position raises nothing by itself. Entering and leaving are found by the physics
    // steps, so frames have to run before the result is checked.
    void MoveTo(GameObject* body, Vector3 position) {
        body->GetTransform().SetPosition(position);
        Run(2);
    }

    GameObject* player = nullptr;
    int entered = 0;
    int exited = 0;
};

using TriggerTypes = ::testing::Types<DialogueTrigger3D, DialogueTrigger2D>;
// Every TYPED_TEST on this suite below is built twice, once for the 3D trigger and once for the 2D
// one.
TYPED_TEST_SUITE(DialogueTriggerTest, TriggerTypes);

TYPED_TEST(DialogueTriggerTest, ThePlayerWalkingInAndOutRaisesTheEnterAndExitEvents) {
    TypeParam* zone = this->Zone();
    this->Run();
    EXPECT_FALSE(zone->playerInRange);
    GameObject* other = this->Body("Untagged");
    // A body with another tag stands in the middle of the zone and is ignored. It stays there, so
    // the counts that follow are the player's alone.
    this->MoveTo(other, {});
    EXPECT_EQ(this->entered, 0);
    this->MoveTo(this->player, {0.3f, 0, 0});
    EXPECT_TRUE(zone->playerInRange);
    EXPECT_EQ(this->entered, 1);
    this->MoveTo(this->player, kFarAway);
    EXPECT_FALSE(zone->playerInRange);
    EXPECT_EQ(this->exited, 1);
}

TYPED_TEST(DialogueTriggerTest, TheTalkKeyOpensTheDialogueOnlyInTheZone) {
    this->Zone();
    this->Run();
    // The player is still far away, so the key does nothing.
    this->Press(KeyCode::I);
    EXPECT_FALSE(this->manager->dialogueIsPlaying());
    this->MoveTo(this->player, {});
    this->Press(KeyCode::Space);  // Space does not talk
    EXPECT_FALSE(this->manager->dialogueIsPlaying());
    // The player does not move after this, so the exit event counted below can come just from the
    // opening, not from walking out.
    this->Press(KeyCode::I);
    EXPECT_TRUE(this->manager->dialogueIsPlaying());
    EXPECT_EQ(this->line->text, "Hi there.");
    EXPECT_EQ(this->name->text, "mia");
    // Opening a dialogue hides the zone's prompt through its exit event.
    EXPECT_EQ(this->exited, 1);
    // Talking again starts the dialogue over.
    this->Press(KeyCode::Space);
    ASSERT_EQ(this->line->text, "Bye.");
    this->Press(KeyCode::I);
    EXPECT_EQ(this->line->text, "Hi there.");
}

TYPED_TEST(DialogueTriggerTest, InteractOpensTheDialogueAsTheTalkKeyDoes) {
    TypeParam* zone = this->Zone();
    this->Run();
    // The player is still far outside: Interact does not ask whether anyone is in range, unlike
    // the talk key.
    zone->Interact();
    EXPECT_EQ(this->line->text, "Hi there.");
}

TYPED_TEST(DialogueTriggerTest, WithoutAStoryTheTriggerWarnsAndTheManagerOpensNothing) {
    // Takes away the story Zone set. The trigger warns but still passes the empty file on, which
    // is why the manager's own error is expected as well.
    TypeParam* zone = this->Zone([](TypeParam& t) { t.TXTFile = nullptr; });
    this->MoveTo(this->player, {});
    ASSERT_TRUE(zone->playerInRange);
    this->Press(KeyCode::I);
    EXPECT_TRUE(this->log.Has(LogLevel::Warning, "No TXT Text Asset File Added"));
    EXPECT_TRUE(
        this->log.Has(LogLevel::Error, "Can't find the necessary file to generate a dialogue"));
    EXPECT_FALSE(this->manager->dialogueIsPlaying());
}

TYPED_TEST(DialogueTriggerTest, WithoutAManagerTheTriggerLogsTheErrorAndStillTracksThePlayer) {
    Destroy(this->manager);
    // The manager is gone after this frame, so the zone below wakes without one.
    this->Run();
    ASSERT_EQ(DialogueManager::instance.Get(), nullptr);
    TypeParam* zone = nullptr;
    EXPECT_NO_THROW(zone = this->Zone());
    EXPECT_TRUE(this->log.Has(LogLevel::Error, "Dialogue Manager isn't present"));
    // The player is followed by the trigger itself, so this part has to work without a manager.
    this->MoveTo(this->player, {});
    EXPECT_TRUE(zone->playerInRange);
    EXPECT_NO_THROW(this->Press(KeyCode::I));
    EXPECT_EQ(this->log.Count(LogLevel::Error), 2);
}

TYPED_TEST(DialogueTriggerTest, SharedSettingsAreCopiedWhenTheTriggerIsMade) {
    auto settings = std::make_shared<DialogueTriggerSettings>();
    int sharedEntered = 0, sharedExited = 0;
    settings->dialogueEnterEvent.AddPersistentListener([&] { ++sharedEntered; });
    settings->dialogueExitEvent.AddPersistentListener([&] { ++sharedExited; });
    settings->playerTag = "Pupil";
    settings->TXTFile = this->Story("Shared line. #speaker:sam");
    TypeParam* zone = this->Zone([&](TypeParam& t) {
        t.settingsType = DialogueSettingType::UseDialogueObjectSettings;
        t.dialogueTriggerSettings = settings;
        // The trigger's own tag is "Player" by default and would win over the shared one. It has
        // to be emptied for "Pupil" to be taken.
        t.playerTag = "";
    });
    EXPECT_EQ(zone->playerTag, "Pupil");
    EXPECT_EQ(zone->TXTFile, settings->TXTFile);
    GameObject* pupil = this->Body("Pupil");
    // The listener was added to the settings object and not to the zone. That it is called shows
    // the events are copied with their listeners.
    this->MoveTo(pupil, {});
    EXPECT_EQ(sharedEntered, 1);
    zone->Interact();
    EXPECT_EQ(this->line->text, "Shared line.");
    // The copied exit event is the one the dialogue opening raises.
    EXPECT_EQ(sharedExited, 1);

    // A tag of the trigger's own wins over the settings' one.
    TypeParam* own = this->Zone([&](TypeParam& t) {
        t.settingsType = DialogueSettingType::UseDialogueObjectSettings;
        t.dialogueTriggerSettings = settings;
    });
    EXPECT_EQ(own->playerTag, "Player");
    // The component's own settings are kept with UseScriptSettings.
    TypeParam* script = this->Zone([&](TypeParam& t) { t.dialogueTriggerSettings = settings; });
    EXPECT_NE(script->TXTFile, settings->TXTFile);
}

// For the components that need a dialogue but no colliders: the same scene, with no physics
// installed.
class DialogueCompanionTest : public DialogueTest {};

TEST_F(DialogueCompanionTest, TheStartTriggerOpensItsDialogueWhenItIsMade) {
    // Counting must begin first, because the dialogue opens as soon as the scope below ends.
    CountEvents();
    {
        // Holds back the waking until the file is set. The trigger opens its dialogue on waking
        // and would otherwise have nothing to open.
        ConstructionScope scope;
        auto* start = GameObject::Create("Announcement")->AddComponent<DialogueStartTrigger>();
        start->dialogueFile = Story("Good morning, class! #speaker:teacher");
    }
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(line->text, "Good morning, class!");
    // The manager hides its panel when it starts up, so a dialogue opened before its first frame
    // must survive that frame.
    Run(2);
    // The manager's first frame leaves the dialogue open.
    EXPECT_TRUE(PanelShown());
    EXPECT_TRUE(manager->dialogueIsPlaying());
}

TEST_F(DialogueCompanionTest, TheStartTriggerWithoutAManagerLogsTheError) {
    Destroy(manager);
    // Destruction takes effect with the frame. Without it the trigger would still find the
    // manager.
    Run();
    EXPECT_NO_THROW(GameObject::Create("Announcement")->AddComponent<DialogueStartTrigger>());
    EXPECT_TRUE(log.Has(LogLevel::Error, "Dialogue Manager isn't present"));
}

TEST_F(DialogueCompanionTest, ControlDisplayTextHidesItsObjectWhileADialogueIsOpen) {
    GameObject* prompt = GameObject::Create("Prompt");
    auto* control = GameObject::Create("PromptControl")->AddComponent<ControlDisplayText>();
    control->DisplayText = prompt;
    // The control gets its object after it is added, and this frame lets it start before the
    // dialogue opens.
    Run();
    // No wait before closing, so one press and one frame are enough to bring the prompt back.
    manager->secondsToWait = 0;
    manager->EnterDialogueMode(Story("Hi #speaker:mia"), FileTypeUsed::TXT);
    EXPECT_FALSE(prompt->ActiveSelf());
    Press(KeyCode::Space);
    Run();
    EXPECT_FALSE(manager->dialogueIsPlaying());
    EXPECT_TRUE(prompt->ActiveSelf());

    // Disabled, it leaves the object alone; enabled again, it listens again.
    control->SetEnabled(false);
    manager->EnterDialogueMode(Story("Hi #speaker:mia"), FileTypeUsed::TXT);
    EXPECT_TRUE(prompt->ActiveSelf());
    // Closes the second dialogue before the control is enabled again, so the hiding checked at the
    // end comes from a new opening and not from a dialogue that was already there.
    manager->StopDialogue();
    control->SetEnabled(true);
    manager->EnterDialogueMode(Story("Hi #speaker:mia"), FileTypeUsed::TXT);
    EXPECT_FALSE(prompt->ActiveSelf());
}

TEST_F(DialogueCompanionTest, ControlDisplayTextHidesAtOnceWhenADialogueIsAlreadyOpen) {
    // The opening event is over before the control exists, so listening alone would miss it. It
    // has to look at the manager's state when it starts.
    manager->EnterDialogueMode(Story("Announcement #speaker:teacher"), FileTypeUsed::TXT);
    GameObject* prompt = GameObject::Create("Prompt");
    GameObject::Create("PromptControl")->AddComponent<ControlDisplayText>()->DisplayText = prompt;
    Run();
    EXPECT_FALSE(prompt->ActiveSelf());
}

TEST_F(DialogueCompanionTest, CameraFollowMovesAFractionOfTheWayAndLooksAtTheTarget) {
    GameObject* target = GameObject::Create("Speaker");
    target->GetTransform().SetPosition({2, 1, 3});
    GameObject* camera = GameObject::Create("Camera");
    auto* follow = camera->AddComponent<CameraFollow>();
    follow->target = &target->GetTransform();
    EXPECT_EQ(follow->offset, Vector3(0, 5, -10));
    EXPECT_FLOAT_EQ(follow->smoothSpeed, 0.125f);
    follow->offset = {0, 2, -4};
    follow->smoothSpeed = 0.5f;
    // One frame. The wanted point is target plus offset, (2, 1, 3) + (0, 2, -4) = (2, 3, -1), and
    // a factor of 0.5 covers half the way from the origin: (1, 1.5, -0.5). The factor applies per
    // frame.
    Run();
    // From the origin halfway to (2, 3, -1).
    const Vector3 p = camera->GetTransform().Position();
    EXPECT_NEAR(p.x, 1.0f, 1e-5f);
    EXPECT_NEAR(p.y, 1.5f, 1e-5f);
    EXPECT_NEAR(p.z, -0.5f, 1e-5f);
    const Vector3 toTarget = (target->GetTransform().Position() - p).Normalized();
    // Both are unit vectors, so a dot product of 1 means the camera looks straight at the target
    // itself, not at the offset point.
    EXPECT_NEAR(Vector3::Dot(camera->GetTransform().Forward(), toTarget), 1.0f, 1e-4f);
    // A factor above 1 is taken as 1: the camera lands on the wanted point.
    follow->smoothSpeed = 3;
    Run();
    EXPECT_NEAR(Vector3::Distance(camera->GetTransform().Position(), {2, 3, -1}), 0.0f, 1e-5f);
}

TEST_F(DialogueCompanionTest, CameraFollow2DKeepsItsHeightAndDepthAndDoesNotTurn) {
    GameObject* target = GameObject::Create("Runner");
    target->GetTransform().SetPosition({4, 7, 9});
    GameObject* camera = GameObject::Create("Camera");
    auto* follow = camera->AddComponent<CameraFollow2D>();
    EXPECT_EQ(follow->offset, Vector3(5, 0, -10));
    follow->target = &target->GetTransform();
    follow->smoothSpeed = 1;
    const Quaternion before = camera->GetTransform().Rotation();
    Run();
    // Only x follows the target: 4 + 5 = 9. The height stays at the camera's 0 although the target
    // is at 7, and the depth is the offset's -10, not counted from the target's 9.
    EXPECT_NEAR(Vector3::Distance(camera->GetTransform().Position(), {9, 0, -10}), 0.0f, 1e-5f);
    // A dot product of 1 between the two rotations means that the camera has not turned.
    EXPECT_NEAR(Quaternion::Dot(camera->GetTransform().Rotation(), before), 1.0f, 1e-6f);
}

TEST_F(DialogueCompanionTest, AFollowCameraWithoutATargetWarnsOnceUntilItHasHadOne) {
    GameObject* camera = GameObject::Create("Camera");
    auto* follow = camera->AddComponent<CameraFollow>();
    auto* flat = camera->AddComponent<CameraFollow2D>();
    Run(5);
    // One warning from each camera over five frames, not one per frame.
    EXPECT_EQ(log.Count(LogLevel::Warning), 2);
    EXPECT_TRUE(log.Has(LogLevel::Warning, "Target not set for ThirdPersonCameraFollow!"));
    EXPECT_TRUE(log.Has(LogLevel::Warning, "Target not set for PlatformerCameraFollow2D!"));
    GameObject* target = GameObject::Create("Target");
    follow->target = &target->GetTransform();
    flat->target = &target->GetTransform();
    // A frame with a target makes the warning ready again. Once the target is destroyed each
    // camera warns one more time, which brings the total from 2 to 4.
    Run();
    Destroy(target);
    Run(5);
    EXPECT_EQ(log.Count(LogLevel::Warning), 4);
}

}  // namespace
}  // namespace game
