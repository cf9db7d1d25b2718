#include "content/scenes/gameplay/DebatePanel.h"

#include "content/prefabs/MenuKit.h"
#include "engine/anim/Animator.h"
#include "engine/core/Screen.h"
#include "engine/render/Camera.h"
#include "engine/ui/UiFactory.h"
#include "game/activities/AutoTypeMessage.h"
#include "game/activities/DebateClassLevel.h"
#include "game/level/GameplayController.h"
#include "game/world/EnableDisableEventHandler.h"

namespace content::gameplay {
namespace {

using namespace engine;

// Above the bottom edge of the heads-up display, which stands clear of the banners.
constexpr float kBottom = 20;
// Drawn over the player camera and under the finish cutscene's.
constexpr float kCameraDepth = 2;

GameObject* CameraSetUp(Transform* parent, const char* name, const LevelView& view) {
    GameObject* eye = GameObject::Create(name, parent);
    eye->GetTransform().SetPosition(view.at);
    eye->GetTransform().LookAt(view.lookAt);
    Camera* camera = eye->AddComponent<Camera>();
    camera->depth = kCameraDepth;
    camera->clearColor = {0.62f, 0.82f, 0.98f, 1.0f};
    // Shown by the exchange for the lines of whoever it looks at.
    eye->SetActive(false);
    return eye;
}

Animator* AnimatorOf(const std::map<std::string, GameObject*>& people, const std::string& name) {
    auto found = people.find(name);
    return found != people.end() ? found->second->GetComponentInChildren<Animator>(true) : nullptr;
}

}  // namespace

DebatePanel BuildDebatePanel(Transform* hud) {
    // Upright, the line over the next button; on a wide screen, whose heads-up display is low,
    // a flatter box with the button beside the line, so the speaker stays in sight above it.
    const bool wide = Screen::Width() > Screen::Height();
    const Vector2 size = wide ? Vector2{980, 180} : Vector2{680, 290};
    DebatePanel parts;
    // Where the movement controls would be (a debate hides them).
    const menukit::PanelParts panel = menukit::BottomPanel(hud, "DebatePanel", size, kBottom);
    parts.panel = panel.panel;
    Transform* box = panel.box;
    parts.line = menukit::Label(box, "DebateLine", "", 32, {0, 1}, {30, -20},
                                wide ? Vector2{700, 140} : Vector2{620, 150}, menukit::kInk,
                                TextAnchor::UpperLeft);
    parts.next = menukit::BigButton(box, "DebateNext", "Next", menukit::kGreen,
                                    wide ? Vector2{1, 0.5f} : Vector2{1, 0},
                                    wide ? Vector2{-24, 0} : Vector2{-24, 24}, {220, 88}, 34);
    return parts;
}

void BuildDebateClass(Transform* root, Transform* items, const DebateActivity& data,
                      const DebatePanel& panel, const std::map<std::string, GameObject*>& people,
                      Ref<game::GameplayController> level) {
    GameObject* go = GameObject::Create("DebateClass", items);
    Transform* t = &go->GetTransform();
    auto* typer = go->AddComponent<game::AutoTypeMessage>();
    typer->uiText = panel.line;
    auto* debate = go->AddComponent<game::DebateClassLevel>();
    debate->debateList = data.lines;
    debate->introduction = data.introduction;
    debate->questionText = panel.line;
    debate->nextBtn = panel.next;
    debate->playerCamera = CameraSetUp(t, "DebatePlayerCamera", data.playerCamera);
    debate->opponentCamera = CameraSetUp(t, "DebateOpponentCamera", data.opponentCamera);
    debate->opponentAnimator = AnimatorOf(people, data.opponent);
    debate->teacherAnimator = AnimatorOf(people, data.teacher);
    if (data.introduction) {
        Transform* at = &GameObject::Create("PlayerPos", root)->GetTransform();
        at->SetPosition(data.playerPos.at);
        at->SetRotation(Quaternion::Euler(0, data.playerPos.yaw, 0));
        debate->playerPos = at;
    }
    debate->onDebateComplete.AddPersistentListener([level] {
        if (game::GameplayController* c = level.Get()) c->LevelComplete(kDebateCompleteDelay);
    });
    // The panel is the exchange's: it shows while the exchange is out (its level's items), and
    // goes with them when the completion hides them.
    Ref<GameObject> shown = panel.panel;
    auto* visibility = go->AddComponent<game::EnableDisableEventHandler>();
    visibility->onEnable.AddPersistentListener([shown] {
        if (GameObject* p = shown.Get()) p->SetActive(true);
    });
    visibility->onDisable.AddPersistentListener([shown] {
        if (GameObject* p = shown.Get()) p->SetActive(false);
    });
}

}  // namespace content::gameplay
