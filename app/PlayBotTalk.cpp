// The bot's conversations and mystery gift, as a person goes about them: walk up to someone not
// talked to yet, tap Talk, take the chat video (again a little later when none is ready), read
// each line a moment before tapping Next; open the gift, choose the second card, claim it by its
// video (choosing again when no video was ready, as that disables the claim).
#include <algorithm>
#include <limits>

#include "app/PlayBot.h"
#include "content/prefabs/Primitives.h"
#include "engine/character/ThirdPersonController.h"
#include "engine/ui/Button.h"
#include "game/activities/GiftItem.h"
#include "game/activities/MysteryGiftHandler.h"
#include "game/dialogue/DialogueManager.h"
#include "game/dialogue/DialogueTrigger.h"
#include "game/level/GameplayController.h"
#include "game/state/GameManager.h"
#include "game/world/NPC.h"
#include "game/world/PlayerInteraction.h"

namespace app {
namespace {

using namespace engine;

// Frames between two asks for a video that was not ready.
constexpr int kVideoRetryFrames = 120;

// A reference that is unset counts as not shown, and so does an object that is itself active but
// sits under an inactive parent.
bool Shown(const Ref<GameObject>& object) {
    return object && object->ActiveInHierarchy();
}

// The button called `name` on `root` or below it, or null.
Button* ButtonUnder(GameObject* root, const char* name) {
    // The search goes through the whole subtree. A null root, a missing name and an object without
    // a Button all give null.
    GameObject* found = root != nullptr ? content::FindDeep(root->GetTransform(), name) : nullptr;
    return found != nullptr ? found->GetComponent<Button>() : nullptr;
}

}  // namespace

// Picks the nearest person, in a straight line, who is not in talkedTo_. HandleConversation adds a
// person there once the dialogue panel is seen open with them near, so someone whose chat has not
// opened yet stays the target. With the option off, no character, or nobody left, the target is
// empty.
PlayBot::Target PlayBot::PersonToTalkTo() const {
    if (!options_.talkToPeople) return {};
    ThirdPersonController* ch = Character();
    if (ch == nullptr) return {};
    const Vector3 at = ch->GetTransform().Position();
    game::NPC* best = nullptr;
    float bestDistance = std::numeric_limits<float>::max();
    for (game::NPC* npc : FindObjectsOfType<game::NPC>()) {
        if (std::find(talkedTo_.begin(), talkedTo_.end(), npc) != talkedTo_.end()) continue;
        const float d = Vector3::Distance(npc->GetTransform().Position(), at);
        // The comparison is strict, so of two people at the same distance the first one found is
        // kept. The comma keeps distance and person changing together.
        if (d < bestDistance) bestDistance = d, best = npc;
    }
    if (best == nullptr) return {};
    return {Goal::Person, &best->GetGameObject(), "person " + best->GetGameObject().name};
}

// The object whose name stands for the zone in the log: the zone's parent, or the zone's own
// object when it is at the root.
GameObject& PlayBot::ZoneOwner(const Component& zone) {
    Transform* parent = zone.GetTransform().Parent();
    return parent != nullptr ? parent->GetGameObject() : zone.GetGameObject();
}

// The same nearest-first search as for people, over enabled zones missing from
// dialogueZonesTalked_. Range is not looked at here: the zone returned may still be far off, and
// HandleDialogueZone tests playerInRange itself.
game::DialogueTrigger* PlayBot::DialogueZoneToTalkIn() const {
    if (!options_.talkToPeople) return nullptr;
    ThirdPersonController* ch = Character();
    if (ch == nullptr) return nullptr;
    const Vector3 at = ch->GetTransform().Position();
    game::DialogueTrigger* best = nullptr;
    float bestDistance = std::numeric_limits<float>::max();
    for (game::DialogueTrigger* zone : FindObjectsOfType<game::DialogueTrigger>()) {
        if (!zone->IsActiveAndEnabled() ||
            std::find(dialogueZonesTalked_.begin(), dialogueZonesTalked_.end(), zone) !=
                dialogueZonesTalked_.end())
            continue;
        const float d = Vector3::Distance(zone->GetTransform().Position(), at);
        if (d < bestDistance) bestDistance = d, best = zone;
    }
    return best;
}

// Acts only on the nearest zone not talked in yet, and only while the player is inside it and no
// dialogue is open. Returning true tells the caller that frames were spent here.
bool PlayBot::HandleDialogueZone() {
    game::DialogueTrigger* zone = DialogueZoneToTalkIn();
    if (zone == nullptr || !zone->playerInRange || game::DialogueManager::IsDialogueOpen())
        return false;
    const std::string who = ZoneOwner(*zone).name;
    trying_ = "talk to " + who;
    StopMoving();
    // Stopping takes a few frames; a person talks once she stands.
    for (int i = 0; i < 10; ++i) Frame();
    // Entered in the list before the dialogue is opened, so a zone that opens nothing is noted
    // once and not tried again on the next pass.
    dialogueZonesTalked_.emplace_back(zone);
    Note("talking in the dialogue zone of " + who);
    OpenDialogueHere();
    if (!game::DialogueManager::IsDialogueOpen()) Note("talking to " + who + " opened no dialogue");
    return true;
}

// Each call does one step of a talk, testing the latest stage first: the open dialogue, then the
// panel that offers the chat, then the button that starts it. It keeps no stage of its own but
// reads it from what is on the screen. False means there is nothing to do here and the caller may
// go on.
bool PlayBot::HandleConversation() {
    game::GameplayController* c = controller_.Get();
    if (c == nullptr) return false;
    ThirdPersonController* ch = Character();
    auto* talk = ch != nullptr ? ch->GetComponent<game::PlayerInteraction>() : nullptr;
    game::NPC* near = talk != nullptr ? talk->currentNPC.Get() : nullptr;
    const bool wanted = options_.talkToPeople && near != nullptr &&
                        std::find(talkedTo_.begin(), talkedTo_.end(), near) == talkedTo_.end();

    if (Shown(c->dialoguePanel)) {
        trying_ = "read the conversation";
        StopMoving();
        // Runs once per person, on the first pass that sees the dialogue open. Setting
        // lastLineTap_ to the current frame gives the first line its full reading time, as if Next
        // had just been tapped.
        if (near != nullptr &&
            std::find(talkedTo_.begin(), talkedTo_.end(), near) == talkedTo_.end()) {
            talkedTo_.emplace_back(near);
            lastLineTap_ = frames_;
            Note("talking to " + near->GetGameObject().name);
        }
        Button* next = c->nextdialogueBtn.Get();
        if (frames_ - lastLineTap_ >= options_.dialogueReadFrames && Tappable(next)) {
            lastLineTap_ = frames_;
            // The text is taken before the tap, because the log should name the line that was read
            // and not the one that follows it.
            const std::string line = c->dialogueText ? c->dialogueText->text : std::string();
            return TapButton(*next, "next after \"" + line + "\"");
        }
        Frame();
        return true;
    }
    if (Shown(c->interectionPanel)) {
        GameObject* panel = c->interectionPanel.Get();
        Button* chat = c->chatBtn.Get();
        if (wanted) {
            trying_ = "chat with " + near->GetGameObject().name;
            // The comparison is strict: after a tap at frame 1000 the next ask comes at frame 1121
            // at the earliest. Until then the bot stands still and lets frames pass.
            if (frames_ - lastChatVideoTap_ > kVideoRetryFrames && Tappable(chat)) {
                lastChatVideoTap_ = frames_;
                return TapButton(*chat, "watch the chat video");
            }
            StopMoving();
            Frame();
            return true;
        }
        // Reached when the person near was already talked to, nobody is near, or talking is
        // switched off: the offer is then declined so that the panel does not stay open.
        if (Button* close = ButtonUnder(panel, "NotNowButton"); Tappable(close))
            return TapButton(*close, "no chat now");
        return false;
    }
    Button* button = c->interectBtn.Get();
    // wanted is true only when near is set, so near can be dereferenced here.
    if (wanted && Tappable(button)) {
        trying_ = "talk to " + near->GetGameObject().name;
        return TapButton(*button, "talk to " + near->GetGameObject().name);
    }
    return false;
}

// While the panel is open, each call makes at most one tap or lets one frame pass. With the panel
// closed, the gift is opened once, and only during play.
bool PlayBot::HandleMysteryGift() {
    game::GameplayController* c = controller_.Get();
    if (c == nullptr) return false;
    GameObject* panel = c->mysteryGiftPanel.Get();
    if (panel != nullptr && panel->ActiveInHierarchy()) {
        StopMoving();
        auto* handler = panel->GetComponent<game::MysteryGiftHandler>();
        if (!options_.openMysteryGift || handler == nullptr) {
            trying_ = "close the mystery gift";
            if (Button* close = ButtonUnder(panel, "CloseButton"); Tappable(close))
                return TapButton(*close, "no gift now");
            Frame();
            return true;
        }
        trying_ = "choose and claim a mystery gift";
        // The card wanted is the last one in activeGifts, looked up again on each call, so no
        // choice has to be remembered between frames.
        game::GiftItem* wantedGift =
            handler->activeGifts.empty() ? nullptr : handler->activeGifts.back().Get();
        Button* claim = handler->claimButton.Get();
        Button* select = wantedGift != nullptr ? wantedGift->selectButton.Get() : nullptr;
        // The second card is chosen (a claim without a video disables the button until a card
        // is chosen again), then claimed, asking again a little later when no video was ready.
        if (wantedGift != nullptr &&
            (handler->selectedGift.Get() != wantedGift ||
             (claim != nullptr && !claim->interactable)) &&
            frames_ - lastGiftTap_ > kVideoRetryFrames && Tappable(select)) {
            lastGiftTap_ = frames_;
            return TapButton(*select, "choose " + wantedGift->GetGameObject().name);
        }
        // Both taps share lastGiftTap_ but wait differently. A card chosen at frame 500 can be
        // claimed from frame 521, and if that claim leaves the button disabled, the card can be
        // chosen again from frame 642.
        if (handler->selectedGift.Get() == wantedGift && Tappable(claim) &&
            frames_ - lastGiftTap_ > 20) {
            lastGiftTap_ = frames_;
            giftClaimTapped_ = true;
            return TapButton(*claim, "claim " + wantedGift->GetGameObject().name);
        }
        Frame();
        return true;
    }
    if (!options_.openMysteryGift || giftOpened_) return false;
    if (game::GameManager::Instance().currentGameState != game::GameState::Playing) return false;
    ThirdPersonController* ch = Character();
    // During a cutscene, or while the character is missing or inactive, the gift is left for a
    // later call; giftOpened_ is still false then, so the chance is not lost.
    if (ch == nullptr || ch->IsInCutscene || !ch->GetGameObject().ActiveInHierarchy()) return false;
    if (Button* open = VisibleButton("MysteryGiftButton")) {
        // Set before the tap, so the gift is opened by one tap at most, whatever that tap leads
        // to.
        giftOpened_ = true;
        trying_ = "open the mystery gift";
        return TapButton(*open, "open the mystery gift");
    }
    return false;
}

}  // namespace app
