// The conversation's buttons, panel and speech bubbles, with the bubbles painted in code.
#include "content/scenes/gameplay/ConversationPanel.h"

#include <string>

#include "content/prefabs/MenuKit.h"
#include "content/prefabs/Painter.h"
#include "content/prefabs/Primitives.h"
#include "engine/core/Screen.h"
#include "engine/ui/UiFactory.h"
#include "game/level/GameplayController.h"

namespace content::gameplay {
namespace {

using namespace engine;

// The bubble's size on the canvas (its picture has half as many pixels each way): upright,
// and on a wide screen, whose display is short, wider and lower, so that it leaves the two
// faces above it in view.
constexpr Vector2 kBubbleSize{660, 250};
constexpr Vector2 kWideBubbleSize{900, 190};
constexpr float kTail = 40;  // canvas units above the bubble's body taken by its tail

// A rounded speech bubble of `size` with a rim, its tail rising from the top edge at `tailX` (a
// fraction of the width) towards the speaker.
std::shared_ptr<Texture> Bubble(Vector2 size, Color face, Color rim, float tailX) {
    const int w = static_cast<int>(size.x / 2), h = static_cast<int>(size.y / 2);
    // Painted when first shown, and let go of once the driver holds it.
    return Painter::Later(w, h, [w, h, face, rim, tailX](Painter& p) {
        const float top = kTail / 2;
        const float x = tailX * w;
        p.Polygon({{x - 20, top + 6}, {x + 18, top + 6}, {x - 14, 1}}, rim);
        p.RoundedRect({0, top}, {static_cast<float>(w), static_cast<float>(h)}, 26, rim);
        p.Polygon({{x - 16, top + 8}, {x + 13, top + 8}, {x - 12, 5}}, face);
        p.RoundedRect({4, top + 4}, {w - 4.0f, h - 4.0f}, 22, face);
    });
}

}  // namespace

ConversationParts BuildConversationPanel(Transform* hud, Transform* root) {
    ConversationParts parts;
    // Above the stick, which on a wide screen stands right of the counters' column, under the
    // gift button.
    const bool wide = Screen::Width() > Screen::Height();
    parts.talkButton = menukit::BigButton(hud, "TalkButton", "Talk", menukit::kBlue, {0, 0},
                                          wide ? Vector2{245, 262} : Vector2{40, 400},
                                          wide ? Vector2{200, 100} : Vector2{200, 110}, 36);
    parts.talkButton->GetGameObject().SetActive(false);

    menukit::PanelParts panel =
        menukit::Panel(root, "InteractionPanel", {600, 420}, "Have a chat?", false, 0.45f);
    parts.interactionPanel = panel.panel;
    menukit::Label(panel.box, "Text", "Watch a short video to talk with them.", menukit::kBodySize,
                   {0.5f, 0.5f}, {0, 30}, {520, 110}, menukit::kSoftInk);
    parts.chatButton = menukit::BigButton(panel.box, "ChatVideoButton", "Watch video",
                                          menukit::kGreen, {0.5f, 0}, {130, 40}, {240, 84}, 28);
    menukit::BigButton(panel.box, "NotNowButton", "Not now", menukit::kPink, {0.5f, 0}, {-130, 40},
                       {220, 84}, 28);

    const Vector2 size = wide ? kWideBubbleSize : kBubbleSize;
    parts.bubbles = {Bubble(size, Color(1.0f, 0.9f, 0.95f), menukit::kPink, 0.2f),
                     Bubble(size, Color(0.9f, 0.95f, 1.0f), menukit::kBlue, 0.55f)};
    Image* bubble = UiFactory::CreateImage(hud, "ChatBubble");
    bubble->sprite = parts.bubbles[0];
    UiFactory::RectOf(*bubble).Place({0.5f, 0}, {0, 30}, size);
    parts.dialoguePanel = &bubble->GetGameObject();
    // Over the whole width upright; beside the Next button on a wide screen, whose bubble is low.
    const float textWidth = size.x - (wide ? 250 : 60);
    parts.dialogueText =
        menukit::Label(&bubble->GetTransform(), "ChatText", "", menukit::kBodySize, {0, 1},
                       {30, -kTail - 16}, {textWidth, 110}, menukit::kInk, TextAnchor::UpperLeft);
    parts.nextButton = menukit::BigButton(&bubble->GetTransform(), "NextLineButton", "Next",
                                          menukit::kGreen, {1, 0}, {-24, 20}, {170, 76}, 30);
    parts.dialoguePanel->SetActive(false);
    return parts;
}

void WireConversationPanel(game::GameplayController& controller, const ConversationParts& parts) {
    controller.interectBtn = parts.talkButton;
    controller.chatBtn = parts.chatButton;
    controller.nextdialogueBtn = parts.nextButton;
    controller.interectionPanel = parts.interactionPanel;
    controller.dialoguePanel = parts.dialoguePanel;
    controller.dialogueText = parts.dialogueText;
    controller.chatBubbles = parts.bubbles;

    Ref<game::GameplayController> level = &controller;
    Ref<GameObject> panel = parts.interactionPanel;
    parts.talkButton->onClick.AddPersistentListener([level, panel] {
        if (GameObject* p = panel.Get()) p->SetActive(true);
        if (game::GameplayController* c = level.Get()) c->PlayBtnClickSound();
    });
    if (GameObject* notNow = FindDeep(parts.interactionPanel->GetTransform(), "NotNowButton"))
        notNow->GetComponent<Button>()->onClick.AddPersistentListener([level, panel] {
            if (GameObject* p = panel.Get()) p->SetActive(false);
            if (game::GameplayController* c = level.Get()) c->PlayBtnClickSound();
        });
}

}  // namespace content::gameplay
