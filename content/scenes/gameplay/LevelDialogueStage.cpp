/*
 * Builds the scripted dialogues of one level and runs them while it is played. BuildLevelDialogue
 * puts a director component under the level's root, fills in its speakers, its opening text and a
 * list pairing texts with effects, and gives the people who talk their zones. Once awake, the
 * director registers the speakers and listens to the dialogue manager: the on event notes which
 * text is open, the off event runs the effects paired with that text. Texts are matched by
 * pointer, so a trigger and its entry in the list must share one loaded asset.
 */
#include "content/scenes/gameplay/LevelDialogueStage.h"

#include <memory>
#include <utility>
#include <vector>

#include "content/prefabs/DialoguePanel.h"
#include "content/prefabs/DialoguePrefabs.h"
#include "content/prefabs/Looks.h"
#include "content/scenes/gameplay/PlayerPrefab.h"
#include "engine/character/ThirdPersonController.h"
#include "engine/render/Camera.h"
#include "game/dialogue/CharacterManager.h"
#include "game/dialogue/DialogueManager.h"
#include "game/dialogue/DialogueStartTrigger.h"
#include "game/dialogue/TextAsset.h"
#include "game/level/GameplayController.h"
#include "game/state/GameManager.h"

namespace content::gameplay {
namespace {

using namespace engine;

// The colours behind the speakers' portraits, in the order the file lists them.
const Color kBackdrops[] = {{0.78f, 0.86f, 0.98f},
                            {0.8f, 0.95f, 0.82f},
                            {1.0f, 0.88f, 0.74f},
                            {0.92f, 0.82f, 0.98f},
                            {0.98f, 0.95f, 0.72f}};
const Color kPlayerBackdrop{0.98f, 0.84f, 0.9f};
// Seconds from the closing of a dialogue that wins the level to the win, as from an item put
// in its place.
constexpr float kCompletionDelay = 0.1f;

// What runs a level's dialogues while it is played.
class LevelDialogueDirector final : public Component {
public:
    // The level's own cast, without the player; Awake adds her to a copy.
    std::vector<Speaker> speakers;
    // Stays null in a level without an opening, and Update then does nothing.
    std::shared_ptr<const game::TextAsset> opening;
    // What each dialogue's closing does, by its text.
    std::vector<std::pair<std::shared_ptr<const game::TextAsset>, std::function<void()>>>
        whenClosed;
    // Looked up through Get() at each use, as the controller may be absent.
    Ref<game::GameplayController> controller;

    void Awake() override {
        if (game::CharacterManager* characters = game::CharacterManager::instance.Get()) {
            const game::GameManager& session = game::GameManager::Instance();
            // Her look is read from the session on waking, not when the level is built, so the
            // portrait shows what is selected at that moment.
            std::vector<Speaker> cast = speakers;
            cast.push_back({"player", "You",
                            WornLook(session.selectedPlayerIndex, session.selectedHairIndex,
                                     session.selectedGlassesIndex),
                            kPlayerBackdrop, nullptr});
            AddSpeakers(*characters, cast);
        }
        game::DialogueManager* manager = game::DialogueManager::instance.Get();
        // Without a manager nothing is subscribed; manager_ stays null and OnDestroy has nothing
        // to undo.
        if (manager == nullptr) return;
        manager_ = manager;
        // The handlers hold a Ref and not a bare this, so one that runs after the director is gone
        // finds null and does nothing.
        Ref<LevelDialogueDirector> self = this;
        onToken_ = manager->SubscribeToOnEvent(
            [self] {
                // The text is noted while the dialogue is open, so that Closed does not depend on
                // what the manager still holds at the off event.
                LevelDialogueDirector* me = self.Get();
                const game::DialogueManager* m = game::DialogueManager::instance.Get();
                if (me != nullptr && m != nullptr && m->currentStoryObject != nullptr)
                    me->open_ = m->currentStoryObject->textAsset;
            },
            &GetGameObject());
        offToken_ = manager->SubscribeToOffEvent(
            [self] {
                if (LevelDialogueDirector* me = self.Get()) me->Closed();
            },
            &GetGameObject());
    }

    void OnDestroy() override {
        // Unsubscribes from the very manager that gave the tokens, not from whichever is the
        // current instance.
        if (game::DialogueManager* manager = manager_.Get()) {
            manager->UnsubscribeFromOnEvent(onToken_);
            manager->UnsubscribeFromOffEvent(offToken_);
        }
    }

    // The opening waits for her to be free to move: the level in play, the objective panel
    // closed, no cutscene or dialogue holding her.
    void Update() override {
        // Polled each frame until every condition below holds in the same frame; from then on this
        // line ends the call.
        if (opened_ || opening == nullptr) return;
        game::GameplayController* level = controller.Get();
        if (level == nullptr ||
            game::GameManager::Instance().currentGameState != game::GameState::Playing)
            return;
        const GameObject* player = level->spawnedPlayer.Get();
        if (player == nullptr || !player->ActiveInHierarchy()) return;
        const auto* character = player->GetComponent<ThirdPersonController>();
        // A player object without a ThirdPersonController does not hold the opening back.
        if (character != nullptr && character->IsInCutscene) return;
        if (level->ObjectiveScreen && level->ObjectiveScreen->ActiveInHierarchy()) return;
        if (game::DialogueManager::IsDialogueOpen()) return;
        // Never reset, so the opening is started at most once for each director.
        opened_ = true;
        // Made inactive, so its file is set before it wakes and opens the dialogue.
        GameObject* start = GameObject::Create("OpeningDialogue", &GetTransform());
        start->SetActive(false);
        start->AddComponent<game::DialogueStartTrigger>()->dialogueFile = opening;
        start->SetActive(true);
    }

private:
    // Takes the open text out before any effect runs, so an effect that opens another dialogue can
    // set open_ afresh without it being cleared here.
    void Closed() {
        const std::shared_ptr<const game::TextAsset> closed = std::move(open_);
        open_.reset();
        // One text may have several entries, run in the order they were added, and they stay
        // listed, so closing the same text again runs them again. Effects must not add to the list
        // while this loop walks it. With no text noted, nothing matches.
        for (const auto& [text, effect] : whenClosed)
            if (text != nullptr && text == closed) effect();
    }

    bool opened_ = false;
    std::shared_ptr<const game::TextAsset> open_;
    Ref<game::DialogueManager> manager_;
    // The tokens mean something only while manager_ is set.
    int onToken_ = 0;
    int offToken_ = 0;
};

}  // namespace

void BuildLevelDialogue(Transform* root, const LevelDialogue& dialogue,
                        const LevelDefinition& level,
                        const std::map<std::string, GameObject*>& people, Button* prompt,
                        Ref<game::GameplayController> controller,
                        const std::function<std::function<void()>(const LevelEffect&)>& effect) {
    GameObject* go = GameObject::Create("Dialogue", root);
    // The root is still hidden here, so Awake waits until the level is shown. The fields filled in
    // below depend on that: a director waking at once would register an empty cast.
    auto* director = go->AddComponent<LevelDialogueDirector>();
    director->controller = controller;

    size_t colour = 0;
    for (const LevelSpeaker& s : dialogue.speakers) {
        // The colours repeat after the fifth: the sixth speaker has 5 % 5 = 0 and gets the first
        // one again.
        Speaker speaker{s.speaker, s.name, HumanoidLook(),
                        kBackdrops[colour++ % std::size(kBackdrops)], nullptr};
        // The look comes from the level's person of that name; a speaker with no such person, or
        // with an unknown look, keeps the default HumanoidLook.
        for (const LevelPerson& person : level.people)
            if (person.name == s.person)
                if (const HumanoidLook* look = FindPersonLook(person.look)) speaker.look = *look;
        if (auto found = people.find(s.person); found != people.end()) speaker.body = found->second;
        director->speakers.push_back(std::move(speaker));
    }

    auto closing = [&](const std::shared_ptr<const game::TextAsset>& text,
                       const LevelEffect& what) {
        // An effect that shows, hides and says nothing gets no entry.
        if (what.show.empty() && what.hide.empty() && what.toast.empty()) return;
        director->whenClosed.emplace_back(text, effect(what));
    };
    if (!dialogue.opening.empty()) {
        director->opening = game::LoadDialogueAsset(dialogue.opening);
        closing(director->opening, dialogue.whenOpeningClosed);
    }
    for (const LevelTalk& talk : dialogue.talks) {
        auto found = people.find(talk.person);
        // Skipping a talk whose person was not built also drops its closing effect and its win.
        if (found == people.end()) continue;
        TalkZoneSetup zone;
        zone.story = game::LoadDialogueAsset(talk.file);
        zone.zoneRadius = talk.zoneRadius;
        if (talk.cameraFollow) {
            // The shot's own camera, over her follow camera while the talk is open.
            GameObject* shot =
                GameObject::Create("DialogueShot" + talk.person, &go->GetTransform());
            Camera* camera = shot->AddComponent<Camera>();
            camera->depth = 3;
            camera->fieldOfView = 50;
            camera->clearColor = {0.62f, 0.82f, 0.98f, 1.0f};
            zone.shotCamera = camera;
            zone.shotCameraOwnsView = true;
            // The file's shot is taken over first, since lookHeight is then replaced; a lookHeight
            // from the file has no effect here.
            zone.shot = *talk.cameraFollow;
            // Looking at the chest puts the face in the upper half, above the dialogue panel.
            zone.shot.lookHeight = 0.8f;
        }
        AddTalkZone(*found->second, zone, prompt);
        // Uses the pointer given to the zone, which is what lets Closed recognise this talk.
        closing(zone.story, talk.whenTalkedTo);
        // Added after the talk's own effect, so with both, the effect runs first and the win is
        // asked for next.
        if (talk.completesLevel)
            director->whenClosed.emplace_back(zone.story, [controller] {
                if (game::GameplayController* c = controller.Get())
                    c->LevelComplete(kCompletionDelay);
            });
    }
}

}  // namespace content::gameplay
