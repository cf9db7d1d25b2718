// The dialogue test scene, played headless: the announcement opens with the scene, the bot talks
// to everyone by touch and by keys and reads every line of the three conversations in order,
// Mia's conversation is filmed with its follow shot, and a conversation file that is missing or
// damaged is logged while the rest of the scene plays.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/PlayBot.h"
#include "content/BuildList.h"
#include "engine/anim/Animator.h"
#include "engine/character/FollowCamera.h"
#include "engine/character/ThirdPersonController.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/platform/ContentFolder.h"
#include "engine/platform/DataFolder.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList2D.h"
#include "engine/ui/UiSystem.h"
#include "game/dialogue/CameraFollow.h"
#include "game/dialogue/CharacterManager.h"
#include "game/dialogue/DialogueManager.h"
#include "game/dialogue/DialogueTrigger3D.h"
#include "game/dialogue/TextTXTReader.h"
#include "game/state/GameDataManager.h"
#include "support/EngineFixture.h"
#include "support/TestFolder.h"

using namespace engine;
using app::PlayBot;

namespace {

// The lines a conversation file shows, as the panel shows them: "<speaker's name>: <line>".
std::vector<std::string> ShownLines(const std::string& file) {
    const std::map<std::string, std::string> names = {
        {"teacher", "Ms Hart"}, {"mia", "Mia"}, {"sam", "Sam"}, {"player", "You"}};
    std::ifstream in(ContentFolder::SourceTreePath() / "dialogue" / file);
    std::stringstream text;
    text << in.rdbuf();
    std::vector<std::string> lines;
    for (const game::DialogueBlock& block : game::TextTXTReader::Parse(text.str()))
        if (!block.dialogueLine.empty())
            lines.push_back(names.at(block.characterTags.at("speaker")) + ": " +
                            block.dialogueLine);
    return lines;
}

class DialogueTestSceneTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        DataFolder::SetOverride(data_.Path());
        game::GameDataManager::ResetForTests();
        Physics::Install(Frames());
        Animation::Install(Frames());
        UiSystem::Install();
        content::RegisterBuildList();
    }
    void Load() {
        SceneManager::LoadScene("DialogueTest");
        Run(2);
        manager = game::DialogueManager::instance.Get();
        ASSERT_NE(manager, nullptr);
        player = FindObjectOfType<ThirdPersonController>();
        ASSERT_NE(player, nullptr);
    }
    void TearDown() override {
        Input::Reset();
        EngineTest::TearDown();
        Overlay2D::SetProvider(nullptr);
        game::GameDataManager::ResetForTests();
        DataFolder::SetOverride({});
        ContentFolder::SetOverride({});
    }
    game::DialogueTrigger3D* ZoneOf(const std::string& classmate) {
        GameObject* body = GameObject::Find(classmate);
        return body != nullptr ? body->GetComponentInChildren<game::DialogueTrigger3D>() : nullptr;
    }
    // Puts the player beside the classmate, inside her zone.
    void StandBy(const std::string& classmate) {
        const Vector3 at = GameObject::Find(classmate)->GetTransform().Position();
        player->GetTransform().SetPosition(at + Vector3{at.x < 0 ? 1.2f : -1.2f, 0, -0.4f});
        Run(3);
    }
    bool Shown(const char* name) const { return GameObject::Find(name) != nullptr; }

    testsupport::TestFolder data_{"dialogue-scene"};
    game::DialogueManager* manager = nullptr;
    ThirdPersonController* player = nullptr;
};

TEST_F(DialogueTestSceneTest, OpensWithTheAnnouncementOverTheRoom) {
    Load();
    for (const char* name : {"Player", "Teacher", "Mia", "Sam", "Floor", "Blackboard",
                             "DialoguePanel", "DialoguePortrait", "DialogueContinue"})
        EXPECT_TRUE(Shown(name)) << name;
    EXPECT_TRUE(manager->dialogueIsPlaying());
    EXPECT_EQ(manager->dialogueText->text, ShownLines("morning_announcement.txt")[0].substr(9));
    const auto* characters = game::CharacterManager::instance.Get();
    EXPECT_EQ(characters->characterName->text, "Ms Hart");
    EXPECT_NE(characters->characterPortrait->sprite, nullptr);
    // The controls, the hint and the prompts make way; she stands still while it is read.
    for (const char* hidden : {"TouchControls", "HintBack", "TalkPromptMia", "TalkPromptSam"})
        EXPECT_FALSE(Shown(hidden)) << hidden;
    EXPECT_TRUE(player->IsInCutscene);
}

struct Way {
    const char* name;
    PlayBot::Movement movement;
};

class DialogueTestScenePlayThrough : public DialogueTestSceneTest,
                                     public ::testing::WithParamInterface<Way> {};

TEST_P(DialogueTestScenePlayThrough, TheBotTalksToEveryoneAndReadsEveryLineInOrder) {
    Load();
    PlayBot::Options options;
    options.movement = GetParam().movement;
    PlayBot bot(Frames(), options);
    ASSERT_TRUE(bot.TalkToEveryone()) << bot.Failure();
    std::vector<std::string> expected;
    for (const char* file : {"morning_announcement.txt", "classmate_mia.txt", "classmate_sam.txt"})
        for (const std::string& line : ShownLines(file)) expected.push_back(line);
    EXPECT_EQ(bot.DialogueLinesRead(), expected);
    EXPECT_FALSE(manager->dialogueIsPlaying());
    Run();  // she is let go on the frame after the dialogue closed
    EXPECT_FALSE(player->IsInCutscene);
    EXPECT_TRUE(Shown("TouchControls"));
    // How she talked and went on: taps on the prompt, the Next button and the panel, or keys.
    const std::string journal = bot.JournalTail(1000);
    if (GetParam().movement == PlayBot::Movement::Stick) {
        EXPECT_NE(journal.find("tap TalkPromptSam"), std::string::npos);
        EXPECT_NE(journal.find("tap DialoguePanel"), std::string::npos);
        EXPECT_NE(journal.find("tap DialogueContinue"), std::string::npos);
    } else {
        EXPECT_NE(journal.find("press I - talk"), std::string::npos);
        EXPECT_NE(journal.find("press Space - next line"), std::string::npos);
        EXPECT_EQ(journal.find(" tap "), std::string::npos);
    }
}

INSTANTIATE_TEST_SUITE_P(ByTouchAndByKeys, DialogueTestScenePlayThrough,
                         ::testing::Values(Way{"Touch", PlayBot::Movement::Stick},
                                           Way{"Keys", PlayBot::Movement::Keys}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DialogueTestSceneTest, MiasConversationIsFilmedAndTheFollowCameraTakesOverAfter) {
    Load();
    PlayBot bot(Frames());
    ASSERT_TRUE(bot.StepThroughDialogue()) << bot.Failure();
    Camera* camera = Camera::Main();
    auto* shot = camera->GetGameObject().GetComponent<game::CameraFollow>();
    ASSERT_NE(shot, nullptr);
    EXPECT_FALSE(shot->Enabled());

    StandBy("Mia");
    ASSERT_TRUE(ZoneOf("Mia")->playerInRange);
    EXPECT_TRUE(Shown("TalkPromptMia"));
    EXPECT_FALSE(Shown("TalkPromptSam"));
    Press(KeyCode::I);
    ASSERT_TRUE(manager->dialogueIsPlaying());
    EXPECT_FALSE(Shown("TalkPromptMia"));
    EXPECT_TRUE(shot->Enabled());
    Run(90);
    // The camera has come round in front of her, and she has turned to the player.
    Transform& mia = GameObject::Find("Mia")->GetTransform();
    const Vector3 toCamera = camera->GetTransform().Position() - mia.Position();
    EXPECT_GT(Vector3::Dot(mia.Forward(), toCamera.Normalized()), 0.6f);
    Vector3 toPlayer = player->GetTransform().Position() - mia.Position();
    toPlayer.y = 0;
    EXPECT_GT(Vector3::Dot(mia.Forward(), toPlayer.Normalized()), 0.95f);

    ASSERT_TRUE(bot.StepThroughDialogue()) << bot.Failure();
    Run();
    EXPECT_FALSE(shot->Enabled());
    EXPECT_FALSE(player->IsInCutscene);
    // Still beside her: the prompt is back, and she can be talked to again.
    EXPECT_TRUE(Shown("TalkPromptMia"));
}

TEST_F(DialogueTestSceneTest, SamsConversationHasNoShot) {
    Load();
    PlayBot bot(Frames());
    ASSERT_TRUE(bot.StepThroughDialogue()) << bot.Failure();
    StandBy("Sam");
    Press(KeyCode::I);
    ASSERT_TRUE(manager->dialogueIsPlaying());
    EXPECT_EQ(game::CharacterManager::instance->characterName->text, "Sam");
    EXPECT_FALSE(Camera::Main()->GetGameObject().GetComponent<game::CameraFollow>()->Enabled());
}

// A copy of the content folder with one conversation removed and another one damaged.
TEST_F(DialogueTestSceneTest, AMissingOrDamagedConversationIsLoggedAndTheSceneStillPlays) {
    testsupport::TestFolder content("dialogue-content");
    std::filesystem::copy(ContentFolder::SourceTreePath(), content.Path(),
                          std::filesystem::copy_options::recursive);
    std::filesystem::remove(content / "dialogue" / "classmate_sam.txt");
    std::ofstream(content / "dialogue" / "classmate_mia.txt", std::ios::trunc)
        << "Hi! #speaker:mia\nOh. #speaker:mia #mood:worried #Mood:happy\n";
    ContentFolder::SetOverride(content.Path());
    LogCapture log;
    Load();
    EXPECT_TRUE(log.HasFragment(LogLevel::Error, "Text asset dialogue/classmate_sam.txt ("));
    EXPECT_TRUE(log.HasFragment(LogLevel::Error, "): the file is missing"));
    PlayBot bot(Frames());
    ASSERT_TRUE(bot.StepThroughDialogue()) << bot.Failure();

    StandBy("Sam");
    Press(KeyCode::I);
    EXPECT_TRUE(log.Has(LogLevel::Warning, "No TXT Text Asset File Added"));
    EXPECT_TRUE(log.Has(LogLevel::Error, "Can't find the necessary file to generate a dialogue"));
    EXPECT_FALSE(manager->dialogueIsPlaying());

    StandBy("Mia");
    Press(KeyCode::I);
    EXPECT_TRUE(log.Has(LogLevel::Error,
                        "Dialogue file dialogue/classmate_mia.txt, line 2: the tag key \"mood\" "
                        "appears more than once; no dialogue is opened"));
    EXPECT_FALSE(manager->dialogueIsPlaying());
    // The player is not held: she walks on.
    Run(5);
    EXPECT_FALSE(player->IsInCutscene);
}

}  // namespace
