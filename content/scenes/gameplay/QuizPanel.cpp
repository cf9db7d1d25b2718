#include "content/scenes/gameplay/QuizPanel.h"

#include <algorithm>
#include <string>

#include "content/prefabs/MenuKit.h"
#include "engine/render/Camera.h"
#include "engine/ui/UiFactory.h"
#include "game/activities/QuizClassLevel.h"
#include "game/level/GameplayController.h"
#include "game/level/LevelServices.h"

namespace content::gameplay {
namespace {

using namespace engine;
using menukit::kInk;
using menukit::Label;

constexpr Vector2 kBoxSize{640, 600};
constexpr Vector2 kAnswerSize{580, 104};
// Drawn over the player camera (hidden during a quiz anyway) and under the finish cutscene's.
constexpr float kCameraDepth = 2;

// One answer: a light rounded face with its letter on a round badge, the answer text and a
// tick that shows while the toggle is on.
Toggle* Answer(Transform* box, int index, float y, Text*& text) {
    const std::string letter(1, static_cast<char>('A' + index));
    Image* face = UiFactory::CreateImage(box, "Option" + letter, Color(0.93f, 0.9f, 1.0f));
    face->sprite = menukit::RoundedFace(kAnswerSize, 28);
    UiFactory::RectOf(*face).Place({0.5f, 1}, {0, y}, kAnswerSize);
    Transform* row = &face->GetTransform();
    Image* badge = UiFactory::CreateImage(row, "Letter", menukit::kPurple);
    badge->sprite = menukit::RoundedFace({72, 72}, 36);
    badge->raycastTarget = false;
    UiFactory::RectOf(*badge).Place({0, 0.5f}, {20, 0}, {72, 72});
    Text* name = Label(&badge->GetTransform(), "LetterText", letter, 36, {0.5f, 0.5f}, {0, 2},
                       {72, 72}, Color::White());
    name->fontStyle = FontStyle::Bold;
    text = Label(row, "Option" + letter + "Text", "", 30, {0, 0.5f}, {110, 0}, {380, 100}, kInk,
                 TextAnchor::MiddleLeft);
    // The tick is the toggle's graphic: drawn only while the answer is chosen.
    Text* mark =
        Label(row, "Checkmark", "\u2714", 56, {1, 0.5f}, {-24, 0}, {70, 90}, menukit::kGreen);
    auto* toggle = face->GetGameObject().AddComponent<Toggle>();
    toggle->targetGraphic = face;
    toggle->graphic = mark;
    toggle->colors.pressedColor = Color(0.75f, 0.72f, 0.85f);
    return toggle;
}

// Shows the two children OffPlayer hid (her model and its rig).
void ShowCharacter(const Ref<game::GameplayController>& level) {
    game::GameplayController* c = level.Get();
    GameObject* player = c != nullptr ? c->spawnedPlayer.Get() : nullptr;
    if (player == nullptr) return;
    Transform& root = player->GetTransform();
    for (int i = 0; i < std::min(2, root.ChildCount()); ++i)
        root.GetChild(i)->GetGameObject().SetActive(true);
}

}  // namespace

QuizPanel BuildQuizPanel(Canvas& canvas) {
    QuizPanel parts;
    // Low on the screen, so the class shows between it and the top bar's counters and bars.
    const menukit::PanelParts panel = menukit::BottomPanel(canvas, "QuizPanel", kBoxSize);
    parts.panel = panel.panel;
    Transform* box = panel.box;
    Text* heading = Label(box, "QuizTitle", "Quiz time!", menukit::kSmallSize, {0.5f, 1}, {0, -18},
                          {560, 40}, menukit::kPurple);
    heading->fontStyle = FontStyle::Bold;
    parts.question = Label(box, "QuestionText", "", 34, {0.5f, 1}, {0, -62}, {580, 120}, kInk,
                           TextAnchor::MiddleCenter);
    parts.question->fontStyle = FontStyle::Bold;
    for (int i = 0; i < 3; ++i)
        parts.options[i] = Answer(box, i, -196 - i * 128.0f, parts.optionTexts[i]);
    return parts;
}

void BuildQuizClass(Transform* items, const QuizActivity& data, const QuizPanel& panel,
                    Ref<game::GameplayController> level, bool finishCutscene) {
    GameObject* go = GameObject::Create("QuizClass", items);
    if (data.camera) {
        GameObject* eye = GameObject::Create("QuizCamera", &go->GetTransform());
        eye->GetTransform().SetPosition(data.camera->at);
        eye->GetTransform().LookAt(data.camera->lookAt);
        Camera* camera = eye->AddComponent<Camera>();
        camera->depth = kCameraDepth;
        camera->clearColor = {0.62f, 0.82f, 0.98f, 1.0f};
    }
    auto* quiz = go->AddComponent<game::QuizClassLevel>();
    quiz->questions = data.questions;
    quiz->requiredCorrectAnswers = data.requiredCorrectAnswers;
    quiz->bGCanvas = panel.panel;
    quiz->questionText = panel.question;
    quiz->optionA = panel.options[0];
    quiz->optionB = panel.options[1];
    quiz->optionC = panel.options[2];
    quiz->optionAText = panel.optionTexts[0];
    quiz->optionBText = panel.optionTexts[1];
    quiz->optionCText = panel.optionTexts[2];
    // The last answer's sound has had its half second; the finish follows at once.
    quiz->onLevelComplete.AddPersistentListener([level, finishCutscene] {
        game::GameplayController* c = level.Get();
        if (c == nullptr) return;
        if (finishCutscene) game::level::InsideScreenFade([level] { ShowCharacter(level); });
        c->LevelComplete(0);
    });
    quiz->onLevelFailed.AddPersistentListener([level] {
        if (game::GameplayController* c = level.Get()) c->LevelFailed(0, kWrongAnswerReason);
    });
}

}  // namespace content::gameplay
