// The level told through scripted dialogues (Parents' evening), in the gameplay scene as a first
// launch meets it: the bot plays it to its end as a player would, with the stick (tapping the
// talk prompt and the panel) and with the keys ("I" and Space), reading the teacher's opening,
// both classmates' talks and the principal's word; and the parts a player meets on the way: the
// opening waits for the objective panel, the level's clock and her feet wait while a dialogue
// is open, the prompt shows in a talk zone and hides during the dialogue, and the principal's
// word is filmed by its follow shot.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "app/PlayBot.h"
#include "content/GameplaySliceFixture.h"
#include "content/levels/LevelTable.h"
#include "content/prefabs/Primitives.h"
#include "engine/character/ThirdPersonController.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "game/dialogue/CharacterManager.h"
#include "game/dialogue/DialogueManager.h"
#include "game/dialogue/DialogueTrigger.h"
#include "game/dialogue/TextAsset.h"
#include "game/dialogue/TextTXTReader.h"
#include "game/level/GameplayController.h"
#include "game/state/GameManager.h"

namespace {

using namespace engine;
using app::PlayBot;
using game::GameMode;
using testsupport::GameplaySliceTest;

constexpr const char* kFile = "career/parents-evening.json";

// The level's place in the career list, found by its file; -1 when the list lacks it.
int LevelIndex(const content::LevelTable& table) {
    const auto& levels = table.career;
    for (size_t i = 0; i < levels.size(); ++i) {
        const std::string& file = levels[i].file;
        if (file.size() >= std::strlen(kFile) &&
            file.compare(file.size() - std::strlen(kFile), std::string::npos, kFile) == 0)
            return static_cast<int>(i);
    }
    return -1;
}

// "<shown name>: <line>" for every line of a dialogue file, as the panel shows them.
std::vector<std::string> Lines(const content::LevelDefinition& level, const std::string& file) {
    std::vector<std::string> shown;
    const auto text = game::LoadDialogueAsset(file);
    if (text == nullptr) return shown;
    for (const game::DialogueBlock& block : game::TextTXTReader::Parse(text->text)) {
        if (block.dialogueLine.empty()) continue;
        std::string name = "You";
        for (const content::LevelSpeaker& s : level.dialogue->speakers)
            if (s.speaker == block.characterTags.at("speaker")) name = s.name;
        shown.push_back(name + ": " + block.dialogueLine);
    }
    return shown;
}

bool Journaled(const PlayBot& bot, const std::string& what) {
    return std::any_of(bot.Journal().begin(), bot.Journal().end(), [&](const std::string& line) {
        return line.find(what) != std::string::npos;
    });
}

class DialogueLevelTest : public GameplaySliceTest {
protected:
    void StartLevel() {
        table_ = content::LevelTable::Defaults();
        index_ = LevelIndex(table_);
        ASSERT_GE(index_, 0) << kFile << " is not in the career list";
        ASSERT_NO_FATAL_FAILURE(StartGameplay(GameMode::CAREER, index_));
    }
    const content::LevelDefinition& Level() const {
        return table_.career[static_cast<size_t>(index_)];
    }
    static game::DialogueManager& Manager() { return *game::DialogueManager::instance.Get(); }
    static GameObject* Named(const char* name) {
        GameObject* level = game::GameplayController::Instance->currentLevelRef.levelObject.Get();
        return level != nullptr ? content::FindDeep(level->GetTransform(), name) : nullptr;
    }
    static ThirdPersonController* Her() {
        GameObject* player = game::GameplayController::Instance->spawnedPlayer.Get();
        return player != nullptr ? player->GetComponent<ThirdPersonController>() : nullptr;
    }
    // Puts her in the talk zone of `person` (1 unit in front of them) and lets physics see it.
    void StandBy(const char* person) {
        GameObject* who = Named(person);
        ASSERT_NE(who, nullptr) << person;
        Transform& her = Her()->GetTransform();
        her.SetPosition(who->GetTransform().Position() +
                        who->GetTransform().Rotation() * Vector3{0, 0, 1.0f});
        Run(3);
    }
    void CloseObjective() {
        Run(10);
        PlayBot bot(Frames());
        ASSERT_TRUE(bot.Tap("CloseObjective")) << bot.Failure();
    }

    content::LevelTable table_;
    int index_ = -1;
};

// Before the objective panel is closed no dialogue opens; closing it opens the teacher's
// opening, and its closing puts the forms out on her desk with a toast.
TEST_F(DialogueLevelTest, TheOpeningWaitsForTheObjectiveAndItsClosingPutsTheFormsOut) {
    ASSERT_NO_FATAL_FAILURE(StartLevel());
    Run(120);
    EXPECT_TRUE(game::GameplayController::Instance->ObjectiveScreen->ActiveInHierarchy());
    EXPECT_FALSE(game::DialogueManager::IsDialogueOpen());
    GameObject* forms = Named("ParentsForms");
    ASSERT_NE(forms, nullptr);
    EXPECT_FALSE(forms->ActiveSelf());

    ASSERT_NO_FATAL_FAILURE(CloseObjective());
    Run(2);
    ASSERT_TRUE(game::DialogueManager::IsDialogueOpen());
    const game::CharacterManager& cast = *game::CharacterManager::instance.Get();
    EXPECT_EQ(cast.characterName->text, "Ms Hart");
    EXPECT_NE(cast.characterPortrait->sprite, nullptr);
    EXPECT_EQ(Manager().dialogueText->text, Lines(Level(), Level().dialogue->opening)[0].substr(9));
    EXPECT_FALSE(forms->ActiveSelf());

    PlayBot bot(Frames());
    ASSERT_TRUE(bot.StepThroughDialogue()) << bot.Failure();
    Run(2);
    EXPECT_TRUE(forms->ActiveSelf());
    // The opening opens once.
    Run(60);
    EXPECT_FALSE(game::DialogueManager::IsDialogueOpen());
}

// While a dialogue is open the level's clock holds and she stands still: the walking keys do
// not move her and Space shows the next line rather than making her jump. Both go on once it
// has closed.
TEST_F(DialogueLevelTest, WhileADialogueIsOpenTheClockAndHerFeetWait) {
    ASSERT_NO_FATAL_FAILURE(StartLevel());
    game::GameplayController& level = *game::GameplayController::Instance.Get();
    ASSERT_NO_FATAL_FAILURE(CloseObjective());
    Run(2);
    ASSERT_TRUE(game::DialogueManager::IsDialogueOpen());
    // This level has no timer of its own: the clock of a timed level is started here.
    level.startTimer = true;
    level.timer = 30;
    const Vector3 before = Her()->GetTransform().Position();
    const std::string firstLine = Manager().dialogueText->text;
    Input::FeedKey(KeyCode::W, true);
    Run(60);
    Input::FeedKey(KeyCode::W, false);
    Run(2);
    EXPECT_FLOAT_EQ(level.timer, 30);
    EXPECT_LT(Vector3::Distance(Her()->GetTransform().Position(), before), 0.05f);
    Input::FeedKey(KeyCode::Space, true);
    Run(1);
    Input::FeedKey(KeyCode::Space, false);
    Run(10);
    EXPECT_NE(Manager().dialogueText->text, firstLine);
    EXPECT_LT(std::abs(Her()->GetTransform().Position().y - before.y), 0.02f);

    PlayBot bot(Frames());
    ASSERT_TRUE(bot.StepThroughDialogue()) << bot.Failure();
    Run(30);
    EXPECT_LT(level.timer, 30);
    Input::FeedKey(KeyCode::W, true);
    Run(40);
    Input::FeedKey(KeyCode::W, false);
    EXPECT_GT(Vector3::Distance(Her()->GetTransform().Position(), before), 0.3f);
}

// In a classmate's zone the screen's talk prompt shows; "I" opens her dialogue, which hides the
// prompt, the touch controls, the crosshair and the top bar's objective; they are back once it
// has closed with her still in the zone.
TEST_F(DialogueLevelTest, TheTalkPromptShowsInAZoneAndMakesWayWithTheControlsForTheDialogue) {
    ASSERT_NO_FATAL_FAILURE(StartLevel());
    ASSERT_NO_FATAL_FAILURE(CloseObjective());
    PlayBot bot(Frames());
    ASSERT_TRUE(bot.StepThroughDialogue()) << bot.Failure();
    game::GameplayController& level = *game::GameplayController::Instance.Get();
    GameObject* hud = level.gameplayCanvas.Get();
    GameObject* objective = content::FindDeep(hud->GetTransform(), "ObjectiveBacking");
    std::vector<GameObject*> makeWay = {level.movementPanel.Get(),
                                        &level.crossHair->GetGameObject(), objective};
    Button* prompt = PlayBot::VisibleButton("TalkPrompt");
    EXPECT_EQ(prompt, nullptr) << "shown outside a talk zone";

    ASSERT_NO_FATAL_FAILURE(StandBy("Mia"));
    prompt = PlayBot::VisibleButton("TalkPrompt");
    ASSERT_NE(prompt, nullptr);
    EXPECT_EQ(prompt->GetComponentInChildren<Text>()->text, "Press I to talk");
    for (GameObject* part : makeWay) EXPECT_TRUE(part->ActiveInHierarchy()) << part->name;

    Input::FeedKey(KeyCode::I, true);
    Run(1);
    Input::FeedKey(KeyCode::I, false);
    Run(2);
    ASSERT_TRUE(game::DialogueManager::IsDialogueOpen());
    EXPECT_EQ(game::CharacterManager::instance->characterName->text, "Mia");
    EXPECT_FALSE(prompt->GetGameObject().ActiveInHierarchy());
    for (GameObject* part : makeWay) EXPECT_FALSE(part->ActiveInHierarchy()) << part->name;

    ASSERT_TRUE(bot.StepThroughDialogue()) << bot.Failure();
    Run(2);
    EXPECT_NE(PlayBot::VisibleButton("TalkPrompt"), nullptr);
    for (GameObject* part : makeWay) EXPECT_TRUE(part->ActiveInHierarchy()) << part->name;
}

// The principal's word is filmed by its follow shot: its own camera takes the view and comes
// round to her, and gives the view back to the follow camera when the word is over, which wins
// the level.
TEST_F(DialogueLevelTest, ThePrincipalsWordIsFilmedByItsFollowShotAndWinsTheLevel) {
    ASSERT_NO_FATAL_FAILURE(StartLevel());
    ASSERT_NO_FATAL_FAILURE(CloseObjective());
    PlayBot bot(Frames());
    ASSERT_TRUE(bot.StepThroughDialogue()) << bot.Failure();
    GameObject* principal = Named("Principal");
    ASSERT_NE(principal, nullptr);
    principal->SetActive(true);
    ASSERT_NO_FATAL_FAILURE(StandBy("Principal"));
    const Camera* follow = Camera::Main();
    ASSERT_NE(follow, nullptr);

    Input::FeedKey(KeyCode::I, true);
    Run(1);
    Input::FeedKey(KeyCode::I, false);
    Run(120);
    ASSERT_TRUE(game::DialogueManager::IsDialogueOpen());
    const Camera* shot = Camera::Main();
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(shot->GetGameObject().name, "DialogueShotPrincipal");
    const Vector3 chest = principal->GetTransform().Position() + Vector3{0, 0.8f, 0};
    const Vector3 toHer = (chest - shot->GetTransform().Position()).Normalized();
    EXPECT_GT(Vector3::Dot(shot->GetTransform().Forward(), toHer), 0.99f);
    // In front of her, where she faces once turned to the player.
    const Vector3 fromHer = shot->GetTransform().Position() - principal->GetTransform().Position();
    EXPECT_GT(Vector3::Dot(principal->GetTransform().Forward(), fromHer), 0);

    ASSERT_TRUE(bot.StepThroughDialogue()) << bot.Failure();
    Run(2);
    EXPECT_EQ(Camera::Main(), follow);
    EXPECT_EQ(game::GameManager::Instance().currentGameState, game::GameState::Won);
}

class DialogueLevelByPlayerTest : public DialogueLevelTest,
                                  public ::testing::WithParamInterface<PlayBot::Movement> {};

TEST_P(DialogueLevelByPlayerTest, TheBotPlaysTheLevelThroughEveryDialogueToItsEnd) {
    ASSERT_NO_FATAL_FAILURE(StartLevel());
    PlayBot::Options options;
    options.movement = GetParam();
    PlayBot bot(Frames(), options);
    ASSERT_TRUE(bot.PlayLevel()) << bot.Failure();

    // Every line of the opening, of both classmates and of the principal, with the speaker's
    // shown name, each dialogue in one piece and the opening first.
    const content::LevelDialogue& dialogue = *Level().dialogue;
    const std::vector<std::string>& read = bot.DialogueLinesRead();
    std::vector<std::string> files = {dialogue.opening};
    for (const content::LevelTalk& talk : dialogue.talks) files.push_back(talk.file);
    for (size_t f = 0; f < files.size(); ++f) {
        SCOPED_TRACE(files[f]);
        const std::vector<std::string> lines = Lines(Level(), files[f]);
        ASSERT_FALSE(lines.empty());
        auto at = std::search(read.begin(), read.end(), lines.begin(), lines.end());
        EXPECT_NE(at, read.end());
        if (f == 0) EXPECT_EQ(at, read.begin());
    }
    for (const content::LevelTalk& talk : dialogue.talks)
        EXPECT_TRUE(Journaled(bot, "talking in the dialogue zone of " + talk.person))
            << talk.person;
    // The forms are on the principal's desk, and the level was won.
    GameObject* placed = Named("PrincipalsDeskSpotDone");
    ASSERT_NE(placed, nullptr);
    EXPECT_TRUE(placed->ActiveSelf());
    const std::vector<std::string> events = LevelEvents();
    EXPECT_NE(std::find(events.begin(), events.end(),
                        "career_level_" + std::to_string(index_ + 1) + "_completed"),
              events.end());
}

INSTANTIATE_TEST_SUITE_P(StickAndKeys, DialogueLevelByPlayerTest,
                         ::testing::Values(PlayBot::Movement::Stick, PlayBot::Movement::Keys),
                         [](const auto& info) {
                             return info.param == PlayBot::Movement::Stick ? "Stick" : "Keys";
                         });

}  // namespace
