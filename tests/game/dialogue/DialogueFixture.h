// The smallest scene the dialogue system plays in: the choice component, the dialogue manager
// with the text reader, the character manager and the dialogue keys on one object, and a panel
// (line label, name label, portrait) on another. Opening and closing are counted.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/time/Time.h"
#include "engine/ui/Graphic.h"
#include "game/dialogue/CharacterManager.h"
#include "game/dialogue/ChoiceSystem.h"
#include "game/dialogue/DialogueManager.h"
#include "game/dialogue/InputManagerDialogue.h"
#include "game/dialogue/TextTXTReader.h"
#include "support/EngineFixture.h"

namespace game {

class DialogueTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        ConstructionScope scope;  // the fields below are set before the components wake
        panel = GameObject::Create("DialoguePanel");
        line = panel->AddComponent<Text>();
        GameObject* nameObject = GameObject::Create("Name", &panel->GetTransform());
        name = nameObject->AddComponent<Text>();
        portrait = GameObject::Create("Portrait", &panel->GetTransform())->AddComponent<Image>();
        choices = GameObject::Create("Choices", &panel->GetTransform());

        services = GameObject::Create("Dialogue");
        services->AddComponent<ChoiceSystem>();
        manager = services->AddComponent<DialogueManager>();
        manager->DialogueUI = panel;
        manager->dialogueText = line;
        manager->choicesContainer = choices;
        manager->tXTReader = std::make_shared<TextTXTReader>();
        characters = services->AddComponent<CharacterManager>();
        characters->characterName = name;
        characters->characterPortrait = portrait;
        services->AddComponent<InputManagerDialogue>();
    }
    void TearDown() override {
        Input::Reset();
        EngineTest::TearDown();
    }

    // Counts the manager's on- and off-events from now on.
    void CountEvents() {
        manager->SubscribeToOnEvent([this] { ++opened; });
        manager->SubscribeToOffEvent([this] { ++closed; });
    }
    static std::shared_ptr<const TextAsset> Story(std::string text,
                                                  std::string fileName = "dialogue/test.txt") {
        return TextAsset::FromText(std::move(fileName), std::move(text));
    }
    bool PanelShown() const { return panel->ActiveSelf(); }

    GameObject* panel = nullptr;
    GameObject* choices = nullptr;
    GameObject* services = nullptr;
    Text* line = nullptr;
    Text* name = nullptr;
    Image* portrait = nullptr;
    DialogueManager* manager = nullptr;
    CharacterManager* characters = nullptr;
    int opened = 0;
    int closed = 0;
    LogCapture log;
};

}  // namespace game
