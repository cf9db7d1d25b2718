// The gameplay screen's parts of a conversation: the talk button that shows while she stands
// by someone to talk to ("TalkButton", the level controller's interectBtn, on the heads-up
// display above the stick, beside it on a wide screen), the panel it opens
// ("InteractionPanel", the interectionPanel) with the chat button behind a rewarded video
// ("ChatVideoButton", the chatBtn) and "NotNowButton", and the speech bubble of the lines
// ("ChatBubble", the dialoguePanel, its image the bubble picture, with "ChatText" and the
// next-line button "NextLineButton", the nextdialogueBtn) at the bottom of the screen, where
// the hidden touch controls leave room.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/render/Texture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"

namespace game {
class GameplayController;
}

namespace content::gameplay {

struct ConversationParts {
    engine::Button* talkButton = nullptr;
    engine::GameObject* interactionPanel = nullptr;
    engine::Button* chatButton = nullptr;
    engine::GameObject* dialoguePanel = nullptr;
    engine::Text* dialogueText = nullptr;
    engine::Button* nextButton = nullptr;
    // Element 0 her bubble (its tail towards her, at the left of the dialogue camera's view),
    // element 1 the other's.
    std::vector<std::shared_ptr<engine::Texture>> bubbles;
};

// `hud` is the heads-up display (hidden with the in-level wardrobe), `root` the screen's canvas.
ConversationParts BuildConversationPanel(engine::Transform* hud, engine::Transform* root);
// Gives the controller its conversation fields and binds the talk and not-now buttons (the chat
// and next-line buttons are bound by the player character's PlayerInteraction).
void WireConversationPanel(game::GameplayController& controller, const ConversationParts& parts);

}  // namespace content::gameplay
