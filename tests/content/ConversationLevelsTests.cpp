// The levels told through conversations, in the gameplay scene as a first launch meets it: the
// bot plays each to its end as a player would (it opens the mystery gift and claims a gift by its
// video, walks up to every person she can talk to, chats behind the video and reads every line,
// which brings out what the level needs); and the screen's parts for both: the talk and gift
// buttons clear of the other controls and of the banners, a card for every gift of the list and
// a prop on the character for every gift look.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/PlayBot.h"
#include "content/GameplaySliceFixture.h"
#include "content/levels/GiftList.h"
#include "content/levels/LevelTable.h"
#include "content/prefabs/Looks.h"
#include "content/prefabs/Primitives.h"
#include "engine/core/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/activities/GiftItem.h"
#include "game/activities/MysteryGiftHandler.h"
#include "game/level/CharacterCustomizer.h"

namespace {

using namespace engine;
using app::PlayBot;
using game::GameMode;
using testsupport::GameplaySliceTest;

struct ConversationLevel {
    GameMode mode;
    const char* file;
};
const ConversationLevel kLevels[] = {
    {GameMode::CAREER, "career/lost-homework.json"},
    {GameMode::HIGHSCHOOL, "highschool/locker-trouble.json"},
};

// The level's place in its mode's list, found by its file; -1 when the list lacks it.
int IndexOf(const content::LevelTable& table, const ConversationLevel& level) {
    const auto& levels = table.Levels(level.mode);
    for (size_t i = 0; i < levels.size(); ++i) {
        const std::string& file = levels[i].file;
        if (file.size() >= std::string(level.file).size() &&
            file.compare(file.size() - std::string(level.file).size(), std::string::npos,
                         level.file) == 0)
            return static_cast<int>(i);
    }
    return -1;
}

bool Journaled(const PlayBot& bot, const std::string& what) {
    return std::any_of(bot.Journal().begin(), bot.Journal().end(), [&](const std::string& line) {
        return line.find(what) != std::string::npos;
    });
}

Rect ScreenRectOf(const GameObject& go) {
    return go.GetComponent<RectTransform>()->ScreenRect();
}

bool Overlap(const Rect& a, const Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
           b.y < a.y + a.height;
}

TEST_F(GameplaySliceTest, TheBotPlaysEachConversationLevelToItsEndWithAGiftOn) {
    const content::LevelTable table = content::LevelTable::Defaults();
    for (const ConversationLevel& level : kLevels) {
        SCOPED_TRACE(level.file);
        const int index = IndexOf(table, level);
        ASSERT_GE(index, 0);
        ASSERT_NO_FATAL_FAILURE(StartGameplay(level.mode, index));
        PlayBot::Options options;
        options.openMysteryGift = true;
        PlayBot bot(Frames(), options);
        ASSERT_TRUE(bot.PlayLevel()) << bot.Failure();

        const content::LevelDefinition& definition =
            table.Levels(level.mode)[static_cast<size_t>(index)];
        for (const content::LevelPerson& person : definition.people) {
            EXPECT_EQ(Journaled(bot, "talking to " + person.name), !person.lines.empty())
                << person.name;
            for (const std::string& line : person.lines)
                EXPECT_TRUE(Journaled(bot, "next after \"" + line + "\"")) << line;
        }
        EXPECT_TRUE(Journaled(bot, "tap ClaimGiftButton"));
        // The gift she chose is on her for the rest of the level.
        const game::GameplayController* controller = game::GameplayController::Instance.Get();
        ASSERT_NE(controller, nullptr);
        const auto* dresser =
            controller->spawnedPlayer->GetComponentInChildren<game::CharacterCustomizer>(true);
        const auto worn =
            std::count_if(dresser->mystryGiftOptions.begin(), dresser->mystryGiftOptions.end(),
                          [](const Ref<GameObject>& prop) { return prop && prop->ActiveSelf(); });
        EXPECT_EQ(worn, 1);
        const std::string completed =
            game::ModeNameLower(level.mode) + "_level_" + std::to_string(index + 1) + "_completed";
        const std::vector<std::string> events = LevelEvents();
        EXPECT_NE(std::find(events.begin(), events.end(), completed), events.end());
    }
}

TEST_F(GameplaySliceTest,
       TheTalkAndGiftButtonsStandClearOfEverythingElseOnTheDisplayAndOfTheBanners) {
    for (Vector2 size : {Vector2{720, 1280}, Vector2{1280, 720}}) {
        SCOPED_TRACE(std::to_string(size.x) + "x" + std::to_string(size.y));
        Screen::SetSize(static_cast<int>(size.x), static_cast<int>(size.y));
        ASSERT_NO_FATAL_FAILURE(StartGameplay(GameMode::CAREER, 0));
        Run(150);  // the objective typed out in full, its dark box grown around it
        GameObject* hud = game::GameplayController::Instance->gameplayCanvas.Get();
        GameObject* bubble = content::FindDeep(hud->GetTransform(), "ChatBubble");
        ASSERT_NE(bubble, nullptr);
        const float band = 50.0f * std::min(size.x, size.y) / 360.0f;
        for (const char* name : {"TalkButton", "MysteryGiftButton"}) {
            SCOPED_TRACE(name);
            GameObject* button = content::FindDeep(hud->GetTransform(), name);
            ASSERT_NE(button, nullptr);
            const Rect mine = ScreenRectOf(*button);
            EXPECT_GE(mine.y, band - 0.5f);
            EXPECT_LE(mine.y + mine.height, size.y - band + 0.5f);
            EXPECT_GE(mine.x, 0);
            EXPECT_LE(mine.x + mine.width, size.x);
            // Everything else drawn on the display, now or at some moment of a level, but the
            // speech bubble, which shows while the talk button and the touch controls are hidden,
            // the lessons' panels, which cover the display in levels with nobody to talk to, and
            // the talk prompt of a dialogue zone, which on a wide screen stands where the talk
            // button does (a person talks one way or the other, never both).
            std::vector<const Transform*> apart = {&bubble->GetTransform()};
            for (const char* panel : {"QuizPanel", "DebatePanel", "TalkPrompts"})
                if (GameObject* found = content::FindDeep(hud->GetTransform(), panel))
                    apart.push_back(&found->GetTransform());
            for (Graphic* other : hud->GetComponentsInChildren<Graphic>(true)) {
                const bool inApart = std::any_of(
                    apart.begin(), apart.end(),
                    [&](const Transform* t) { return other->GetTransform().IsChildOf(t); });
                if (&other->GetGameObject() == button ||
                    other->GetTransform().IsChildOf(&button->GetTransform()) ||
                    button->GetTransform().IsChildOf(&other->GetTransform()) || inApart)
                    continue;
                EXPECT_FALSE(Overlap(mine, ScreenRectOf(other->GetGameObject())))
                    << other->GetGameObject().name;
            }
        }
    }
    Screen::SetSize(Screen::DefaultWidth, Screen::DefaultHeight);
}

TEST_F(GameplaySliceTest, TheGiftPanelHasACardForEveryGiftAndSheAPropForEveryGiftLook) {
    ASSERT_NO_FATAL_FAILURE(StartGameplay(GameMode::CAREER, 0));
    const game::GameplayController& controller = *game::GameplayController::Instance.Get();
    const auto* handler = controller.mysteryGiftPanel->GetComponent<game::MysteryGiftHandler>();
    ASSERT_NE(handler, nullptr);
    const content::GiftList gifts = content::GiftList::Load(content::GiftList::DefaultPath());
    ASSERT_EQ(handler->giftItems.size(), gifts.gifts.size());
    for (size_t i = 0; i < gifts.gifts.size(); ++i) {
        EXPECT_EQ(handler->giftItems[i]->GetGameObject().name, gifts.gifts[i].look + "Gift");
        EXPECT_EQ(handler->giftItems[i]->itemIndex, gifts.gifts[i].itemIndex);
    }
    EXPECT_EQ(handler->giftPositions.size(), 2u);
    EXPECT_NE(handler->claimButton.Get(), nullptr);

    const auto* dresser =
        controller.spawnedPlayer->GetComponentInChildren<game::CharacterCustomizer>(true);
    const auto& looks = content::GiftLooks();
    ASSERT_EQ(dresser->mystryGiftOptions.size(), looks.size());
    for (size_t i = 0; i < looks.size(); ++i) {
        ASSERT_NE(dresser->mystryGiftOptions[i].Get(), nullptr);
        EXPECT_EQ(dresser->mystryGiftOptions[i]->name, std::string("Gift_") + looks[i].name);
        EXPECT_FALSE(dresser->mystryGiftOptions[i]->ActiveSelf());
    }
}

}  // namespace
