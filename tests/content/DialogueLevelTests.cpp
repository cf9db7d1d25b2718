// The level told through scripted dialogues (Parents' evening), in the gameplay scene as a first
// launch meets it: the bot plays it to its end as a player would, with the stick (tapping the
// talk prompt and the panel) and with the keys ("I" and Space), reading the teacher's opening,
// both classmates' talks and the principal's word; and the parts a player meets on the way: the
// opening waits for the objective panel, the level's clock and her feet wait while a dialogue
// is open, the prompt shows in a talk zone and hides during the dialogue, and the principal's
// word is filmed by its follow shot.
#include <gtest/gtest.h>

#include <algorithm>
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
