#include "content/scenes/gameplay/QuizPanel.h"

#include <algorithm>
#include <string>

#include "content/prefabs/MenuKit.h"
#include "engine/core/Screen.h"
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

// Above the bottom edge of the heads-up display, which stands clear of the banners.
constexpr float kBottom = 20;
// Drawn over the player camera (hidden during a quiz anyway) and under the finish cutscene's.
constexpr float kCameraDepth = 2;

// Where the parts of the panel go. Upright, the answers stand one under the other below the
// question; on a wide screen, whose heads-up display is too low for that, they stand side by
// side under it, in a box that stays clear of the objective at the top.
struct Layout {
    Vector2 box;
    bool heading;
    float questionY;
    Vector2 question;
    int questionSize;
    Vector2 answer;
    // Where answer i stands from the box's top centre.
    Vector2 first, step;
    int answerSize;
};
constexpr Layout kUpright{{640, 600}, true,      -62,       {580, 120}, 34,
                          {580, 104}, {0, -196}, {0, -128}, 30};
constexpr Layout kWide{{840, 220}, false,        -12,      {800, 76}, 30,
                       {260, 104}, {-272, -100}, {272, 0}, 24};

// One answer: a light rounded face with its letter on a round badge, the answer text and a tick
// that shows while the toggle is on (at its right end, or over its corner on a narrow face).
Toggle* Answer(Transform* box, int index, const Layout& layout, Text*& text) {
    const std::string letter(1, static_cast<char>('A' + index));
    const Vector2 size = layout.answer;
    const bool narrow = size.x < 400;
    Image* face = UiFactory::CreateImage(box, "Option" + letter, Color(0.93f, 0.9f, 1.0f));
    menukit::SetRoundedFace(*face, size, 28);
    UiFactory::RectOf(*face).Place({0.5f, 1},
                                   layout.first + layout.step * static_cast<float>(index), size);
    Transform* row = &face->GetTransform();
    const float badgeSize = narrow ? 56 : 72;
    Image* badge = UiFactory::CreateImage(row, "Letter", menukit::kPurple);
    menukit::SetRoundedFace(*badge, {badgeSize, badgeSize}, badgeSize / 2);
    badge->raycastTarget = false;
    UiFactory::RectOf(*badge).Place({0, 0.5f}, {narrow ? 12.0f : 20.0f, 0}, {badgeSize, badgeSize});
    Text* name =
        Label(&badge->GetTransform(), "LetterText", letter, static_cast<int>(badgeSize / 2),
              {0.5f, 0.5f}, {0, 2}, {badgeSize, badgeSize}, Color::White());
    name->fontStyle = FontStyle::Bold;
    const float textLeft = badgeSize + (narrow ? 22 : 38);
    const float textWidth = size.x - textLeft - (narrow ? 12 : 90);
    text = Label(row, "Option" + letter + "Text", "", layout.answerSize, {0, 0.5f}, {textLeft, 0},
                 {textWidth, size.y - 4}, kInk, TextAnchor::MiddleLeft);
    // The tick is the toggle's graphic: drawn only while the answer is chosen.
    Text* mark =
        narrow
            ? Label(row, "Checkmark", "\u2714", 40, {1, 1}, {6, 14}, {50, 50}, menukit::kGreen)
            : Label(row, "Checkmark", "\u2714", 56, {1, 0.5f}, {-24, 0}, {70, 90}, menukit::kGreen);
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

QuizPanel BuildQuizPanel(Transform* hud) {
    const Layout& layout = Screen::Width() > Screen::Height() ? kWide : kUpright;
    QuizPanel parts;
    // Low on the screen, so the class shows between it and the top bar's counters and bars.
    const menukit::PanelParts panel = menukit::BottomPanel(hud, "QuizPanel", layout.box, kBottom);
    parts.panel = panel.panel;
    Transform* box = panel.box;
    if (layout.heading) {
        Text* heading = Label(box, "QuizTitle", "Quiz time!", menukit::kSmallSize, {0.5f, 1},
                              {0, -18}, {560, 40}, menukit::kPurple);
        heading->fontStyle = FontStyle::Bold;
    }
    parts.question = Label(box, "QuestionText", "", layout.questionSize, {0.5f, 1},
                           {0, layout.questionY}, layout.question, kInk, TextAnchor::MiddleCenter);
    parts.question->fontStyle = FontStyle::Bold;
    for (int i = 0; i < 3; ++i) parts.options[i] = Answer(box, i, layout, parts.optionTexts[i]);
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
